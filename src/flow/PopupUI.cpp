/*
 * Plays a popup's show and hide as routines that place it, start tweens and fades, and then wait.
 * Enabling the object starts ShowuiPopup through playShow; `close` starts HidePopup, which ends in
 * finishClose. A slide moves the "Window" child, or the popup itself when there is none. Moves,
 * fades and timed waits are all given `realTime`, so a close waits on the same clock its animation
 * runs on.
 */
#include "flow/PopupUI.hpp"

#include "core/anim/TweenSystem.hpp"
#include "core/routine/RoutineScheduler.hpp"
#include "core/scene/Scene.hpp"
#include "core/ui/Widget.hpp"
#include "economy/MyNewJson.hpp"
#include "economy/managerdata.hpp"
#include "game/Vocabulary.hpp"

namespace {

// The rotation turns by `speedrotation` degrees in this time.
constexpr float kTurnSeconds = 1.0f;

void setLocalAxis(core::SceneObject& o, core::Axis axis, float value) {
    core::Vec3 p = o.localPosition();
    // The axis doubles as an index into the vector, so the other two coordinates keep their
    // values.
    p[static_cast<int>(axis)] = value;
    o.setLocalPosition(p);
}

} // namespace

void PopupUI::close(const core::ObjectRef& popup) {
    core::SceneObject* o = popup.get();
    if (!o) return;
    PopupUI* animated = o->get<PopupUI>();
    if (animated && o->activeInHierarchy() && animated->enabled())
        animated->startRoutine(animated->HidePopup());
    else
        o->setActive(false);
}

void PopupUI::reserveRoutines(const core::ObjectRef& popup, core::RoutineReserve& reserve) {
    core::SceneObject* o = popup.get();
    PopupUI* p = o ? o->get<PopupUI>() : nullptr;
    if (!p) return;
    // Both lambdas hold a plain pointer to the component, so they may be called only while it
    // exists.
    reserve.add(1, [p] { return p->ShowuiPopup(); });
    reserve.add(1, [p] { return p->HidePopup(); });
}

void PopupUI::OnEnable() { playShow(); }

// Kept apart from OnEnable so that a subclass can override that and still start the same
// animation.
void PopupUI::playShow() { startRoutine(ShowuiPopup()); }

core::SceneObject* PopupUI::window() const { return object().child(names::Window); }

core::TweenOptions PopupUI::moveOptions(core::Ease ease, core::LoopMode loop) const {
    core::TweenOptions options;
    options.ease = ease;
    options.loop = loop;
    options.realTime = realTime;
    return options;
}

// Null when `bg` is unset or carries no image; callers test for it, so a popup without a
// background still works.
core::Image* PopupUI::background() const {
    core::SceneObject* o = bg.get();
    return o ? o->get<core::Image>() : nullptr;
}

void PopupUI::fadeInBackground() {
    if (core::Image* image = background()) {
        // Cleared first, so the fade runs from 0 to 1 even though ShowuiPopup has just set the
        // opacity to 1.
        image->setOpacity(0.0f);
        image->crossFadeAlpha(1.0f, kSlideSeconds, realTime);
    }
}

void PopupUI::fadeOutBackground() {
    if (core::Image* image = background()) image->crossFadeAlpha(0.0f, kSlideSeconds, realTime);
}

core::Routine PopupUI::ShowuiPopup() {
    core::SceneObject* w = window();
    if (w) w->setActive(true);
    // A show that does not fade the background in finds it as an earlier close left it: faded out.
    if (core::Image* image = background()) image->setOpacity(1.0f);
    core::SceneObject& self = object();
    // What moves: the window, or the popup itself.
    core::SceneObject& moving = w ? *w : self;
    core::TweenSystem& tweens = core::TweenSystem::of(scene());
    switch (animate) {
    case Animation::SLIDEUP:
        if (w) fadeInBackground();
        // The start is set before the tween, which is given only its end: with the defaults y goes
        // from -820 to 0 in 0.3 s.
        setLocalAxis(moving, core::Axis::Y, moveX);
        tweens.moveAxis(moving, core::Axis::Y, 0.0f, kSlideSeconds, moveOptions(easeType, loopType));
        break;
    case Animation::SLIDEDOWN:
        if (w) fadeInBackground();
        // A window drops from `moveY` to 0, a popup without one from `mMove` to `moveto`; by
        // default both go from 820 to 0.
        setLocalAxis(moving, core::Axis::Y, w ? moveY : mMove);
        tweens.moveAxis(moving, core::Axis::Y, w ? 0.0f : moveto, kSlideSeconds, moveOptions(easeType, loopType));
        break;
    case Animation::SLIDELEFT: {
        // The scene may stand such popups still (the saved-data manager's `timescale`).
        const managerdata* data = managerdata::instance();
        // Leaves the popup where it is, with its background at full opacity from above.
        if (data && data->timescale) break;
        if (w) fadeInBackground();
        setLocalAxis(moving, core::Axis::X, moveY);
        tweens.moveAxis(moving, core::Axis::X, 0.0f, kSlideSeconds, moveOptions(core::Ease::OutExpo, loopType));
        break;
    }
    case Animation::TAPTOPLAY:
        if (w) {
            setLocalAxis(*w, core::Axis::X, mMove);
            tweens.rotateTo(*w, core::Vec3(0.0f, 0.0f, kWindowTilt), mtime, moveOptions(easeType, loopType));
        } else {
            // Both tweens take `mtime`, so the tilt and the growth finish together.
            tweens.rotateTo(self, core::Vec3(0.0f, 0.0f, kOwnTilt), mtime, moveOptions(easeType, loopType));
            tweens.scaleTo(self, core::Vec3(kOwnGrowth), mtime, moveOptions(easeType, loopType));
        }
        break;
    case Animation::FADEIN:
        // Needs no window, and returns after its own wait instead of the single frame the other
        // kinds share.
        fadeInBackground();
        co_await core::WaitSecondsOn{kSlideSeconds, realTime};
        co_return;
    case Animation::ROTATION:
        // Turns the popup even if it has a window: 50 degrees in one second by default.
        tweens.rotateByZ(self, speedrotation, kTurnSeconds, moveOptions(easeType, loopType));
        break;
    }
    // The tweens are not driven by this routine and may outlast it.
    co_await core::WaitNextFrame{};
}

core::Routine PopupUI::ShowPopup() {
    core::SceneObject* w = window();
    core::SceneObject& moving = w ? *w : object();
    const bool rise = animate == Animation::SLIDEUP;
    if (rise || animate == Animation::SLIDEDOWN) {
        if (w) fadeInBackground();
        // Unlike ShowuiPopup, a drop starts at `moveY` and ends at 0 with or without a window.
        setLocalAxis(moving, core::Axis::Y, rise ? moveX : moveY);
        core::TweenSystem::of(scene()).moveAxis(moving, core::Axis::Y, 0.0f, kSlideSeconds,
                                                moveOptions(core::Ease::OutExpo, core::LoopMode::None));
        co_await core::WaitNextFrame{};
        co_return;
    }
    fadeInBackground();
    co_await core::WaitSecondsOn{kSlideSeconds, realTime};
}

// Only the drop slides out, back to `moveY`; for the other kinds the window vanishes at once and
// just the background fades.
core::Routine PopupUI::HidePopup() {
    core::SceneObject* w = window();
    if (animate == Animation::SLIDEDOWN) {
        if (w) fadeOutBackground();
        core::TweenSystem::of(scene()).moveAxis(w ? *w : object(), core::Axis::Y, moveY, kSlideSeconds,
                                                moveOptions(core::Ease::InExpo, core::LoopMode::None));
    } else {
        if (w) w->setActive(false);
        fadeOutBackground();
    }
    // As long as the slide and the fade; a shorter wait would let finishClose cut them off.
    co_await core::WaitSecondsOn{kSlideSeconds, realTime};
    // Hiding the popup ends this routine once this step is over.
    finishClose();
}

void PopupUI::finishClose() {
    if (destroyOnClose) {
        scene().destroy(object());
        return;
    }
    // Hidden first: a popup that keeps the bar while it shows (the character selection) lets it go.
    object().setActive(false);
    if (MyNewJson* json = MyNewJson::instance()) json->CoinKeyBarVisible(false);
}
