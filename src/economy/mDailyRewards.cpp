/*
 * Turns a claim made in the reward calendar into saved items, and keeps the menu button's text and
 * background in step with the calendar. Start registers the claim listener, so each claim arrives
 * in RewardbuttonClicked, which picks the kind of item from the day and takes the amount as the
 * calendar passes it. Update polls the calendar through refreshLabel. The popup and managerdata
 * are looked up at each use, and the steps that need them are skipped when they are absent.
 */
#include "economy/mDailyRewards.hpp"

#include <cstdio>

#include "core/base/Log.hpp"
#include "core/scene/SceneObject.hpp"
#include "core/ui/UiRefs.hpp"
#include "core/ui/Widget.hpp"
#include "economy/DailyRewardsPopup.hpp"
#include "economy/MyNewJson.hpp"
#include "economy/managerdata.hpp"
#include "flow/UImanager.hpp"

namespace {

// The calendar's days by what they give.
enum class Reward { Coins, Keys, Hoverboards, Headstarts, MysteryBox, Nothing };

// Days count from 1: a 0 or a 12 gives Nothing, so such a claim is logged but changes no stock.
Reward rewardOf(int day) {
    switch (day) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 7:
    case 8: return Reward::Coins;
    case 5:
    case 6: return Reward::Keys;
    case 9: return Reward::Hoverboards;
    case 10: return Reward::Headstarts;
    case 11: return Reward::MysteryBox;
    default: return Reward::Nothing;
    }
}

} // namespace

// Replaces the first {0} only, three characters long: "Get {0} Keys" with 2 becomes "Get 2 Keys".
// A pattern without it comes back unchanged.
std::string mDailyRewards::notice(const char* pattern, int amount) {
    std::string text = pattern;
    const std::size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(amount));
    return text;
}

DailyRewardsPopup* mDailyRewards::popup() const { return calendarPopup.as<DailyRewardsPopup>(); }

void mDailyRewards::Start() {
    if (DailyRewardsPopup* calendar = popup())
        calendar->calendar().setClaimListener([this](int day, int reward, const core::PicturePtr& picture) {
            RewardbuttonClicked(day, reward, picture);
        });
    // Without this the button would keep the scene's own text until Update's first refresh, over
    // 0.3 s later.
    refreshLabel();
}

void mDailyRewards::Update() {
    currentTime += scene().time().deltaTime;
    if (currentTime <= refreshTime) return;
    // The time beyond 0.3 s is dropped, so a long frame causes one refresh and not several.
    currentTime = 0.0f;
    refreshLabel();
}

void mDailyRewards::refreshLabel() {
    const DailyRewardsPopup* calendar = popup();
    if (!calendar) return;
    const bool ready = calendar->calendar().canClaim();
    uiref::setText(ButtontextTimer, ready ? std::string(kRewardReady) : calendar->calendar().remainingTimeText());
    if (auto* background = bgtimer.as<core::Image>()) background->picture = ready ? climebg : timerbg;
}

void mDailyRewards::ShowDailyRewardsPanel() {
    if (DailyRewardsPopup* calendar = popup()) calendar->show();
}

void mDailyRewards::RewardbuttonClicked(int day, int reward, const core::PicturePtr& /*picture*/) {
    managerdata* data = managerdata::instance();
    DailyRewardsPopup* calendar = popup();
    switch (rewardOf(day)) {
    case Reward::Coins:
        if (data) {
            // The save comes first because updateuicoinkey reads the totals back from the store to
            // fill the bar.
            data->savecoin(reward);
            data->updateuicoinkey();
        }
        if (calendar) calendar->showNotice(notice("Get {0} Coins", reward));
        break;
    case Reward::Keys:
        if (data) {
            data->savekey(reward);
            data->updateuicoinkey();
        }
        if (calendar) calendar->showNotice(notice("Get {0} Keys", reward));
        break;
    case Reward::Hoverboards:
        if (data) data->savevan(reward);
        if (calendar) calendar->showNotice(notice("Get {0} Hoverboard", reward));
        if (MyNewJson* json = MyNewJson::instance()) json->updatcoinkey();
        break;
    case Reward::Headstarts:
        if (data) data->SaveFly(reward);
        if (calendar) calendar->showNotice(notice("Get {0} Fly", reward));
        break;
    case Reward::MysteryBox:
        // Owed with the claim, in its write, until it is opened: a kill before the tap loses nothing.
        if (data) (void)data->giveMysteryBox();
        if (calendar) calendar->close();
        if (UImanager* flow = UImanager::instance()) flow->openMysteryBox();
        break;
    case Reward::Nothing: break;
    }
    core::Log::info("click " + std::to_string(day) + " - " + std::to_string(reward));
}
