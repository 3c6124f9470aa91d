// The game's side of advertising: when an interstitial shows, rewarded videos and what they pay,
// the notices and popups that answer them, the game's own promotional entries and the item
// store's pages.

#include <string>

#include "core/base/Log.hpp"
#include "core/platform/Platform.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/SceneObject.hpp"
#include "core/services/HttpClient.hpp"
#include "core/services/ads/AdsMediation.hpp"
#include "core/ui/UiRefs.hpp"
#include "core/ui/Widget.hpp"
#include "economy/MyNewJson.hpp"
#include "economy/UiNotificationInfo.hpp"
#include "economy/managerdata.hpp"
#include "flow/PopupUI.hpp"
#include "flow/UImanager.hpp"
#include "game/SavedKeys.hpp"
#include "run/Playermuving.hpp"

namespace {

// Without a setting of its own (0) an interstitial shows at every third request.
constexpr int kDefaultInterstitialEvery = 3;
// The runner stands behind this forward position while the menu's store is in front of it.
constexpr float kAtTheStoreZ = -5.0f;
} // namespace

bool MyNewJson::interstitialDue(std::int64_t count, int showInterAfter) {
    // In 64 bits the size of the smallest integer fits, so it needs no case of its own.
    std::int64_t every = showInterAfter == 0 ? kDefaultInterstitialEvery : showInterAfter;
    if (every < 0) every = -every;
    return count % every == 0;
}

void MyNewJson::ShowInterstitial() {
    ++countads;
    core::AdsMediation& ads = core::AdsMediation::instance();
    if (interstitialDue(countads, gamesttings_data.show_inter_after) && ads.isInterstitialAvailable())
        (void)ads.showInterstitial();
}

void MyNewJson::clearMarks() {
    GameUimanager.issavemeads = false;
    GameUimanager.isfreecharacter = false;
    GameUimanager.isCoinOrKey = 0;
    reviveOffer_ = -1;
}

void MyNewJson::showRewardvideo(int ck) {
    if (!core::Platform::instance().networkReachable()) {
        noConectionPopUp();
        return;
    }
    core::AdsMediation& ads = core::AdsMediation::instance();
    if (!ads.isRewardedVideoAvailable()) {
        noAdsAvailablePopUp();
        return;
    }
    // The marks say what this one video pays: whatever an earlier one left is gone.
    clearMarks();
    switch (ck) {
    case kCoinsVideo:
    case kKeysVideo: GameUimanager.isCoinOrKey = ck; break;
    case kFreeCharacterVideo: GameUimanager.isfreecharacter = true; break;
    case kReviveVideo:
        GameUimanager.issavemeads = true;
        reviveOffer_ = UImanager::reviveoffers;
        break;
    default: core::Log::error("ads: no rewarded video has the purpose " + std::to_string(ck)); return;
    }
    const bool started = ads.showRewardedVideo([](bool completed, const std::string& advertiser) {
        if (MyNewJson* json = instance()) json->CompleteMethod(completed, advertiser);
    });
    if (!started) {
        clearMarks();
        noAdsAvailablePopUp();
    }
}

void MyNewJson::CompleteMethod(bool completed, const std::string& advertiser) {
    const InGamemanager marks = GameUimanager;
    const int offer = reviveOffer_;
    // The marks belong to the video that just ended, watched or not: a later video starts afresh.
    clearMarks();
    if (!completed) return;
    if (marks.issavemeads) {
        UImanager* flow = UImanager::instance();
        // Only the offer the video was started for may take it, and only while it is open.
        if (flow && flow->reviveOfferOpen() && offer == UImanager::reviveoffers) {
            flow->ontheselectvideo();
        } else {
            core::Log::info("ads: the revive video from " + advertiser + " ended after its offer: nothing is given");
        }
        return;
    }
    managerdata* data = managerdata::instance();
    if (marks.isfreecharacter) {
        // Owned and in use in one write: a kill in between leaves neither half.
        if (data) data->giveCharacter(savedkey::nvgau);
        uiref::show(GameUimanager.imgshowads, false);
        if (core::SceneObject* price = GameUimanager.cost.get())
            if (auto* text = price->get<core::Text>()) text->text = "SELECTED";
        return;
    }
    std::string message;
    if (marks.isCoinOrKey == kCoinsVideo) {
        if (data) data->savecoin(kCoinsReward);
        message = "Get 300 Coins";
    } else {
        if (data) data->savekey(kKeysReward);
        message = "Get 3 keys";
    }
    if (data) data->updateuicoinkey();
    shownotiinfo(message);
}

void MyNewJson::shownotiinfo(std::string_view text) {
    uiref::setText(GameUimanager.Information, text);
    if (auto* notice = GameUimanager.NotiInfo.as<UiNotificationInfo>()) notice->show();
    refreshEarnShopAtTheStore();
}

void MyNewJson::noAdsAvailablePopUp() {
    uiref::show(GameUimanager.AdsAvailablePopUp, true);
    refreshEarnShopAtTheStore();
}

void MyNewJson::noConectionPopUp() {
    uiref::show(GameUimanager.connecttointernet, true);
    refreshEarnShopAtTheStore();
}

void MyNewJson::refreshEarnShopAtTheStore() {
    const core::SceneObject* runner = Playermuving::player.get();
    if (!runner || runner->position().z >= kAtTheStoreZ || !uiref::shown(GameUimanager.shopearm)) return;
    if (UImanager* flow = UImanager::instance()) flow->onpenshopEarm();
}

void MyNewJson::showPromotionPanels(bool withAds) {
    uiref::show(earnwithoutads, !withAds);
    uiref::show(earnwithads, withAds);
    if (!withAds) {
        uiref::show(bannerpanel, false);
        uiref::show(bannerpanelshop, false);
    }
}

core::Routine MyNewJson::showlocalads() {
    promotions_ = Promotions::Shown;
    showPromotionPanels(true);
    for (std::size_t i = 0; i < local_ads.size(); ++i) {
        const core::HttpRequestPtr request = core::HttpClient::instance().getPicture(local_ads[i].image_url);
        co_await core::WaitHttp{request};
        // A list replaced meanwhile is not this one: nothing of it is drawn.
        if (i >= local_ads.size()) co_return;
        if (!request->picture()) {
            core::Log::error("ads: no picture for the local ad \"" + local_ads[i].name + "\" (" +
                             core::toString(request->outcome()) + ": " + request->error() +
                             "): no promotional button is built");
            co_return;
        }
        local_ads[i].image = request->picture();
    }
    promotionButtonsDrawn_ = true;
    DrawUI();
}

void MyNewJson::DrawUI() {
    core::Scene& s = scene();
    for (const core::ObjectRef& ref : adscontent) {
        core::SceneObject* container = ref.get();
        if (!container || buttonTemplate.empty()) continue;
        for (const LocalAds& ad : local_ads) {
            core::SceneObject& button = s.instantiate(buttonTemplate, {}, {}, container);
            const std::vector<core::SceneObject*>& parts = button.children();
            if (!parts.empty())
                if (auto* picture = parts[0]->get<core::Image>()) picture->picture = ad.image;
            if (parts.size() > 1) {
                if (ad.show_title) {
                    if (auto* caption = parts[1]->get<core::Text>()) caption->text = ad.name;
                } else {
                    parts[1]->setActive(false);
                }
            }
            if (auto* press = button.get<core::Button>())
                press->onClick([url = ad.url] {
                    if (MyNewJson* json = instance()) json->Adsbutton(url);
                });
        }
    }
    uiref::show(bannerpanel, true);
    uiref::show(bannerpanelshop, true);
}

void MyNewJson::Adsbutton(const std::string& url) {
    // The platform opens only the addresses it allows (and says so when it refuses one).
    (void)core::Platform::instance().openUrl(url);
}

void MyNewJson::showStorePage(const core::ObjectRef& page, const core::ObjectRef& other) {
    uiref::show(page, true);
    uiref::show(other, false);
    uiref::show(GameUimanager.shoppanel, true);
    uiref::show(GameUimanager.eranbtnshop, false);
    uiref::show(GameUimanager.upgradebtnshop, false);
}

void MyNewJson::openearnshop() {
    showStorePage(GameUimanager.earnshoppanel, GameUimanager.upgradeshoppanel);
    if (UImanager* flow = UImanager::instance()) flow->onpenshopEarm();
}

void MyNewJson::openupgradenshop() {
    showStorePage(GameUimanager.upgradeshoppanel, GameUimanager.earnshoppanel);
    if (UImanager* flow = UImanager::instance()) flow->openshop();
}
