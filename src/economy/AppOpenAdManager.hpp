#pragma once
// The app-open ad: a full-screen ad of the first network shown when the player comes back to the
// game. Once the first network is ready it loads one; a loaded ad is usable for 4 hours; coming
// back to the foreground within that time shows it, and after it closes (or fails to open) the
// next one loads, so every return finds a fresh ad.
//
// Its object outlives the scene's builds like the settings component's, so an ad loaded once per
// process keeps being replaced after a home.

#include <chrono>
#include <functional>
#include <memory>

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"
#include "core/services/ads/AppOpenAd.hpp"

class AppOpenAdManager : public core::Behaviour {
public:
    using Clock = std::chrono::system_clock;
    // How long a loaded app-open ad stays usable.
    static constexpr std::chrono::hours TIMEOUT{4};

    static core::ObjectRef Instance;
    // The wall clock; tests move it.
    static std::function<Clock::time_point()> now;

    static AppOpenAdManager* instance();
    static void registerStatics();

    void Awake() override;
    void OnDestroy() override;
    // The application's foreground and background changes, as the platform reports them.
    void OnApplicationPause(bool paused) override;

    void LoadAppOpenAd();
    void ShowAppOpenAd();
    bool IsAdAvailable() const;
    Clock::time_point expireTime() const { return _expireTime; }

private:
    void hold(std::unique_ptr<core::AppOpenAd> ad);

    Clock::time_point _expireTime{};
    std::unique_ptr<core::AppOpenAd> _appOpenAd;
};
