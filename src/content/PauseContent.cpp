#include "content/PauseContent.hpp"

#include "content/UiContent.hpp"
#include "content/UiLayout.hpp"
#include "content/Visuals.hpp"
#include "core/anim/AnimParams.hpp"
#include "core/anim/Timeline.hpp"
#include "core/scene/Scene.hpp"
#include "core/ui/Widget.hpp"
#include "flow/Delaystart.hpp"
#include "flow/UImanager.hpp"
#include "flow/inthepanelpause.hpp"
#include "game/Vocabulary.hpp"

namespace content {
namespace {

using core::SceneObject;
using ui::Place;
namespace palette = visuals::palette;

// The pause panel: a window in the middle of the dimmed screen, its title at the top, resume above
// settings.
constexpr Place kPauseWindow{ui::kCentre, {0.0f, 0.0f}, {760.0f, 820.0f}};
constexpr Place kPauseTitle{ui::kTop, {0.0f, -130.0f}, {600.0f, 120.0f}};
constexpr Place kResumeButton{ui::kCentre, {0.0f, 20.0f}, {520.0f, 150.0f}};
constexpr Place kSettingsButton{ui::kCentre, {0.0f, -200.0f}, {520.0f, 150.0f}};
// The countdown's digit stands large a little above the middle, over the running scene.
constexpr Place kCountdownDigit{ui::kCentre, {0.0f, 160.0f}, {400.0f, 400.0f}};
constexpr float kTitleFont = 96.0f;
constexpr float kDigitFont = 320.0f;
// The countdown's animation: one second for each count, in real time.
constexpr float kCountSeconds = 1.0f;

inthepanelpause* livePause() { return inthepanelpause::instance(); }

// Each count shows its number for a second; the end of the second calls showdelaytext, which
// lowers the count (and after the last one gives the game its time back).
void addCountdownAnimation(SceneObject& display, Delaystart& countdown) {
    auto& animation = display.add<core::Timeline>();
    animation.realTime = true;
    animation.addEvent(0.0f, [&countdown] { countdown.Getvalue(); });
    for (int count = 1; count <= Delaystart::kCountFrom; ++count) {
        const float at = static_cast<float>(count) * kCountSeconds;
        animation.addEvent(at, [&countdown] { countdown.showdelaytext(); });
        if (count < Delaystart::kCountFrom) animation.addEvent(at, [&countdown] { countdown.Getvalue(); });
    }
}

void buildCountdown(core::Scene& scene, inthepanelpause& pause) {
    SceneObject& display = ui::panel(scene, "showtextwhait", nullptr, false);
    pause.showtextwhait = &display;
    core::Text& digit = ui::text(scene, "delaysecon", &display, kCountdownDigit, kDigitFont);
    pause.delaysecon = &digit.object();
    Delaystart& countdown = display.add<Delaystart>();
    countdown.delaysecon = &digit.object();
    core::AnimParams& controller = display.add<core::AnimParams>();
    controller.realTime = true;
    pause.amindelay = &controller;
    addCountdownAnimation(display, countdown);
}

void buildPausePanel(core::Scene& scene, inthepanelpause& pause) {
    // The dimmed screen takes every press, so nothing of the run behind it can be pressed.
    core::Image& dim = ui::backdrop(scene, "panelpause", nullptr, palette::screenDim, false);
    pause.panelpause = &dim.object();
    // The game is paused while the panel comes and goes: it rises and fades in real time.
    ui::popup(dim.object(), {PopupUI::Animation::SLIDEUP, core::Ease::OutCubic, core::LoopMode::None, true},
              &dim.object());
    SceneObject& window = ui::box(scene, names::Window, &dim.object(), kPauseWindow);
    ui::backdrop(scene, "pausewindowbg", &window, palette::panelNavy);
    ui::text(scene, "pausetitle", &window, kPauseTitle, kTitleFont, "PAUSED");
    ui::button(scene, names::btnresume, &window, kResumeButton, "RESUME", [] {
        if (inthepanelpause* panel = livePause()) panel->Resume();
    });
    // The settings panel over the pause, showing the sound as it stands.
    ui::button(scene, "btnsettingpause", &window, kSettingsButton, "SETTINGS", [] {
        if (inthepanelpause* panel = livePause()) panel->OnenMenuSetting();
        if (UImanager* flow = UImanager::instance()) flow->cliconthesetting();
    });
}

} // namespace

void registerPauseStatics() {
    inthepanelpause::registerStatics();
    Delaystart::registerStatics();
}

void buildPauseScreens(core::Scene& scene) {
    const UImanager& flow = flowui::controller(scene);
    inthepanelpause& pause = scene.create("inthepanelpause").add<inthepanelpause>();
    pause.panelshowitem = flow.panelshowitem;
    pause.panelmain = flow.panelmain;
    buildPausePanel(scene, pause);
    buildCountdown(scene, pause);
}

} // namespace content
