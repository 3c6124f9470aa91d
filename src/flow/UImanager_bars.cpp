// The power-up timer bars. Each bar's routine switches its power-up on, fills one step per 0.1 s of
// game time and asks the runner to end the power-up when it is full. Picking up a power-up that is
// already running restarts its bar: the flag is cleared, the running bar sees it at its next tick
// and ends, and 0.2 s later the pickup is applied again with a fresh bar.

#include <string>

#include "core/base/Log.hpp"
#include "core/scene/Scene.hpp"
#include "core/ui/UiRefs.hpp"
#include "core/ui/Widget.hpp"
#include "economy/managerdata.hpp"
#include "flow/UImanager.hpp"
#include "game/Vocabulary.hpp"
#include "run/Manageritem.hpp"
#include "run/Perencamera.hpp"
#include "run/Playermuving.hpp"

namespace {

// One step of a bar is 0.1 s of game time; an upgradable bar has level x 30 + 100 steps, the
// board's bar always 300 (30 s).
constexpr float kBarTick = 0.1f;
constexpr int kBarStepsPerLevel = 30;
constexpr int kBarBaseSteps = 100;
constexpr int kBoardBarTicks = 300;
// A restart waits for the running bar to see the cleared flag and end.
constexpr float kBarRestartWait = 0.2f;
// The jetpack ends 3 s after its bar is full.
constexpr float kJetpackAfterBar = 3.0f;

void showBar(const core::ObjectRef& bar, const core::ObjectRef& panel, bool on) {
    uiref::show(bar, on);
    uiref::show(panel, on);
}

// Shows a bar from empty with `steps` steps, enabled.
void startBar(const core::ObjectRef& bar, const core::ObjectRef& panel, int steps) {
    showBar(bar, panel, true);
    if (core::Slider* slider = uiref::slider(bar)) {
        slider->setMaxValue(static_cast<float>(steps));
        slider->setValue(0.0f);
        slider->setEnabled(true);
    }
}

void setBarValue(const core::ObjectRef& bar, int value) {
    if (core::Slider* slider = uiref::slider(bar)) {
        slider->setEnabled(true);
        slider->setValue(static_cast<float>(value));
    }
}

void logBarMaximum(const core::ObjectRef& bar) {
    const core::Slider* slider = uiref::slider(bar);
    core::Log::info(uiref::decimal(slider ? slider->maxValue() : 0.0f));
}

// The wait until step `step` of a bar started at game time `start` is due. Each step comes on
// the bar's own 0.1 s grid, so that waits ending on whole frames do not add up: at 0.8 a plain
// 0.1 s wait lasts 8 frames (0.107 s) and a 10 s bar would last 10.7 s.
double untilStep(const core::Scene& scene, double start, int step) {
    return start + step * static_cast<double>(kBarTick) - scene.time().time;
}

int level(int (managerdata::*getter)() const) {
    const managerdata* data = managerdata::instance();
    return data ? (data->*getter)() : 0;
}

void stopOnRunner(std::string_view name) {
    if (Playermuving* runner = Playermuving::instance()) runner->stopanimationitem(name, name);
}

} // namespace

int UImanager::Getvalueslider(int level) { return level * kBarStepsPerLevel + kBarBaseSteps; }

core::Routine UImanager::delayslideritem(int /*value*/, std::string_view /*nameitem*/) {
    if (Manageritem::van) {
        // The bar being replaced must not end the board the new bar carries on.
        alowdelay = false;
        Manageritem::van = false;
        co_await core::WaitSeconds{kBarRestartWait};
        alowdelay = true;
        startRoutine(delayslideritem(kBoardBarTicks, powerup::van));
        if (Playermuving* runner = Playermuving::instance()) runner->setalowvan();
        co_return;
    }
    Manageritem::van = true;
    startBar(timeriteam, panelslidervan, kBoardBarTicks);
    const double start = scene().time().time;
    for (int t = 0; t < kBoardBarTicks; ++t) {
        showBar(timeriteam, panelslidervan, true);
        setBarValue(timeriteam, t + 1);
        co_await core::WaitSeconds{untilStep(scene(), start, t + 1)};
        // The jetpack replaces the board; an absorbed hit or a restart clears the flag.
        if (!Manageritem::van || Manageritem::baylongcoin) break;
    }
    showBar(timeriteam, panelslidervan, false);
    if (alowdelay) stopOnRunner(powerup::van);
}

core::Routine UImanager::delayslideritemhut(int /*value*/) {
    logBarMaximum(timeriteamhut);
    if (Manageritem::hutcoin) {
        Manageritem::hutcoin = false;
        co_await core::WaitSeconds{kBarRestartWait};
        if (Playermuving* runner = Playermuving::instance()) runner->GetIkmagnet();
        startRoutine(delayslideritemhut(0));
        co_return;
    }
    Manageritem::hutcoin = true;
    const int steps = Getvalueslider(level(&managerdata::GetDataItemMagnet));
    startBar(timeriteamhut, panelsliderhut, steps);
    valuex2 = 0;
    const double start = scene().time().time;
    for (int t = 0; t < steps; ++t) {
        valuex2 += 1;
        if (core::Slider* slider = uiref::slider(timeriteamhut)) slider->setValue(static_cast<float>(valuex2));
        co_await core::WaitSeconds{untilStep(scene(), start, t + 1)};
        if (!Manageritem::hutcoin) break;
    }
    showBar(timeriteamhut, panelsliderhut, false);
    stopOnRunner(powerup::hutcoin);
}

core::Routine UImanager::delayslideritemx2(int /*value*/) {
    if (Manageritem::x2coin) {
        Manageritem::x2coin = false;
        co_await core::WaitSeconds{kBarRestartWait};
        startRoutine(delayslideritemx2(0));
        co_return;
    }
    Manageritem::x2coin = true;
    const int steps = Getvalueslider(level(&managerdata::GetDataItemX2));
    startBar(timeriteamx2, panelsliderx2, steps);
    const double start = scene().time().time;
    for (int t = 0; t < steps; ++t) {
        setBarValue(timeriteamx2, t + 1);
        if (!Manageritem::x2coin) break;
        co_await core::WaitSeconds{untilStep(scene(), start, t + 1)};
    }
    showBar(timeriteamx2, panelsliderx2, false);
    stopOnRunner(powerup::x2coin);
}

core::Routine UImanager::delayslideritemgiay(int /*value*/) {
    if (Manageritem::giay) {
        Manageritem::giay = false;
        co_await core::WaitSeconds{kBarRestartWait};
        if (Playermuving* runner = Playermuving::instance()) runner->GetGiay();
        startRoutine(delayslideritemgiay(0));
        co_return;
    }
    Manageritem::giay = true;
    const int steps = Getvalueslider(level(&managerdata::GetDataItemGiay));
    startBar(timeriteamgiay, panelslidergiay, steps);
    const double start = scene().time().time;
    for (int t = 0; t < steps; ++t) {
        setBarValue(timeriteamgiay, t + 1);
        co_await core::WaitSeconds{untilStep(scene(), start, t + 1)};
        if (!Manageritem::giay) break;
    }
    showBar(timeriteamgiay, panelslidergiay, false);
    stopOnRunner(powerup::giay);
}

core::Routine UImanager::delayslideritembay(int /*value*/) {
    if (Perencamera* rig = Perencamera::instance()) rig->GetItemFly();
    const int steps = Getvalueslider(level(&managerdata::GetDataItemFly));
    startBar(timeriteambay, panelsliderbay, steps);
    // The jetpack replaces the board.
    showBar(timeriteam, panelslidervan, false);
    const double start = scene().time().time;
    for (int t = 0; t < steps; ++t) {
        setBarValue(timeriteambay, t + 1);
        co_await core::WaitSeconds{untilStep(scene(), start, t + 1)};
        if (!Manageritem::baylongcoin) {
            showBar(timeriteambay, panelsliderbay, false);
            co_return;
        }
    }
    if (Manageritem::baylongcoin) {
        co_await core::WaitSeconds{kJetpackAfterBar};
        if (Playermuving* runner = Playermuving::instance()) runner->startRoutine(runner->exitdelaydestroiitemlong());
    }
    showBar(timeriteambay, panelsliderbay, false);
}

void UImanager::DeleteAllSlider() {
    for (const core::ObjectRef* bar : {&timeriteam, &timeriteamhut, &timeriteamx2, &timeriteamgiay, &timeriteambay})
        if (core::Slider* slider = uiref::slider(*bar)) slider->setEnabled(false);
}
