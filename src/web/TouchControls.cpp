/*
 * Turns browser touch, mouse, keyboard and visibility events into the game's input. Static
 * handlers registered with Emscripten get the object back from the user data and call its public
 * methods, which convert positions with the stored geometry and queue pointer events and keys.
 * Once per frame feed() hands the queue on to the game. The held flag and the touch number are
 * shared by finger and mouse, so whichever is down first keeps the pointer until it lifts.
 * setGeometry() has to run before positions mean anything, and again whenever the canvas or
 * viewport changes.
 */
#include "web/TouchControls.hpp"

#include <cstring>

#include <emscripten/html5.h>

namespace web {
namespace {

TouchControls& self(void* data) { return *static_cast<TouchControls*>(data); }

// The first finger down is the pointer until it lifts; other fingers are ignored. Handled touches
// are kept from the browser (no scrolling, no zoom, no mouse events made up from them).
EM_BOOL touchStart(int, const EmscriptenTouchEvent* e, void* data) {
    TouchControls& c = self(data);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // press() sets the held flag, so when two fingers land in one event the first changed one
        // is taken and the second is skipped here.
        if (!t.isChanged || c.held()) continue;
        c.holdTouch(t.identifier);
        c.press(t.targetX, t.targetY);
    }
    return EM_TRUE;
}

// The finger that holds the pointer moved or lifted: the others are not the game's.
EM_BOOL heldTouchChanged(const EmscriptenTouchEvent* e, void* data, void (TouchControls::*act)(double, double)) {
    TouchControls& c = self(data);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // Browsers report unchanged fingers too, so both the change flag and the number must
        // match. A release clears the held flag, and the rest of the loop then does nothing.
        if (t.isChanged && c.held() && t.identifier == c.touchId()) (c.*act)(t.targetX, t.targetY);
    }
    return EM_TRUE;
}

EM_BOOL touchMove(int, const EmscriptenTouchEvent* e, void* data) {
    return heldTouchChanged(e, data, &TouchControls::move);
}

EM_BOOL touchEnd(int, const EmscriptenTouchEvent* e, void* data) {
    return heldTouchChanged(e, data, &TouchControls::release);
}

constexpr unsigned short kLeftButton = 0;

EM_BOOL mouseDown(int, const EmscriptenMouseEvent* e, void* data) {
    TouchControls& c = self(data);
    // A mouse press while a finger is down is refused, otherwise it would overwrite the finger's
    // number and that finger's lift would no longer be recognised.
    if (e->button != kLeftButton || c.held()) return EM_FALSE;
    c.holdTouch(-1);
    c.press(e->targetX, e->targetY);
    return EM_TRUE;
}

EM_BOOL mouseMove(int, const EmscriptenMouseEvent* e, void* data) {
    TouchControls& c = self(data);
    // Movement with no button down is dropped, so the queue holds drags and no hovering.
    if (c.held() && c.touchId() == -1) c.move(e->targetX, e->targetY);
    return EM_FALSE;
}

// A release outside the canvas (or the mouse leaving it held) lifts the pointer where it left.
EM_BOOL mouseUp(int, const EmscriptenMouseEvent* e, void* data) {
    TouchControls& c = self(data);
    if (e->button != kLeftButton || !c.held() || c.touchId() != -1) return EM_FALSE;
    c.release(e->targetX, e->targetY);
    return EM_TRUE;
}

EM_BOOL keyDown(int, const EmscriptenKeyboardEvent* e, void* data) {
    // Holding a key down acts once: its repeats are consumed before key() sees them.
    if (e->repeat) return EM_TRUE;
    return self(data).key(e->code) ? EM_TRUE : EM_FALSE;
}

EM_BOOL visibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    self(data).visibilityChanged(e->hidden != 0);
    return EM_FALSE;
}

} // namespace

TouchControls::TouchControls(const char* canvas, std::function<void(bool hidden)> visibilityHeard)
    : canvas_(canvas), visibility_(std::move(visibilityHeard)) {
    // Listening starts last, when the members that the handlers use are all set up.
    hear(true);
}

// The browser holds a bare pointer to this object, so the handlers must be gone before it is. The
// selector is used again here, which means the caller's string has to outlive the object.
TouchControls::~TouchControls() { hear(false); }

// Every handler given to the browser, or all taken back.
void TouchControls::hear(bool listening) {
    void* const me = listening ? this : nullptr;
    // Emscripten takes a null callback as the removal of the handler, so one list of calls serves
    // both directions and the two cannot drift apart.
    const auto pick = [listening](auto handler) { return listening ? handler : nullptr; };
    emscripten_set_touchstart_callback(canvas_, me, EM_TRUE, pick(touchStart));
    emscripten_set_touchmove_callback(canvas_, me, EM_TRUE, pick(touchMove));
    emscripten_set_touchend_callback(canvas_, me, EM_TRUE, pick(touchEnd));
    // A touch the system cancels ends like a lifted finger; without this the pointer would stay
    // held and later touches would be ignored.
    emscripten_set_touchcancel_callback(canvas_, me, EM_TRUE, pick(touchEnd));
    emscripten_set_mousedown_callback(canvas_, me, EM_TRUE, pick(mouseDown));
    emscripten_set_mousemove_callback(canvas_, me, EM_TRUE, pick(mouseMove));
    emscripten_set_mouseup_callback(canvas_, me, EM_TRUE, pick(mouseUp));
    emscripten_set_mouseleave_callback(canvas_, me, EM_TRUE, pick(mouseUp));
    // Keys are heard on the window because a canvas gets key events only while it has the focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, me, EM_TRUE, pick(keyDown));
    emscripten_set_visibilitychange_callback(me, EM_TRUE, pick(visibility));
}

void TouchControls::setGeometry(double pixelRatio, int drawableHeight, const render::Viewport& viewport) {
    pixelRatio_ = pixelRatio;
    drawableHeight_ = drawableHeight;
    viewport_ = viewport;
}

// CSS pixels from the canvas's top-left to the game's screen pixels, origin bottom-left.
core::Vec2 TouchControls::toScreen(double cssX, double cssY) const {
    // With a pixel ratio of 2, a drawable height of 1600 and a viewport at (100, 50), the CSS
    // point (150, 200) becomes (300, 400) in drawable pixels and (200, 1150) on the game's screen.
    // Points outside the viewport are not clamped.
    const double x = cssX * pixelRatio_, y = cssY * pixelRatio_;
    return {static_cast<float>(x - viewport_.x), static_cast<float>(drawableHeight_ - y - viewport_.y)};
}

core::Vec2 TouchControls::screenSize() const {
    return {static_cast<float>(viewport_.width), static_cast<float>(viewport_.height)};
}

void TouchControls::press(double cssX, double cssY) {
    held_ = true;
    pointer_.push({core::PointerEvent::Kind::Press, toScreen(cssX, cssY)});
}

void TouchControls::move(double cssX, double cssY) {
    pointer_.push({core::PointerEvent::Kind::Move, toScreen(cssX, cssY)});
}

void TouchControls::release(double cssX, double cssY) {
    held_ = false;
    pointer_.push({core::PointerEvent::Kind::Release, toScreen(cssX, cssY)});
}

// Codes name the key's place on the keyboard, not its letter, so WASD keeps its shape on other
// layouts. True means the key was used, and keyDown() then stops the browser's own action, such as
// scrolling on space; other keys stay with the browser.
bool TouchControls::key(const char* code) {
    using Swipe = core::PointerQueue::Swipe;
    const auto is = [code](const char* name) { return std::strcmp(code, name) == 0; };
    if (is("ArrowLeft") || is("KeyA")) {
        pointer_.pushSwipe(Swipe::Left, screenSize());
    } else if (is("ArrowRight") || is("KeyD")) {
        pointer_.pushSwipe(Swipe::Right, screenSize());
    } else if (is("ArrowUp") || is("KeyW")) {
        pointer_.pushSwipe(Swipe::Up, screenSize());
    } else if (is("ArrowDown") || is("KeyS")) {
        pointer_.pushSwipe(Swipe::Down, screenSize());
    } else if (is("Space")) {
        pointer_.pushDoubleTap(screenSize());
    } else if (is("Escape")) {
        keys_.push_back(core::Key::Escape);
    } else if (is("F1")) {
        overlayToggle_ = !overlayToggle_;
    } else {
        return false;
    }
    return true;
}

void TouchControls::feed(core::Input& input) {
    pointer_.feed(input);
    for (const core::Key k : keys_)
        input.pressKey(k);
    // Cleared so that a key press reaches one frame only.
    keys_.clear();
}

// Reading clears the flag, so the caller has to act on a true result straight away.
bool TouchControls::takeOverlayToggle() {
    const bool toggled = overlayToggle_;
    overlayToggle_ = false;
    return toggled;
}

} // namespace web
