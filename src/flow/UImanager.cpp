#include "flow/UImanager.hpp"

#include "core/anim/AnimParams.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/Statics.hpp"
#include "core/services/SavedStore.hpp"
#include "core/ui/Widget.hpp"
#include "economy/managerdata.hpp"
#include "flow/Soundmanager.hpp"
#include "game/SavedKeys.hpp"
#include "game/Vocabulary.hpp"
#include "run/Manageritem.hpp"
#include "run/Perencamera.hpp"
#include "run/Playermuving.hpp"
#include "run/folow.hpp"
#include "track/emty.hpp"

namespace {

// The first speed-up threshold outside a run.
constexpr int kIdleSpeedUpThreshold = 5000;
// Run start from the menu: the chaser runs in, the cameras move, then the runner sets off slowly
// (the camera rig's start ramp takes it to 16).
constexpr float kRunInWait = 0.3f;
constexpr float kCameraWait = 0.5f;
constexpr float kRunStartSpeed = 5.0f;
constexpr float kFollowerDistance = 10.0f;
// Present once the player has lost a first run (the tutorial is done).
// The board's bar: 300 ticks of 0.1 s; a restart waits 0.2 s for the old bar to end.
constexpr int kBoardBarTicks = 300;
constexpr float kBarTick = 0.1f;
constexpr float kBarRestartWait = 0.2f;

void showBar(const core::ObjectRef& bar, const core::ObjectRef& panel, bool on) {
    for (const core::ObjectRef* o : {&bar, &panel})
        if (core::SceneObject* s = o->get()) s->setActive(on);
}

core::Slider* sliderOf(const core::ObjectRef& bar) {
    core::SceneObject* o = bar.get();
    return o ? o->get<core::Slider>() : nullptr;
}

} // namespace

int UImanager::coinmuving = 0;
int UImanager::coin = 0;
int UImanager::coinbanked = 0;
int UImanager::coinforuplv = kIdleSpeedUpThreshold;
bool UImanager::getvan = true;
core::ObjectRef UImanager::uimanager;

UImanager* UImanager::instance() { return uimanager.as<UImanager>(); }

void UImanager::registerStatics() {
    core::Statics::of("UImanager")
        .add("coinmuving", &coinmuving)
        .add("coin", &coin)
        .add("coinbanked", &coinbanked)
        .add("coinforuplv", &coinforuplv)
        .add("getvan", &getvan)
        .add("uimanager", &uimanager);
}

void UImanager::Start() {
    resetRunCounters();
    uimanager = &object();
    alowcall = true;
    showthenewsocore = false;
    showBar(timeriteam, panelslidervan, false);
    getvan = true;
}

void UImanager::resetRunCounters() {
    coinmuving = 0;
    coin = 0;
    coinbanked = 0;
}

void UImanager::play() {
    startRoutine(Playdelay());
    Soundmanager::PlayPoliceSound();
}

core::Routine UImanager::Playdelay() {
    emty::startIntheplay();
    co_await core::WaitSeconds{kRunInWait};

    if (Perencamera* rig = Perencamera::instance())
        if (auto* camera = rig->object().get<core::AnimParams>()) camera->setBool(anim::play, true);
    folow::distance = kFollowerDistance;
    co_await core::WaitSeconds{kCameraWait};

    Playermuving::isplay = true;
    Playermuving::speedmuving = kRunStartSpeed;
    if (Playermuving* runner = Playermuving::instance()) runner->muvingtomodelonthestart();
    // The opening chase: the officer runs up with the count at 1, so one stumble is a catch.
    if (emty* chaser = emty::instance()) {
        chaser->actac();
        emty::startAnimationrunplay();
    }
    emty::die = 1;
}

void UImanager::Lost() {
    managerdata* data = managerdata::instance();
    if (data && coinmuving > data->getmuving()) showthenewsocore = true;
    if (core::SavedStore* store = core::SavedStore::instance(); store && !store->has(savedkey::hd))
        store->setInt(savedkey::hd, 1);
    if (data) {
        data->savemuving(coinmuving);
        // A crash reaches Lost from the runner and from the officer's catch; the run's coins go
        // into the wallet once, and after a continue only those collected since.
        data->savecoin(coin - coinbanked);
        coinbanked = coin;
    }
    if (!alowcall) return;
    alowcall = false;
    ++checkthedie;
}

core::Routine UImanager::delayslideritem(int /*value*/, std::string_view /*nameitem*/) {
    if (Manageritem::van) {
        // Restart: the running bar sees the cleared flag and ends without stopping the board.
        alowdelay = false;
        Manageritem::van = false;
        co_await core::WaitSeconds{kBarRestartWait};
        alowdelay = true;
        startRoutine(delayslideritem(kBoardBarTicks, powerup::van));
        if (Playermuving* runner = Playermuving::instance()) runner->setalowvan();
        co_return;
    }
    Manageritem::van = true;
    showBar(timeriteam, panelslidervan, true);
    if (core::Slider* slider = sliderOf(timeriteam)) {
        slider->setMaxValue(static_cast<float>(kBoardBarTicks));
        slider->setValue(0.0f);
    }
    for (int t = 0; t < kBoardBarTicks; ++t) {
        showBar(timeriteam, panelslidervan, true);
        if (core::Slider* slider = sliderOf(timeriteam)) {
            slider->setEnabled(true);
            slider->setValue(static_cast<float>(t + 1));
        }
        co_await core::WaitSeconds{kBarTick};
        // The jetpack replaces the board; an absorbed hit or a restart clears the flag.
        if (!Manageritem::van || Manageritem::baylongcoin) break;
    }
    showBar(timeriteam, panelslidervan, false);
    if (alowdelay)
        if (Playermuving* runner = Playermuving::instance()) runner->stopanimationitem(powerup::van, powerup::van);
}

// --- Camera rig: the menu camera's intro ends by opening the menu. ---
void UImanager::uianimstarmain(bool value) {
    if (core::SceneObject* panel = panelmain.get()) panel->setActive(true);
    if (uianimstart) uianimstart->setEnabled(value);
}
