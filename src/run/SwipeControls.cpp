#include "run/SwipeControls.hpp"

#include <cmath>

#include "core/scene/Scene.hpp"
#include "run/Playermuving.hpp"

namespace {

// No swipe is taken in the first unit of a run nor while the run is this slow.
constexpr float kMinRunnerZ = 1.0f;
constexpr float kMinSpeed = 10.0f;
// The top eighth of the screen (the pause button, the HUD) is never tracked.
constexpr int kIgnoredTopFraction = 8;

} // namespace

void SwipeControls::Start() {
    fInitialX = fInitialY = fFinalX = fFinalY = 0.0f;
    inputX = inputY = slope = fDistance = 0.0f;
    iTouchStateFlag = 0;
    sSwipeDirection = SwipeDirection::Null;
}

void SwipeControls::Update() {
    const Playermuving* runner = Playermuving::instance();
    if (!runner || !Playermuving::isplay || runner->object().position().z <= kMinRunnerZ ||
        Playermuving::speedmuving <= kMinSpeed)
        return;
    const core::Input& in = scene().input();
    const float y = in.pointerPosition().y;
    const int h = in.screenHeight();
    if (!(y > 0.0f && y < static_cast<float>(h - h / kIgnoredTopFraction))) return;
    track();
    if (sSwipeDirection == SwipeDirection::Null) return;
    const SwipeDirection direction = sSwipeDirection;
    sSwipeDirection = SwipeDirection::Null;
    dispatch(direction);
}

void SwipeControls::track() {
    const core::Input& in = scene().input();
    const core::Vec2 p = in.pointerPosition();
    if (iTouchStateFlag == 0 && in.pointerDown()) {
        // where the touch began, even when it moved on within its first frame
        fInitialX = in.pointerPressPosition().x;
        fInitialY = in.pointerPressPosition().y;
        iTouchStateFlag = 1;
        sSwipeDirection = SwipeDirection::Null;
    }
    if (iTouchStateFlag != 1) return;
    fFinalX = p.x;
    fFinalY = p.y;
    sSwipeDirection = swipeDirection(in.screenWidth());
    // One touch yields at most one swipe; a new swipe needs a new press.
    if (sSwipeDirection != SwipeDirection::Null || in.pointerUp()) iTouchStateFlag = 0;
}

SwipeDirection SwipeControls::swipeDirection(int screenWidth) {
    inputX = fFinalX - fInitialX;
    inputY = fFinalY - fInitialY;
    slope = inputY / inputX; // infinite for a vertical swipe
    fDistance = std::sqrt(inputX * inputX + inputY * inputY);
    const float dx = inputX, dy = inputY;
    if (fDistance <= static_cast<float>(screenWidth) / fSensitivity) return SwipeDirection::Null;
    // Steeper than 45 degrees is vertical, flatter horizontal; exactly 45 degrees is nothing.
    if ((dx >= 0 && dy > 0 && slope > 1) || (dx <= 0 && dy > 0 && slope < -1)) return SwipeDirection::Jump;
    if (dx > 0 && ((dy >= 0 && slope >= 0 && slope < 1) || (dy <= 0 && slope > -1 && slope <= 0)))
        return SwipeDirection::Right;
    if (dx < 0 && ((dy >= 0 && slope > -1 && slope <= 0) || (dy <= 0 && slope >= 0 && slope < 1)))
        return SwipeDirection::Left;
    if ((dx >= 0 && dy < 0 && slope < -1) || (dx <= 0 && dy < 0 && slope > 1)) return SwipeDirection::Duck;
    return SwipeDirection::Null;
}

void SwipeControls::dispatch(SwipeDirection direction) const {
    Playermuving* runner = Playermuving::instance();
    switch (direction) {
    case SwipeDirection::Duck: runner->startRoutine(runner->Muvingdow()); break;
    case SwipeDirection::Jump: runner->Jump(); break;
    // A right swipe moves toward +x, which is the runner's Muvingleft; a left swipe the other way.
    case SwipeDirection::Right: runner->startRoutine(runner->Muvingleft()); break;
    case SwipeDirection::Left: runner->startRoutine(runner->Muvingright()); break;
    case SwipeDirection::Null: break;
    }
}
