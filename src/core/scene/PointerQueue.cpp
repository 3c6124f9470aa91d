#include "core/scene/PointerQueue.hpp"

#include "core/scene/Input.hpp"

namespace core {
namespace {

// A key's swipe moves a quarter of the screen's width, well past the game's swipe threshold.
constexpr float kSwipeReach = 0.25f;

} // namespace

void PointerQueue::pushSwipe(Swipe direction, Vec2 screen) {
    const Vec2 step = direction == Swipe::Left    ? Vec2(-1, 0)
                      : direction == Swipe::Right ? Vec2(1, 0)
                      : direction == Swipe::Up    ? Vec2(0, 1)
                                                  : Vec2(0, -1);
    const Vec2 from = screen * 0.5f;
    const Vec2 to = from + step * (screen.x * kSwipeReach);
    push({PointerEvent::Kind::Press, from});
    push({PointerEvent::Kind::Move, to});
    push({PointerEvent::Kind::Release, to});
}

void PointerQueue::pushDoubleTap(Vec2 screen) {
    const Vec2 at = screen * 0.5f;
    for (int tap = 0; tap < 2; ++tap) {
        push({PointerEvent::Kind::Press, at});
        push({PointerEvent::Kind::Release, at});
    }
}

void PointerQueue::feed(Input& input) {
    bool edge = false; // a press or a release went in this frame
    while (!events_.empty()) {
        const PointerEvent e = events_.front();
        switch (e.kind) {
        case PointerEvent::Kind::Press:
            // one press per frame, and never after this frame's release: the game would read it
            // as the same touch
            if (edge) return;
            input.setPointer(e.position, true);
            held_ = true;
            edge = true;
            break;
        case PointerEvent::Kind::Move:
            // only a held pointer moves the game's pointer: a mouse hovering is not a finger
            if (held_) input.setPointer(e.position, true);
            break;
        case PointerEvent::Kind::Release:
            if (held_) input.setPointer(e.position, false);
            held_ = false;
            edge = true;
            break;
        }
        events_.pop_front();
    }
}

} // namespace core
