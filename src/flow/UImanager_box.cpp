// The mystery box (opened after a run in which one was picked up, or bought, or given), the
// headstart button offered in the first seconds of a run. A box bought in the store is owed until
// it is opened: one the game was closed before opening opens in the menu at the next start.

#include <string>
#include <string_view>

#include "core/anim/AnimParams.hpp"
#include "core/base/Log.hpp"
#include "core/scene/Scene.hpp"
#include "core/ui/UiRefs.hpp"
#include "core/ui/Widget.hpp"
#include "economy/MyNewJson.hpp"
#include "economy/managerdata.hpp"
#include "flow/PopupUI.hpp"
#include "flow/UImanager.hpp"
#include "game/Vocabulary.hpp"
#include "run/Manageritem.hpp"
#include "run/Perencamera.hpp"
#include "run/Playermuving.hpp"
#include "track/Makesupway.hpp"

namespace {

// The box cannot be opened again for 5 s, nor closed for 1 s after a tap on it.
constexpr float kReopenGuard = 5.0f;
constexpr float kCloseGuard = 1.0f;
// The headstart button goes 3 s after it is offered, is live only once the runner is 10 along the
// track, and may be used again 1 s after a use.
constexpr float kHeadstartOfferTime = 3.0f;
constexpr float kHeadstartFromZ = 10.0f;
constexpr float kHeadstartRearm = 1.0f;
// A headstart's coin trail starts 40 ahead of the runner.
constexpr float kHeadstartTrailAhead = 40.0f;

// The four rewards, drawn with equal chance.
struct BoxReward {
    std::string_view text;
    int coins;
    int boards;
    int keys;
};
constexpr BoxReward kBoxRewards[] = {
    {"Get 500 coin", 500, 0, 0},
    {"Get 1000 coin", 1000, 0, 0},
    {"x3 skateboard", 0, 3, 0},
    {"x1 Key revival", 0, 0, 1},
};
constexpr int kBoxRewardCount = static_cast<int>(std::size(kBoxRewards));

} // namespace

void UImanager::openbox() {
    uiref::show(waitblackscreen, true);
    uiref::show(panelbox, true);
    if (auto* box = object().get<core::AnimParams>()) {
        box->setEnabled(true);
        box->setBool(anim::box, true);
    }
}

void UImanager::tabtothebox() {
    uiref::show(waitblackscreen, false);
    auto* box = object().get<core::AnimParams>();
    // One reward per opening: the 5 s guard alone would pay again for a tap after it.
    const bool opened = box && box->getBool(anim::open);
    if (alowopen && !opened) {
        alowopen = false;
        startRoutine(DelayforOpen());
        if (box) box->setBool(anim::open, true);
        randumiteminthebox();
        uiref::show(showieffcts, true);
    }
    Closebox = false;
    startRoutine(delayOpen());
}

void UImanager::randumiteminthebox() {
    const BoxReward& reward = kBoxRewards[scene().random().range(0, kBoxRewardCount)];
    uiref::setText(yourrandumitembox, reward.text);
    if (managerdata* data = managerdata::instance()) {
        if (boxisowed) {
            // A bought box: its reward and its coming off what is owed, in one write.
            boxisowed = false;
            if (!data->openOwedBox(reward.coins, reward.boards, reward.keys))
                core::Log::error("mystery box: the reward of a bought box could not be saved; it stays owed");
        } else {
            if (reward.coins) data->savecoin(reward.coins);
            if (reward.boards) data->savevan(reward.boards);
            if (reward.keys) data->savekey(reward.keys);
        }
    }
    uiref::show(yourrandumitembox, true);
    uiref::show(showtexbox, true);
}

void UImanager::tabtoclosebox() {
    if (!Closebox) return;
    // A box closed without a tap on it takes the black screen it came with away too.
    uiref::show(waitblackscreen, false);
    uiref::show(showieffcts, false);
    if (auto* box = object().get<core::AnimParams>()) {
        box->setBool(anim::open, false);
        box->setBool(anim::box, false);
    }
    uiref::show(yourrandumitembox, false);
    uiref::show(showtexbox, false);
    PopupUI::close(panelbox);
    // A bought box closed without being opened stays owed, and opens at the next menu.
    boxisowed = false;
    if (!buyitemboxintheshop)
        startRoutine(playopenmenumainsocore());
    else
        buyitemboxintheshop = false;
}

void UImanager::openMysteryBox() {
    buyitemboxintheshop = true;
    boxisowed = true; // given (the calendar's last day) and owed until it is opened
    openbox();
}

void UImanager::openOwedBox() {
    const managerdata* data = managerdata::instance();
    if (!data || data->owedBoxes() <= 0 || uiref::shown(panelbox)) return;
    buyitemboxintheshop = true;
    boxisowed = true;
    openbox();
}

core::Routine UImanager::DelayforOpen() {
    co_await core::WaitSeconds{kReopenGuard};
    alowopen = true;
}

core::Routine UImanager::delayOpen() {
    co_await core::WaitSeconds{kCloseGuard};
    Closebox = true;
}

void UImanager::showitembuyflylong() {
    const int owned = headstartsOwned();
    if (owned >= 1) {
        uiref::show(btnitemfly, true);
        const Playermuving* runner = Playermuving::instance();
        if (runner && runner->object().position().z > kHeadstartFromZ) setHeadstartButtonLive(true);
    } else {
        uiref::show(btnitemfly, false);
    }
    uiref::setNumber(CountItemFly, owned);
}

core::Routine UImanager::timerforshowbtnitem() {
    co_await core::WaitSeconds{kHeadstartOfferTime};
    uiref::show(btnitemfly, false);
}

void UImanager::ClicOnFly() {
    core::Log::info("its 1");
    if (!delayforgetitemfly) return;
    core::Log::info("its 2");
    if (!Playermuving::isplay) return;
    core::Log::info("its 3");
    if (Perencamera* rig = Perencamera::instance()) rig->ShowEffcts(true);
    delayforgetitemfly = false;
    startRoutine(GetFlyItem());
    core::Log::info("its 5");
    Manageritem::usingbayitembuy = true;
    if (Makesupway* track = Makesupway::instance())
        if (const Playermuving* runner = Playermuving::instance())
            track->startRoutine(track->createcoinforitemflylong(runner->object().position().z + kHeadstartTrailAhead));
    uiref::setBool(panelshowitem, anim::clic, true);
    if (managerdata* data = managerdata::instance()) data->SaveFly(-1);
    if (Playermuving* runner = Playermuving::instance()) runner->startRoutine(runner->delaydestroiitemlong());
    uiref::setNumber(CountItemFly, headstartsOwned());
}

core::Routine UImanager::GetFlyItem() {
    co_await core::WaitSeconds{kHeadstartRearm};
    delayforgetitemfly = true;
}

void UImanager::OnOpenFlyAgain() {
    if (headstartsOwned() >= 1) uiref::setBool(panelshowitem, anim::clic, false);
}

int UImanager::headstartsOwned() {
    const managerdata* data = managerdata::instance();
    return data ? data->GetFly() : 0;
}

void UImanager::setHeadstartButtonLive(bool on) {
    if (core::Button* press = uiref::button(btnitemfly)) press->interactable = on;
    if (const core::SceneObject* button = btnitemfly.get())
        if (core::SceneObject* picture = button->child(names::img))
            if (auto* image = picture->get<core::Image>()) image->setEnabled(on);
}
