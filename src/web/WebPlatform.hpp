#pragma once
// The web page's platform. The network is reachable while the browser says it is online (and the
// page was not opened with --offline); the saved progress lives in the folder the page keeps in
// the browser's storage (SavedFolder) and nothing is kept between starts beyond it; http and https
// addresses open in a new tab that cannot reach back into the game's page, and a store address
// (market://), which only a phone opens, is refused with a log line.

#include <string>

#include "core/platform/Platform.hpp"

namespace web {

struct WebPlatformSettings {
    bool offline = false;
    std::string dataFolder;
    std::string cacheFolder;
    std::string packageIdentifier;
    std::string installerPackage;
};

class WebPlatform : public core::Platform {
public:
    explicit WebPlatform(WebPlatformSettings settings) : settings_(std::move(settings)) {}

    bool networkReachable() const override;
    std::filesystem::path dataFolder() const override { return settings_.dataFolder; }
    std::filesystem::path cacheFolder() const override { return settings_.cacheFolder; }
    const std::string& packageIdentifier() const override { return settings_.packageIdentifier; }
    const std::string& installerPackage() const override { return settings_.installerPackage; }

protected:
    bool open(const std::string& url) override;

private:
    WebPlatformSettings settings_;
};

} // namespace web
