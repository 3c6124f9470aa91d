#pragma once
// The autopilot's finger on the screen: one gesture at a time, fed to the scene's pointer a step
// per frame before the frame is ticked, as a player's finger would touch the glass. The game sees
// nothing but the pointer.
//
//   swipe       press at the screen centre; next frame release a quarter of the width away
//               (the swipe is recognised as soon as the finger has moved far enough)
//   tap         press, release at the same point (a button click)
//   double tap  tap, tap: the second press follows the first by two frames

#include <array>
#include <cstdint>
#include <initializer_list>

#include "core/base/Math.hpp"

namespace core {
class Input;
}

namespace bot {

enum class Swipe : std::uint8_t { Left, Right, Up, Down };

class Finger {
public:
    bool busy() const { return next_ < count_; }

    // Start a gesture; each returns false (and does nothing) while another is under way.
    bool swipe(Swipe direction, const core::Input& input);
    bool tap(core::Vec2 point);
    bool doubleTap(core::Vec2 point);

    // Feeds this frame's step of the gesture under way, if any.
    void feed(core::Input& input);

private:
    struct Step {
        core::Vec2 point{0.0f, 0.0f};
        bool held = false;
    };
    static constexpr std::size_t kMaxSteps = 4;

    bool begin(std::initializer_list<Step> steps);

    std::array<Step, kMaxSteps> steps_{};
    std::size_t count_ = 0;
    std::size_t next_ = 0;
};

// The middle of the screen, where swipes begin.
core::Vec2 screenCentre(const core::Input& input);

} // namespace bot
