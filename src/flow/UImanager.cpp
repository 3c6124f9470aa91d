// The controller's statics, its creation and start, the per-frame update (HUD, speed-up, frame
// rate reading) and the main menu.

#include "flow/UImanager.hpp"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <string>

#include "core/anim/AnimParams.hpp"
#include "core/base/Log.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/Statics.hpp"
#include "core/services/SavedStore.hpp"
#include "core/ui/UiRefs.hpp"
#include "core/ui/Widget.hpp"
#include "economy/MyNewJson.hpp"
#include "economy/managerdata.hpp"
#include "flow/inthepanelpause.hpp"
#include "game/SavedKeys.hpp"
#include "run/Playermuving.hpp"

namespace {

// The speed-up: +0.05 each time the score passes the threshold, which then doubles, until the
// time scale exceeds 1.1 (from 0.8 that is 1.15).
constexpr float kSpeedUpStep = 0.05f;
constexpr float kSpeedUpCeiling = 1.1f;
// The frame-rate reading follows the real frame time with a smoothing of 0.1.
constexpr float kFpsSmoothing = 0.1f;
// "firstStart" reads 1 when absent; it is written once as 1.
constexpr int kFirstStart = 1;

std::string fpsText(float deltaTime) { return "FPS : " + uiref::decimal(1.0f / deltaTime); }

} // namespace

int UImanager::coinmuving = 0;
int UImanager::coin = 0;
int UImanager::coinbanked = 0;
int UImanager::coinforuplv = kIdleSpeedUpThreshold;
bool UImanager::getvan = true;
bool UImanager::selectkey = false;
bool UImanager::selectvideo = false;
bool UImanager::isnotenoghtkey = false;
int UImanager::reviveoffers = 0;
core::ObjectRef UImanager::uimanager;

UImanager* UImanager::instance() { return uimanager.as<UImanager>(); }

void UImanager::registerStatics() {
    core::Statics::of("UImanager")
        .add("coinmuving", &coinmuving)
        .add("coin", &coin)
        .add("coinbanked", &coinbanked)
        .add("coinforuplv", &coinforuplv)
        .add("getvan", &getvan)
        .add("selectkey", &selectkey)
        .add("selectvideo", &selectvideo)
        .add("isnotenoghtkey", &isnotenoghtkey)
        .add("reviveoffers", &reviveoffers)
        .add("uimanager", &uimanager);
}

void UImanager::resetRunCounters() {
    coinmuving = 0;
    coin = 0;
    coinbanked = 0;
}

void UImanager::Awake() {
    scene().time().targetFrameRate = frameRate;
    if (core::SavedStore* store = core::SavedStore::instance())
        if (store->getInt(savedkey::firstStart, kFirstStart) == kFirstStart)
            (void)store->setInt(savedkey::firstStart, kFirstStart);
}

void UImanager::Start() {
    if (const managerdata* data = managerdata::instance()) uiref::setNumber(ShowHighscor3D, data->getmuving());
    SetingInStart();
    getvan = true;
    Closebox = true;
    // The new-high-score screen gathers the character models each time it shows; gathered once
    // now, its list has their room before the first run ends.
    uiref::gatherChildren(Lischaracter, showlisChaRacTer);
}

void UImanager::SetingInStart() {
    resetScreens();
    uiref::show(paneloading, true);
    startRoutine(Loadingonthestart());
    uiref::show(panelbox, false);
}

// Start-up's reset: the key text, the run counters, every run screen hidden and the
// crash, play-again and box guards armed.
void UImanager::resetScreens() {
    if (MyNewJson* json = MyNewJson::instance())
        if (const managerdata* data = managerdata::instance()) json->Updatekey(std::to_string(data->getkey()));
    resetRunCounters();
    amin = uiref::controller(camerafolow);
    uimanager = &object();
    hideResultsPanel();
    uiref::show(panelseleckey, false);
    for (const core::ObjectRef* bar : {&timeriteam, &timeriteamhut, &timeriteamx2, &timeriteamgiay, &timeriteambay})
        uiref::show(*bar, false);
    uiref::show(panelcoin, false);
    alowcall = true;
    selectkey = false;
    showthenewsocore = false;
    uiref::show(newcoinmaxmung, false);
    calll = true;
    CloseShop();
    buyitemboxintheshop = false;
    showitembuyflylong();
    uiref::show(btnitemfly, false);
}

void UImanager::holdSpeedUpThreshold() {
    if (coinforuplv >= 1) return;
    core::Log::warning("UImanager: the speed-up threshold " + std::to_string(coinforuplv) + " is below 1: 1 is used");
    coinforuplv = 1;
}

void UImanager::Update() {
    const core::Time& clock = scene().time();
    const core::Button* play = uiref::button(btnplay);
    if (uiref::shown(btnplay) && play && play->interactable)
        if (core::SceneObject* glow = rewardbg.get())
            glow->setLocalRotation(
                glow->localRotation() *
                glm::angleAxis(glm::radians(rewardbgRotatespeed * clock.deltaTime), core::Vec3(0.0f, 0.0f, 1.0f)));
    if (Playermuving::instance() && Playermuving::isplay) {
        hideResultsPanel();
        uiref::show(panelshowitem, true);
        Geetcoin();
        float& timeScale = scene().time().timeScale;
        holdSpeedUpThreshold();
        if (timeScale <= kSpeedUpCeiling && coinmuving > coinforuplv) {
            coinforuplv =
                coinforuplv > std::numeric_limits<int>::max() / 2 ? std::numeric_limits<int>::max() : coinforuplv * 2;
            timeScale += kSpeedUpStep;
        }
    }
    // A frame-rate reading counts real frames, whatever the game's time scale.
    deltaTime += (clock.unscaledDeltaTime - deltaTime) * kFpsSmoothing;
    if (deltaTime > 0.0f) uiref::setText(SHOW, fpsText(deltaTime));
}

void UImanager::OnApplicationPause(bool /*paused*/) {
    // Going to the background (or back) during a run asks the pause panel, which keeps its own
    // rules: no pause during the run-in or a countdown.
    if (!Playermuving::isplay) return;
    if (inthepanelpause* pause = inthepanelpause::instance()) pause->pause();
}

void UImanager::Geetcoin() {
    uiref::setNumber(cointxt, coinmuving);
    uiref::setNumber(coinmain, coin);
}

void UImanager::awakemainmenu() {
    uiref::show(Panelbuy, false);
    MyNewJson* json = MyNewJson::instance();
    if (json) json->CoinKeyBarVisible(false);
    uiref::show(showsetting, false);
    uiref::show(prateus, false);
    if (const managerdata* data = managerdata::instance()) {
        uiref::setNumber(showvan, data->getvan());
        uiref::setNumber(showvan1, data->getvan());
    }
    if (json) json->updatcoinkey();
}

void UImanager::uianimstarmain(bool value) {
    uiref::show(panelmain, true);
    if (uianimstart) uianimstart->setEnabled(value);
    openOwedBox();
}

void UImanager::closeappads() { uiref::show(appads, false); }

void UImanager::hideResultsPanel() {
    uiref::show(panellost, false);
    if (MyNewJson* json = MyNewJson::instance()) json->CoinKeyBarVisible(false);
}

void UImanager::showResultsPanel() {
    uiref::show(panellost, true);
    if (MyNewJson* json = MyNewJson::instance()) json->CoinKeyBarVisible(true);
    uiref::show(panelshowitem, false);
}
