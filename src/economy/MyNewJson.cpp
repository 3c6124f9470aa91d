/*
 * Keeps the coin and key counters and their bar up to date, and puts ads in front of the player.
 * Text and visibility go through small helpers that accept references to missing objects. A
 * rewarded video runs through a mark: showRewardvideo() sets it for a revive, and CompleteMethod()
 * reads it to decide whether to hand over to the flow manager.
 */
#include "economy/MyNewJson.hpp"

#include "core/base/Log.hpp"
#include "core/platform/Platform.hpp"
#include "core/scene/SceneObject.hpp"
#include "core/scene/Statics.hpp"
#include "core/services/ads/AdsMediation.hpp"
#include "core/ui/Widget.hpp"
#include "economy/managerdata.hpp"
#include "flow/UImanager.hpp"

namespace {

// Without a setting of its own an interstitial is shown at every third request.
constexpr int kInterstitialEvery = 3;

core::Text* textOf(const core::ObjectRef& ref) {
    core::SceneObject* o = ref.get();
    return o ? o->get<core::Text>() : nullptr;
}

std::string read(const core::ObjectRef& ref) {
    const core::Text* t = textOf(ref);
    return t ? t->text : std::string();
}

void write(const core::ObjectRef& ref, std::string_view text) {
    if (core::Text* t = textOf(ref)) t->text.assign(text);
}

bool shown(const core::ObjectRef& ref) {
    const core::SceneObject* o = ref.get();
    return o && o->activeInHierarchy();
}

} // namespace

core::ObjectRef MyNewJson::Instance;

MyNewJson* MyNewJson::instance() { return Instance.as<MyNewJson>(); }

void MyNewJson::registerStatics() { core::Statics::of("MyNewJson").add("Instance", &Instance); }

void MyNewJson::Awake() {
    // The first object to wake keeps the place; later ones leave the reference alone as long as it
    // holds.
    if (!Instance) Instance = object().ref();
}

std::string MyNewJson::Updatecoin() const { return read(GameUimanager.Coin); }
void MyNewJson::Updatecoin(std::string_view text) { write(GameUimanager.Coin, text); }
std::string MyNewJson::Updatekey() const { return read(GameUimanager.Key); }
void MyNewJson::Updatekey(std::string_view text) { write(GameUimanager.Key, text); }

// Without a managerdata instance the counters keep their previous text.
void MyNewJson::updatcoinkey() {
    const managerdata* data = managerdata::instance();
    if (!data) return;
    Updatecoin(std::to_string(data->Getcoin()));
    Updatekey(std::to_string(data->getkey()));
}

bool MyNewJson::CoinKeyBarVisible() const { return shown(GameUimanager.CoinKeyBar); }

void MyNewJson::CoinKeyBarVisible(bool visible) {
    core::SceneObject* bar = GameUimanager.CoinKeyBar.get();
    if (!bar) return;
    if (!visible) {
        const UImanager* flow = UImanager::instance();
        // A request to hide is ignored while the lost panel or the character selection is on
        // screen, as both keep the bar. Requests to show are not held back.
        if ((flow && shown(flow->panellost)) || shown(GameUimanager.selectcharacters)) return;
    }
    bar->setActive(visible);
}

void MyNewJson::ShowInterstitial() {
    ++countads;
    core::AdsMediation& ads = core::AdsMediation::instance();
    // The count rises with every request, shown or not, so ads fall on requests 3, 6, 9. If none
    // is ready at 3, the next try is at 6.
    if (countads % kInterstitialEvery == 0 && ads.isInterstitialAvailable()) (void)ads.showInterstitial();
}

void MyNewJson::showRewardvideo(int ck) {
    if (!core::Platform::instance().networkReachable()) {
        core::Log::info("MyNewJson: no connection for a rewarded video");
        return;
    }
    core::AdsMediation& ads = core::AdsMediation::instance();
    if (!ads.isRewardedVideoAvailable()) {
        core::Log::info("MyNewJson: no rewarded video available");
        return;
    }
    // Set before the video starts, so the mark is in place whenever the completion callback runs.
    if (ck == kReviveVideo) GameUimanager.issavemeads = true;
    (void)ads.showRewardedVideo([](bool completed, const std::string& advertiser) {
        // Looks the instance up again instead of capturing this, as the object may be gone by the
        // time the video ends.
        if (MyNewJson* json = instance()) json->CompleteMethod(completed, advertiser);
    });
}

void MyNewJson::CompleteMethod(bool completed, const std::string& /*advertiser*/) {
    if (!completed) return;
    if (GameUimanager.issavemeads) {
        // Cleared before the hand-over, so one completed video triggers a single revive.
        GameUimanager.issavemeads = false;
        if (UImanager* flow = UImanager::instance()) flow->ontheselectvideo();
    }
}
