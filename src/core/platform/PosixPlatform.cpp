#include "core/platform/PosixPlatform.hpp"

#include <ifaddrs.h>
#include <net/if.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "core/base/Log.hpp"

extern char** environ;

namespace core {
namespace {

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

std::unique_ptr<Platform> Platform::makeDefault() { return std::make_unique<PosixPlatform>(); }

PosixPlatform::~PosixPlatform() { reapOpeners(); }

std::filesystem::path PosixPlatform::dataFolder() const {
    return userFolder("XDG_DATA_HOME", ".local/share") / settings_.application;
}

std::filesystem::path PosixPlatform::cacheFolder() const {
    return userFolder("XDG_CACHE_HOME", ".cache") / settings_.application;
}

bool PosixPlatform::networkReachable() const {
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

bool PosixPlatform::open(const std::string& url) {
    reapOpeners();
    if (!settings_.launchUrls) {
        Log::info("platform: open " + url + " (recorded, not opened)");
        return true;
    }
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
void PosixPlatform::reapOpeners() {
    std::erase_if(openers_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

} // namespace core
