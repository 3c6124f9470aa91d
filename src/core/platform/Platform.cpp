#include "core/platform/Platform.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/base/Log.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/StateDump.hpp"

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

std::unique_ptr<Platform>& installed() {
    static std::unique_ptr<Platform> platform;
    return platform;
}

} // namespace

Platform& Platform::instance() {
    std::unique_ptr<Platform>& platform = installed();
    if (!platform) platform = makeDefault();
    return *platform;
}

Platform& Platform::install(std::unique_ptr<Platform> platform) {
    installed() = std::move(platform);
    return instance();
}

void Platform::registerStateDump() {
    StateDump::addSection("platform", [](Scene&) { return instance().describe(); });
}

bool Platform::openUrl(std::string_view url) {
    if (!openable(url)) {
        // The log shows the address's bytes safely.
        Log::error("platform: refused to open \"" + std::string(url) +
                   "\": only http, https and market addresses open");
        return false;
    }
    std::string address(url);
    if (!open(address)) return false;
    opened_.push_back(std::move(address));
    return true;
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
    return {{"reachable", networkReachable()},        {"packageIdentifier", packageIdentifier()},
            {"installerPackage", installerPackage()}, {"openedUrls", opened_},
            {"quitRequested", quitRequested_},        {"background", inBackground_}};
}

} // namespace core
