#include "core/scene/PointerQueue.hpp"

#include "core/scene/Input.hpp"

namespace core {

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
