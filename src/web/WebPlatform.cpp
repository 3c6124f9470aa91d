#include "web/WebPlatform.hpp"

#include <algorithm>
#include <cctype>

#include "core/base/Log.hpp"
#include "web/Browser.hpp"

namespace core {

// Before the page installs its own: one that is online as the browser is, with no folders.
std::unique_ptr<Platform> Platform::makeDefault() {
    return std::make_unique<web::WebPlatform>(web::WebPlatformSettings{});
}

} // namespace core

namespace web {

bool WebPlatform::networkReachable() const { return !settings_.offline && railyard_online() != 0; }

bool WebPlatform::open(const std::string& url) {
    // the address passed the allow-list, so it has a scheme
    std::string scheme = url.substr(0, url.find(':'));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https") {
        core::Log::error("platform: " + url + " opens only on a phone; the browser has no store to hand it to");
        return false;
    }
    railyard_open_link(url.c_str());
    core::Log::info("platform: opening " + url);
    return true;
}

} // namespace web
