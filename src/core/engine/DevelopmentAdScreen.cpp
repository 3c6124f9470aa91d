/*
 * Mirrors the shared AdsMediation into scene widgets on each LateUpdate, keeping no ad state of
 * its own, so the widgets follow whatever the mediation reports at that moment.
 */
#include "core/engine/DevelopmentAdScreen.hpp"

#include <cmath>
#include <string>

#include "core/scene/SceneObject.hpp"
#include "core/services/ads/AdsMediation.hpp"
#include "core/ui/UiRefs.hpp"
#include "core/ui/Widget.hpp"

namespace core {
namespace {

const char* kindWords(AdKind kind) {
    switch (kind) {
    case AdKind::Banner: return "banner";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::RewardedVideo: return "rewarded video";
    case AdKind::RewardedInterstitial: return "rewarded interstitial";
    case AdKind::AppOpen: return "app-open ad";
    }
    return "ad";
}

} // namespace

void DevelopmentAdScreen::LateUpdate() {
    const AdsMediation& ads = AdsMediation::instance();
    const std::optional<AdShowing> showing = ads.showing();
    uiref::show(screen, showing.has_value());
    if (showing) {
        uiref::setText(about, showing->network + " - " + kindWords(showing->kind));
        // Clamped so an ad running past its duration shows 0, not a negative number. Rounding up
        // keeps 0 for the end: duration 5 with 2.9 elapsed leaves 2.1 and shows "3".
        const float left = std::max(0.0f, showing->duration - showing->elapsed);
        uiref::setText(countdown, std::to_string(static_cast<int>(std::ceil(left))));
    }
    const bool bannerOn = ads.bannerShowing();
    uiref::show(banner, bannerOn);
    if (bannerOn) uiref::setText(bannerText, "TEST BANNER");
}

} // namespace core
