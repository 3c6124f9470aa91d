#include "core/platform/Platform.hpp"

#include <ifaddrs.h>
#include <net/if.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/base/Log.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/StateDump.hpp"

extern char** environ;

namespace core {
namespace {

constexpr std::string_view kMarketScheme = "market";
constexpr std::array<std::string_view, 3> kOpenableSchemes = {"http", "https", kMarketScheme};

std::string lowercase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// "scheme://rest" with an allowed scheme, where http and https name a host; and nothing an address
// a page links to never holds: spaces, control codes (C0 or C1), the characters that reorder how a
// line reads (bidirectional overrides), bytes that are not UTF-8. The opener shows the address to
// the player, who must see what will open.
bool openable(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string scheme = lowercase(url.substr(0, colon));
    if (std::find(kOpenableSchemes.begin(), kOpenableSchemes.end(), scheme) == kOpenableSchemes.end()) return false;
    const std::string_view rest = url.substr(colon + 1);
    constexpr std::string_view kAuthority = "//";
    if (!rest.starts_with(kAuthority) || rest.size() == kAuthority.size()) return false;
    const std::string_view afterSlashes = rest.substr(kAuthority.size());
    const bool web = scheme != kMarketScheme;
    if (web && afterSlashes.substr(0, afterSlashes.find_first_of("/?#")).empty()) return false;
    return url.find(' ') == std::string_view::npos && Log::printable(url) == url;
}

// One of the user's folders: the XDG variable's, or its usual place in the home folder when the
// variable is unset or not absolute.
std::filesystem::path userFolder(const char* variable, const char* inHome) {
    if (const char* xdg = std::getenv(variable); xdg && xdg[0] == '/') return xdg;
    std::filesystem::path home;
    if (const char* env = std::getenv("HOME"); env && env[0] == '/') {
        home = env;
    } else if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) {
        home = user->pw_dir;
    } else {
        home = std::filesystem::current_path();
    }
    return home / inHome;
}

} // namespace

Platform::~Platform() { reapOpeners(); }

Platform& Platform::instance() {
    static Platform platform;
    return platform;
}

std::filesystem::path Platform::dataDirectory(std::string_view application) {
    return userFolder("XDG_DATA_HOME", ".local/share") / application;
}

std::filesystem::path Platform::cacheDirectory(std::string_view application) {
    return userFolder("XDG_CACHE_HOME", ".cache") / application;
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
        // The log shows the address's bytes safely.
        Log::error("platform: refused to open \"" + std::string(url) +
                   "\": only http, https and market addresses open");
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
