#pragma once
// What the game asks of the operating system: whether the network is reachable, where its saved
// progress and what it can make again belong, the store's names of the application and of the
// package that installed it, opening an address, quitting, and going to the background and coming
// back. A port replaces it: `PosixPlatform` serves the desktop (the window and headless runs),
// tests script their own, a phone or a browser brings one of its own.
//
// A front end installs its platform before it builds the scene; the game reaches it through
// instance(). Everything here runs on the game's thread.
//
// Opening an address takes http, https and market addresses only ("scheme://...", a host for the
// web ones, nothing that hides or reorders what the player sees: no control codes, bidirectional
// overrides or bytes that are not UTF-8); anything else is refused here, whichever platform serves.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace core {

class Scene;

class Platform {
public:
    Platform() = default;
    virtual ~Platform() = default;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // The installed platform (before any install, the build's own: a PosixPlatform that records
    // addresses natively, the page's own in the browser).
    static Platform& instance();
    static std::unique_ptr<Platform> makeDefault();
    // Makes `platform` the one the game asks from now on and returns it; the one before goes.
    static Platform& install(std::unique_ptr<Platform> platform);
    // The "platform" section of the state dump: the installed platform's describe().
    static void registerStateDump();

    virtual bool networkReachable() const = 0;
    // The application's folder of saved progress, and its folder of what it can make again.
    virtual std::filesystem::path dataFolder() const = 0;
    virtual std::filesystem::path cacheFolder() const = 0;
    // The store's name of the application (its store page is named after it), and of the package
    // that installed it.
    virtual const std::string& packageIdentifier() const = 0;
    virtual const std::string& installerPackage() const = 0;

    // Hands an allowed address on to be opened; false (logged) when it is refused or cannot be.
    [[nodiscard]] bool openUrl(std::string_view url);
    // Every address handed on, oldest first.
    const std::vector<std::string>& openedUrls() const { return opened_; }

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // From the front ends: every live behaviour of the scene hears OnApplicationPause(true) when
    // the application goes to the background and (false) when it comes back; repeats are dropped.
    void enterBackground(Scene& scene);
    void enterForeground(Scene& scene);
    bool inBackground() const { return inBackground_; }

    nlohmann::json describe() const;

protected:
    // Opens an address that passed the allow-list (or records it, where nothing may open); false,
    // logged, when it cannot.
    virtual bool open(const std::string& url) = 0;

private:
    std::vector<std::string> opened_;
    bool quitRequested_ = false;
    bool inBackground_ = false;
};

} // namespace core
