#pragma once
// A platform whose answers a test sets: reachability, the folders, the store's names, whether an
// address can open. Addresses are only recorded (openedUrls()), never opened.

#include <filesystem>
#include <string>

#include "core/platform/Platform.hpp"

namespace testsupport {

class ScriptedPlatform : public core::Platform {
public:
    bool reachable = false;
    std::filesystem::path data, cache;
    std::string package, installer;
    bool opens = true; // false: the system cannot open anything

    bool networkReachable() const override { return reachable; }
    std::filesystem::path dataFolder() const override { return data; }
    std::filesystem::path cacheFolder() const override { return cache; }
    const std::string& packageIdentifier() const override { return package; }
    const std::string& installerPackage() const override { return installer; }

protected:
    bool open(const std::string&) override { return opens; }
};

// Installs a fresh scripted platform and returns it.
inline ScriptedPlatform& installScriptedPlatform() {
    auto platform = std::make_unique<ScriptedPlatform>();
    ScriptedPlatform& installed = *platform;
    core::Platform::install(std::move(platform));
    return installed;
}

} // namespace testsupport
