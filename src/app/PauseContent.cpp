#include "app/PauseContent.hpp"

#include <functional>
#include <string_view>

#include "core/anim/AnimParams.hpp"
#include "core/anim/Timeline.hpp"
#include "core/scene/Scene.hpp"
#include "core/ui/Widget.hpp"
#include "flow/Delaystart.hpp"
#include "flow/Soundmanager.hpp"
#include "flow/inthepanelpause.hpp"

namespace app {
namespace {

using core::SceneObject;
using core::Vec2;

// Where a widget sits: the point of its parent it hangs from, its offset from there and its size.
struct Place {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 offset{0.0f, 0.0f};
    Vec2 size{100.0f, 100.0f};
};
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1.0f};

// The dimmed screen behind the pause window, the window, and the buttons' labels.
constexpr core::Colour kScreenDim{0.0f, 0.0f, 0.05f, 0.6f};
constexpr core::Colour kWindowNavy{0.08f, 0.12f, 0.3f, 0.92f};
constexpr float kLabelFont = 48.0f;

template <class W>
W& placed(core::Scene& scene, std::string_view name, SceneObject* parent, const Place& at, bool active = true) {
    W& widget = scene.create(name, parent, core::Vec3(at.offset, 0.0f), active).add<W>();
    widget.anchorMin = widget.anchorMax = at.anchor;
    widget.size = at.size;
    return widget;
}

template <class W> W& covering(core::Scene& scene, std::string_view name, SceneObject* parent, bool active) {
    W& widget = scene.create(name, parent, core::Vec3(0.0f), active).add<W>();
    widget.anchorMin = Vec2(0.0f);
    widget.anchorMax = Vec2(1.0f);
    widget.size = Vec2(0.0f);
    return widget;
}

core::Text& text(core::Scene& scene, std::string_view name, SceneObject* parent, const Place& at, float fontSize,
                 std::string_view initial = {}) {
    core::Text& t = placed<core::Text>(scene, name, parent, at);
    t.fontSize = fontSize;
    t.text.assign(initial);
    return t;
}

void button(core::Scene& scene, std::string_view name, SceneObject* parent, const Place& at, std::string_view label,
            std::function<void()> onClick) {
    core::Button& b = placed<core::Button>(scene, name, parent, at);
    b.onClick(std::move(onClick));
    text(scene, "label", &b.object(), {kCentre, {}, at.size}, kLabelFont, label);
}

// The pause panel: a window in the middle of the dimmed screen, its title at the top.
constexpr Place kPauseWindow{kCentre, {0.0f, 0.0f}, {760.0f, 820.0f}};
constexpr Place kPauseTitle{kTop, {0.0f, -130.0f}, {600.0f, 120.0f}};
constexpr Place kResumeButton{kCentre, {0.0f, 20.0f}, {520.0f, 150.0f}};
// The countdown's digit stands large a little above the middle, over the running scene.
constexpr Place kCountdownDigit{kCentre, {0.0f, 160.0f}, {400.0f, 400.0f}};
constexpr float kTitleFont = 96.0f;
constexpr float kDigitFont = 320.0f;
// The countdown's animation: one second for each count, in real time.
constexpr float kCountSeconds = 1.0f;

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
    SceneObject& display = covering<core::Widget>(scene, "showtextwhait", nullptr, false).object();
    pause.showtextwhait = &display;
    core::Text& digit = text(scene, "delaysecon", &display, kCountdownDigit, kDigitFont);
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
    core::Image& dim = covering<core::Image>(scene, "panelpause", nullptr, false);
    dim.colour = kScreenDim;
    pause.panelpause = &dim.object();
    core::Image& window = placed<core::Image>(scene, "pausewindow", &dim.object(), kPauseWindow);
    window.colour = kWindowNavy;
    text(scene, "pausetitle", &window.object(), kPauseTitle, kTitleFont, "PAUSED");
    button(scene, "btnresume", &window.object(), kResumeButton, "RESUME", [] {
        Soundmanager::OpenSoundClic();
        if (inthepanelpause* panel = inthepanelpause::instance()) panel->Resume();
    });
}

} // namespace

void registerPauseStatics() {
    inthepanelpause::registerStatics();
    Delaystart::registerStatics();
}

void buildPauseScreens(core::Scene& scene) {
    inthepanelpause& pause = scene.create("inthepanelpause").add<inthepanelpause>();
    pause.panelshowitem = scene.findIncludingInactive("panelshowitem");
    pause.panelmain = scene.findIncludingInactive("panelmain");
    buildPausePanel(scene, pause);
    buildCountdown(scene, pause);
}

} // namespace app
