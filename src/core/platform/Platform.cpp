#include "core/platform/Platform.hpp"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "core/base/Log.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/StateDump.hpp"

extern char** environ;

namespace core {
namespace {

constexpr std::array<std::string_view, 3> kOpenableSchemes = {"http", "https", "market"};

std::string lowercase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool controlCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f || c == ' ';
}

// The address as it may go into a log line: control characters shown as '?'.
std::string printable(std::string_view url) {
    std::string out(url);
    std::replace_if(out.begin(), out.end(), controlCharacter, '?');
    return out;
}

// "scheme:rest" with an allowed scheme and no spaces or control characters anywhere (an address
// with a line break in it is not one a page would link to).
bool openable(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon + 1 == url.size()) return false;
    if (std::any_of(url.begin(), url.end(), controlCharacter)) return false;
    const std::string scheme = lowercase(url.substr(0, colon));
    return std::find(kOpenableSchemes.begin(), kOpenableSchemes.end(), scheme) != kOpenableSchemes.end();
}

} // namespace

Platform::~Platform() { reapOpeners(); }

Platform& Platform::instance() {
    static Platform platform;
    return platform;
}

void Platform::registerStateDump() {
    StateDump::addSection("platform", [](Scene&) { return instance().describe(); });
}

bool Platform::networkReachable() const {
    if (settings_.offline) return false;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    bool up = false;
    for (const ifaddrs* i = list; i && !up; i = i->ifa_next) {
        const bool running = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
        up = running && !(i->ifa_flags & IFF_LOOPBACK) && i->ifa_addr &&
             (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6);
    }
    ::freeifaddrs(list);
    return up;
}

bool Platform::openUrl(std::string_view url) {
    reapOpeners();
    if (!openable(url)) {
        Log::error("platform: refused to open \"" + printable(url) + "\": only http, https and market addresses open");
        return false;
    }
    const std::string address(url);
    if (!settings_.launchUrls) {
        recorded_.push_back(address);
        Log::info("platform: open " + address + " (recorded, not opened)");
        return true;
    }
    return launch(address);
}

bool Platform::launch(const std::string& url) {
    // The address is one argument of the opener: no shell ever sees it.
    std::string opener = settings_.urlOpener;
    std::string argument = url;
    char* argv[] = {opener.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::error("platform: cannot start " + opener + " to open " + url + ": " + std::strerror(error));
        return false;
    }
    openers_.push_back(pid);
    Log::info("platform: opening " + url);
    return true;
}

// The opener may hand the address to a browser that stays in the foreground, so it is never
// waited for; finished ones are collected on later calls.
void Platform::reapOpeners() {
    std::erase_if(openers_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

void Platform::enterBackground(Scene& scene) {
    if (inBackground_) return;
    inBackground_ = true;
    scene.notifyApplicationPause(true);
}

void Platform::enterForeground(Scene& scene) {
    if (!inBackground_) return;
    inBackground_ = false;
    scene.notifyApplicationPause(false);
}

nlohmann::json Platform::describe() const {
    return {{"reachable", networkReachable()},
            {"packageIdentifier", settings_.packageIdentifier},
            {"installerPackage", settings_.installerPackage},
            {"openedUrls", recorded_},
            {"quitRequested", quitRequested_},
            {"background", inBackground_}};
}

} // namespace core
