#pragma once
// The desktop's platform (Linux and the other POSIX systems), for the window and headless runs.
// The folders follow the XDG rules; the store's names are settings, as a desktop has no store;
// the network is reachable when an interface other than loopback is up. An address opens through
// the opener (xdg-open), started with an argument vector and never through a shell, so nothing in
// an address is ever run; where nothing may open (headless runs) addresses are only recorded.

#include <string>
#include <sys/types.h>
#include <vector>

#include "core/platform/Platform.hpp"

namespace core {

struct PosixPlatformSettings {
    std::string application;       // the folders' name inside the user's data and cache folders
    bool offline = false;          // the network counts as unreachable
    std::string packageIdentifier; // the application's name in the store
    std::string installerPackage;  // the store's name of what installed it
    bool launchUrls = false;       // open addresses; otherwise record them
    std::string urlOpener = "xdg-open";
};

class PosixPlatform : public Platform {
public:
    explicit PosixPlatform(PosixPlatformSettings settings = {}) : settings_(std::move(settings)) {}
    ~PosixPlatform() override;

    // False when offline, or when no network interface other than loopback is up.
    bool networkReachable() const override;
    // $XDG_DATA_HOME/APPLICATION, or ~/.local/share/APPLICATION when that is unset or not absolute
    // (as the XDG rules ask).
    std::filesystem::path dataFolder() const override;
    // $XDG_CACHE_HOME/APPLICATION, or ~/.cache/APPLICATION.
    std::filesystem::path cacheFolder() const override;
    const std::string& packageIdentifier() const override { return settings_.packageIdentifier; }
    const std::string& installerPackage() const override { return settings_.installerPackage; }

protected:
    bool open(const std::string& url) override;

private:
    void reapOpeners();

    PosixPlatformSettings settings_;
    std::vector<pid_t> openers_; // started, not yet reaped
};

} // namespace core
