#include "core/engine/DevelopmentAdScreen.hpp"

#include <cmath>
#include <string>

#include "core/scene/SceneObject.hpp"
#include "core/services/ads/AdsMediation.hpp"
#include "core/ui/Widget.hpp"

namespace core {
namespace {

void setText(const ObjectRef& ref, const std::string& words) {
    SceneObject* o = ref.get();
    Text* t = o ? o->get<Text>() : nullptr;
    if (t && t->text != words) t->text = words;
}

void show(const ObjectRef& ref, bool visible) {
    SceneObject* o = ref.get();
    if (o && o->activeSelf() != visible) o->setActive(visible);
}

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
    show(screen, showing.has_value());
    if (showing) {
        setText(about, showing->network + " - " + kindWords(showing->kind));
        const float left = std::max(0.0f, showing->duration - showing->elapsed);
        setText(countdown, std::to_string(static_cast<int>(std::ceil(left))));
    }
    const bool bannerOn = ads.bannerShowing();
    show(banner, bannerOn);
    if (bannerOn) setText(bannerText, "TEST BANNER");
}

} // namespace core
