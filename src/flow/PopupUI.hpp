#pragma once
// The popups' base: how a popup comes onto the screen and leaves it. A popup is an object of the
// screens, usually with a child named "Window" (the part that moves) over a dimmed background
// (`bg`) that fades. Enabling the popup plays its show animation; closing it plays the hide
// animation and then hides (or destroys) it and lets the coin-and-key bar go.
//
// The six kinds:
//   SLIDEUP    the window rises from `moveX` below to its place (the background fades in)
//   SLIDEDOWN  the window drops from `moveY` above to its place; closing slides it back up
//   SLIDELEFT  the window comes in from `moveY` to the right, easing out fast then slow
//   TAPTOPLAY  a "tap me" nudge: the window tilts to 3 degrees; a popup without a window tilts to
//              30 degrees and grows to 1.3 (with a ping-pong loop: it keeps wobbling)
//   FADEIN     only the background fades in; the window is there at once
//   ROTATION   the popup turns by `speedrotation` degrees a second about its face (a glow)
// A popup shown while the game is paused animates in real time (`realTime`), or it would stand
// still at its first frame.
//
// Other screens open a popup by showing its object and close it with PopupUI::close, which plays
// the hide animation of a popup that has one and simply hides anything else.

#include "core/anim/Easing.hpp"
#include "core/anim/Tween.hpp"
#include "core/routine/Routine.hpp"
#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

namespace core {
class Image;
class RoutineReserve;
} // namespace core

class PopupUI : public core::Behaviour {
public:
    enum class Animation { SLIDEUP, SLIDEDOWN, SLIDELEFT, TAPTOPLAY, FADEIN, ROTATION };

    // Every move, fade and wait of a show or hide takes this long.
    static constexpr float kSlideSeconds = 0.3f;
    // The tilt of a window nudged to be tapped, and of a popup without one; its growth.
    static constexpr float kWindowTilt = 3.0f;
    static constexpr float kOwnTilt = 30.0f;
    static constexpr float kOwnGrowth = 1.3f;

    Animation animate = Animation::SLIDEUP;
    core::Ease easeType = core::Ease::Linear;
    core::LoopMode loopType = core::LoopMode::None;
    float mMove = 820.0f;        // start offset of a window nudged to be tapped; start y of a drop without one
    float mtime = 0.3f;          // the nudge's time
    float moveto = 0.0f;         // where a drop without a window ends
    float speedrotation = 50.0f; // degrees a second of the rotation
    core::ObjectRef bg;          // the dimmed background (an image) whose opacity fades
    bool destroyOnClose = false;
    float moveY = 820.0f;  // start offset of the drop and of the slide from the right; end of the drop's close
    float moveX = -820.0f; // start y of the rise
    bool realTime = false;

    // Closes the popup on `popup` with its hide animation; anything else, or a popup not on the
    // screen, is simply hidden.
    static void close(const core::ObjectRef& popup);

    // Room for one show and one hide of the popup on `popup`, set aside with `reserve` (a popup of
    // a run's end first shows late in a session, when nothing may take storage of its own).
    static void reserveRoutines(const core::ObjectRef& popup, core::RoutineReserve& reserve);

    // Showing the popup plays its show animation.
    void OnEnable() override;

    core::Routine ShowuiPopup();
    core::Routine HidePopup();
    // A plainer show: the rise and the drop always ease out fast then slow and never loop; the
    // background fades in only behind a window; every other kind only fades the background in.
    core::Routine ShowPopup();

protected:
    // The popup's "Window" child, if it has one.
    core::SceneObject* window() const;
    // Starts the show animation without the popup's own choice of whether to (SettingsPopUp).
    void playShow();

private:
    core::TweenOptions moveOptions(core::Ease ease, core::LoopMode loop) const;
    core::Image* background() const;
    void fadeInBackground();
    void fadeOutBackground();
    // The end of a hide: destroyed, or hidden with the coin-and-key bar.
    void finishClose();
};
