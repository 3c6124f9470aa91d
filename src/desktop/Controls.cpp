/*
 * Turns SDL events into the pointer events and key presses that a frame of the game reads.
 * handle() sorts each event as it arrives: mouse and finger positions are mapped to the game's
 * screen and queued in pointer_, while keys and controller input become swipes, double taps or
 * entries in keys_; feed() later passes both queues to the Input. Positions are mapped on arrival,
 * so setGeometry() has to come before the events that rely on it. mouseHeld_ and fingerHeld_ keep
 * one device in charge of the pointer from press to release. Pausing skips the queues and reaches
 * the scene inside handle().
 */
#include "desktop/Controls.hpp"

#include <cmath>
#include <cstdlib>

#include "core/platform/Platform.hpp"
#include "core/scene/Scene.hpp"

namespace desktop {
namespace {

// A stick swipes when pushed past this share of its travel, and again once it came back under the
// lower share.
constexpr float kStickPush = 0.6f;
constexpr float kStickRest = 0.3f;
constexpr float kStickTravel = 32767.0f;

} // namespace

Controls::Controls() {
    // fingers are handled as fingers, not as a second mouse
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
}

void Controls::connectControllers() {
    // A second call does nothing. If the subsystem fails to start, the game goes on without
    // controllers, and the error is cleared so that it is not mistaken for a later one.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) SDL_ClearError();
}

Controls::~Controls() {
    // The controllers are closed while their subsystem still runs; quitting it first would leave
    // these pointers dangling.
    for (SDL_GameController* c : controllers_)
        SDL_GameControllerClose(c);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Controls::setGeometry(int pointWidth, int pointHeight, int drawableWidth, int drawableHeight,
                           const render::Viewport& viewport) {
    // At least 1 each, because fromWindowPoint() divides by the point sizes.
    pointWidth_ = std::max(pointWidth, 1);
    pointHeight_ = std::max(pointHeight, 1);
    drawableWidth_ = std::max(drawableWidth, 1);
    drawableHeight_ = std::max(drawableHeight, 1);
    viewport_ = viewport;
}

// Scales points to drawable pixels, then flips y, since SDL counts from the top and the game from
// the bottom. With 800 x 600 points, 1600 x 1200 pixels and a viewport at (400, 0), the point
// (300, 100) becomes pixel (600, 200) and then (200, 1000). Points outside the viewport are not
// clamped.
core::Vec2 Controls::fromWindowPoint(float x, float y) const {
    const float px = x * static_cast<float>(drawableWidth_) / static_cast<float>(pointWidth_);
    const float py = y * static_cast<float>(drawableHeight_) / static_cast<float>(pointHeight_);
    return {px - static_cast<float>(viewport_.x),
            static_cast<float>(drawableHeight_) - py - static_cast<float>(viewport_.y)};
}

core::Vec2 Controls::fromTouch(float x, float y) const {
    // SDL gives touches as shares of the window, so 0.5 on a window 800 points wide is point 400.
    return fromWindowPoint(x * static_cast<float>(pointWidth_), y * static_cast<float>(pointHeight_));
}

core::Vec2 Controls::screenSize() const {
    return {static_cast<float>(viewport_.width), static_cast<float>(viewport_.height)};
}

void Controls::swipe(Swipe direction) { pointer_.pushSwipe(direction, screenSize()); }

void Controls::doubleTap() { pointer_.pushDoubleTap(screenSize()); }

void Controls::key(SDL_Keycode key) {
    switch (key) {
    case SDLK_LEFT:
    case SDLK_a: swipe(Swipe::Left); break;
    case SDLK_RIGHT:
    case SDLK_d: swipe(Swipe::Right); break;
    case SDLK_UP:
    case SDLK_w: swipe(Swipe::Up); break;
    case SDLK_DOWN:
    case SDLK_s: swipe(Swipe::Down); break;
    case SDLK_SPACE: doubleTap(); break;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: keys_.push_back(core::Key::Escape); break;
    // Flipped rather than set: two presses before takeOverlayToggle() cancel out.
    case SDLK_F1: overlayToggle_ = !overlayToggle_; break;
    default: break;
    }
}

void Controls::controllerButton(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: swipe(Swipe::Left); break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: swipe(Swipe::Right); break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: swipe(Swipe::Up); break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: swipe(Swipe::Down); break;
    case SDL_CONTROLLER_BUTTON_A: doubleTap(); break;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_START: keys_.push_back(core::Key::Escape); break;
    default: break;
    }
}

void Controls::stick(Uint8 axis, Sint16 value) {
    if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    const bool across = axis == SDL_CONTROLLER_AXIS_LEFTX;
    // Each axis is armed on its own, so a diagonal push can swipe both ways. A value of 20000 is a
    // share of 0.61 and swipes once; easing back to 12000 (0.37) changes nothing, and only below
    // 0.3, say at 9000 (0.27), can the axis swipe again. Without the gap between the limits a
    // stick trembling near 0.6 would swipe repeatedly.
    bool& armed = stickArmed_[across ? 0 : 1];
    const float share = static_cast<float>(value) / kStickTravel;
    if (std::fabs(share) < kStickRest) armed = true;
    if (!armed || std::fabs(share) < kStickPush) return;
    armed = false;
    // the stick's y grows downwards
    if (across)
        swipe(share < 0 ? Swipe::Left : Swipe::Right);
    else
        swipe(share < 0 ? Swipe::Up : Swipe::Down);
}

// The window going out of sight is the application going to the background, as on a phone: the
// platform tells the scene once per change.
void Controls::applicationPause(core::Scene& scene, bool paused) {
    core::Platform& platform = core::Platform::instance();
    if (paused)
        platform.enterBackground(scene);
    else
        platform.enterForeground(scene);
}

void Controls::handle(const SDL_Event& e, core::Scene& scene) {
    switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_MOUSEBUTTONDOWN:
        // A press is dropped while a finger holds the pointer, so two presses cannot overlap.
        // Mouse events that SDL makes from touches are dropped here too, as the finger events
        // already carry them.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerHeld_) break;
        mouseHeld_ = true;
        pointer_.push({core::PointerEvent::Kind::Press,
                       fromWindowPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
        break;
    case SDL_MOUSEMOTION:
        // Movement counts only between a press and its release; hovering queues nothing.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) break;
        pointer_.push({core::PointerEvent::Kind::Move,
                       fromWindowPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
        break;
    case SDL_MOUSEBUTTONUP:
        // A release is queued only for a press that was taken, which keeps the two paired.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
        mouseHeld_ = false;
        pointer_.push({core::PointerEvent::Kind::Release,
                       fromWindowPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
        break;
    // the first finger down is the pointer until it lifts; other fingers are ignored
    case SDL_FINGERDOWN:
        if (fingerHeld_ || mouseHeld_) break;
        fingerHeld_ = true;
        finger_ = e.tfinger.fingerId;
        pointer_.push({core::PointerEvent::Kind::Press, fromTouch(e.tfinger.x, e.tfinger.y)});
        break;
    case SDL_FINGERMOTION:
        if (fingerHeld_ && e.tfinger.fingerId == finger_)
            pointer_.push({core::PointerEvent::Kind::Move, fromTouch(e.tfinger.x, e.tfinger.y)});
        break;
    case SDL_FINGERUP:
        // Only the finger that pressed may release; another one lifting leaves the pointer held.
        if (!fingerHeld_ || e.tfinger.fingerId != finger_) break;
        fingerHeld_ = false;
        pointer_.push({core::PointerEvent::Kind::Release, fromTouch(e.tfinger.x, e.tfinger.y)});
        break;
    case SDL_KEYDOWN:
        // The repeats of a held key are skipped, so one press makes one swipe.
        if (!e.key.repeat) key(e.key.keysym.sym);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // For this event `which` is a device index, as the open call expects. A controller that
        // cannot be opened is left out, so the list holds no nulls for the destructor to close.
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) controllers_.push_back(c);
        break;
    case SDL_CONTROLLERBUTTONDOWN: controllerButton(e.cbutton.button); break;
    case SDL_CONTROLLERAXISMOTION: stick(e.caxis.axis, e.caxis.value); break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: applicationPause(scene, true); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: applicationPause(scene, false); break;
        default: break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND: applicationPause(scene, true); break;
    case SDL_APP_DIDENTERFOREGROUND: applicationPause(scene, false); break;
    default: break;
    }
}

void Controls::feed(core::Input& input) {
    pointer_.feed(input);
    // All waiting keys go into this one frame, and clearing the list keeps them from being pressed
    // again in the next.
    for (const core::Key k : keys_)
        input.pressKey(k);
    keys_.clear();
}

bool Controls::takeOverlayToggle() {
    const bool toggled = overlayToggle_;
    overlayToggle_ = false;
    return toggled;
}

} // namespace desktop
