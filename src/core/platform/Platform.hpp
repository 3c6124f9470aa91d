#pragma once
// The platform's small services: network reachability, the package identifier and installer
// package (settings; empty on desktop), the user's data folder, opening a URL, quitting, and the
// application going to the background and coming back.
//
// Opening a URL takes http, https and market addresses only ("scheme://...", a host for the web
// ones, nothing that hides or reorders what the player sees: no control codes, bidirectional
// overrides or bytes that are not UTF-8) and starts the opener (xdg-open) with an argument vector,
// never through a shell, so nothing in an address is ever run. Headless runs
// and tests record the addresses instead of opening them; the state dump shows them.

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include <nlohmann/json.hpp>

namespace core {

class Scene;

struct PlatformSettings {
    bool offline = false;          // --offline: the network counts as unreachable
    std::string packageIdentifier; // the application's package; empty on desktop
    std::string installerPackage;  // the package that installed it; empty on desktop
    bool launchUrls = false;       // the desktop front end opens addresses; otherwise they are recorded
    std::string urlOpener = "xdg-open";
};

class Platform {
public:
    explicit Platform(PlatformSettings settings = {}) : settings_(std::move(settings)) {}
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    static Platform& instance();
    void configure(PlatformSettings settings) { settings_ = std::move(settings); }
    const PlatformSettings& settings() const { return settings_; }
    // The "platform" section of the state dump: the process-wide instance's describe().
    static void registerStateDump();

    // The application's folder in the user's data folder: $XDG_DATA_HOME/APPLICATION, or
    // ~/.local/share/APPLICATION when that is unset or not absolute (as the XDG rules ask).
    static std::filesystem::path dataDirectory(std::string_view application);
    // The same in the user's cache folder (what can be made again): $XDG_CACHE_HOME/APPLICATION,
    // or ~/.cache/APPLICATION.
    static std::filesystem::path cacheDirectory(std::string_view application);

    // False when offline, or when no network interface other than loopback is up.
    bool networkReachable() const;
    const std::string& packageIdentifier() const { return settings_.packageIdentifier; }
    const std::string& installerPackage() const { return settings_.installerPackage; }

    // Opens (or records) an http, https or market address; anything else is refused (false, logged).
    [[nodiscard]] bool openUrl(std::string_view url);
    const std::vector<std::string>& recordedUrls() const { return recorded_; }

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // From the front ends: every live behaviour of the scene hears OnApplicationPause(true) when
    // the application goes to the background and (false) when it comes back; repeats are dropped.
    void enterBackground(Scene& scene);
    void enterForeground(Scene& scene);
    bool inBackground() const { return inBackground_; }

    nlohmann::json describe() const;

private:
    bool launch(const std::string& url);
    void reapOpeners();

    PlatformSettings settings_;
    std::vector<std::string> recorded_;
    std::vector<pid_t> openers_; // started, not yet reaped
    bool quitRequested_ = false;
    bool inBackground_ = false;
};

} // namespace core
