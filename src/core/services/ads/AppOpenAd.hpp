#pragma once
// A loaded app-open ad of a network: a full-screen ad shown when the player comes back to the
// game. The network fills in a handle when a load succeeds; its owner shows it (once), asks
// whether it can still be shown, and destroys it when done. The events are the owner's to set;
// they come on the main loop.

#include <functional>
#include <string>

namespace core {

class AppOpenAd {
public:
    struct Events {
        std::function<void(long long valueMicros, const std::string& currency)> paid;
        std::function<void()> impression;
        std::function<void()> clicked;
        std::function<void()> opened;
        std::function<void()> closed;
        std::function<void(const std::string& error)> failedToOpen;
    };

    virtual ~AppOpenAd() = default;
    virtual bool canShow() const = 0;
    // Shows the ad full screen; `events` say how it went (opened and closed, or failed to open).
    virtual void show() = 0;
    // Lets the ad go: it can no longer be shown.
    virtual void destroy() = 0;

    Events events;
};

} // namespace core
