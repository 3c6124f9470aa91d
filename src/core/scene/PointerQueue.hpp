#pragma once
// The pointer's events between two frames, kept in order and handed to the game's input so that
// nothing is lost: a press, its moves and its release inside one frame all count (the input keeps
// where the press was), and a second press in the same frame waits for the next frame, where it
// is a press of its own.

#include <cstddef>
#include <deque>

#include "core/base/Math.hpp"

namespace core {

class Input;

struct PointerEvent {
    enum class Kind { Press, Move, Release };
    Kind kind;
    Vec2 position; // screen pixels, origin bottom-left
};

class PointerQueue {
public:
    enum class Swipe { Left, Right, Up, Down };

    void push(const PointerEvent& event) { events_.push_back(event); }
    // The pointer path of one swipe as a key makes it (a press at the screen's centre that moves a
    // quarter of its width), and of a double tap at the centre, on a screen of `screen` pixels.
    void pushSwipe(Swipe direction, Vec2 screen);
    void pushDoubleTap(Vec2 screen);
    // Feeds this frame's share of the events to the input (before the frame begins).
    void feed(Input& input);
    bool held() const { return held_; }
    std::size_t pending() const { return events_.size(); }

private:
    std::deque<PointerEvent> events_;
    bool held_ = false; // as fed to the input so far
};

} // namespace core
