#include "flow/inthepanelpause.hpp"

#include <string>

#include "core/anim/AnimParams.hpp"
#include "core/base/Log.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/Statics.hpp"
#include "core/ui/UiRefs.hpp"
#include "core/ui/Widget.hpp"
#include "flow/Delaystart.hpp"
#include "flow/PopupUI.hpp"
#include "flow/Soundmanager.hpp"
#include "flow/autoscale.hpp"
#include "game/Vocabulary.hpp"
#include "run/Playermuving.hpp"

namespace {

using uiref::show;

// The scaled-time resume: 30 ticks of 0.05 s (1.5 s), the count stepping down at ticks 10, 20 and 29
// (counting from 0); the run goes on 0.3 s before the resume counts as over.
constexpr int kBackTicks = 30;
constexpr float kBackTick = 0.05f;
constexpr int kBackCountTicks[] = {10, 20, 29};
constexpr float kBackSettle = 0.3f;

void logDatatime() { core::Log::debug("datatime " + std::to_string(inthepanelpause::datatime)); }

} // namespace

core::ObjectRef inthepanelpause::pauses;
float inthepanelpause::datatime = 1.0f; // the menu's time scale until a pause stores one
bool inthepanelpause::ispause = false;
bool inthepanelpause::fixFlylong = false;

inthepanelpause* inthepanelpause::instance() { return pauses.as<inthepanelpause>(); }

void inthepanelpause::registerStatics() {
    core::Statics::of("inthepanelpause")
        .add("pauses", &pauses)
        .add("datatime", &datatime)
        .add("ispause", &ispause)
        .add("fixFlylong", &fixFlylong);
}

void inthepanelpause::Start() { pauses = &object(); }

void inthepanelpause::Update() {
    if (!scene().input().keyDown(core::Key::Escape)) return;
    // As a press would: only a shown, enabled button that nothing covers takes the key.
    for (const std::string_view name : {names::btnresume, names::BtnPause})
        if (core::Button* button = core::WidgetSystem::findButton(scene(), name)) {
            button->click();
            return;
        }
}

bool inthepanelpause::countdownShowing() {
    const inthepanelpause* panel = instance();
    const core::SceneObject* display = panel ? panel->showtextwhait.get() : nullptr;
    return display && display->activeInHierarchy();
}

void inthepanelpause::pause() {
    // The count drops only at the end of the display's first second, so the display being on
    // screen also tells a countdown under way: a pause then would leave the countdown to give the
    // time back under the pause panel.
    if (Playermuving::speedmuving <= kMinPauseSpeed || Delaystart::delaysecons != Delaystart::kCountFrom ||
        countdownShowing())
        return;
    if (autoscale* widths = autoscale::instance()) widths->toscale();
    Soundmanager::Pause();
    show(panelpause, true);
    show(panelshowitem, false);
    logDatatime();
    // A second pause while paused keeps the time scale from before the first.
    core::Time& clock = scene().time();
    if (clock.timeScale != 0.0f) datatime = clock.timeScale;
    clock.timeScale = 0.0f;
}

void inthepanelpause::Resume() {
    // The display's animation plays the counted resume only while "delay" is off, so it is off
    // before the display is shown.
    if (amindelay) amindelay->setBool(anim::delay, false);
    isclic = true;
    show(showtextwhait, true);
    Soundmanager::Continued();
    PopupUI::close(panelpause);
    logDatatime();
    show(panelshowitem, true);
}

core::Routine inthepanelpause::delayforBack() {
    isclic = false;
    if (amindelay) amindelay->setBool(anim::delay, true);
    int count = Delaystart::kCountFrom;
    uiref::setNumber(delaysecon, count);
    show(showtextwhait, true);
    for (int tick = 0; tick < kBackTicks; ++tick) {
        co_await core::WaitSeconds{kBackTick};
        if (Playermuving* runner = Playermuving::instance()) runner->PauseGame();
        if (tick == kBackCountTicks[0] || tick == kBackCountTicks[1] || tick == kBackCountTicks[2])
            uiref::setNumber(delaysecon, --count);
    }
    show(showtextwhait, false);
    show(panelshowitem, true);
    if (amindelay) amindelay->setBool(anim::delay, false);
    if (Playermuving* runner = Playermuving::instance()) runner->ExitPause();
    co_await core::WaitSeconds{kBackSettle};
    isclic = true;
}

void inthepanelpause::OnenMenuSetting() {
    show(panelseting, true);
    ispause = true;
}

void inthepanelpause::closemenuseting() {
    show(panelmain, false);
    ispause = false;
}
