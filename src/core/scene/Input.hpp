#pragma once
// The one pointer (mouse or first finger) and the few keys the game reads. Front ends, scripts and
// the autopilot all feed the same state at the start of a frame.

#include "core/base/Math.hpp"

namespace core {

enum class Key { Escape, Left, Right, Up, Down, Space, Count };

class Input {
public:
    // Pointer position in screen pixels, origin bottom-left.
    Vec2 pointerPosition() const { return position_; }
    bool pointerDown() const { return down_; } // went down this frame
    bool pointerUp() const { return up_; }     // came up this frame
    bool pointerHeld() const { return held_; }
    // Where the pointer went down this frame: the position, unless it moved on within the same
    // frame (a fast flick, a key's whole swipe), so a press and the move after it both count.
    Vec2 pointerPressPosition() const { return pressPosition_; }
    bool keyDown(Key k) const { return keysDown_[static_cast<int>(k)]; }

    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    void setScreenSize(int width, int height) {
        width_ = width;
        height_ = height;
    }

    // Feeding, between frames: the latest pointer sample and key presses.
    void setPointer(Vec2 position, bool held) {
        pendingPosition_ = position;
        if (held && !fedHeld_) {
            pendingPress_ = true;
            pendingPressPosition_ = position;
        }
        if (!held && fedHeld_) pendingRelease_ = true;
        fedHeld_ = held;
    }
    void pressKey(Key k) { pendingKeys_[static_cast<int>(k)] = true; }

    // Called by the loop at the start of a frame: this frame's edges from what was fed.
    void beginFrame() {
        position_ = pendingPosition_;
        down_ = pendingPress_;
        pressPosition_ = pendingPress_ ? pendingPressPosition_ : pendingPosition_;
        up_ = pendingRelease_;
        held_ = fedHeld_;
        pendingPress_ = pendingRelease_ = false;
        for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
            keysDown_[i] = pendingKeys_[i];
            pendingKeys_[i] = false;
        }
    }

private:
    Vec2 position_{0, 0}, pendingPosition_{0, 0};
    Vec2 pressPosition_{0, 0}, pendingPressPosition_{0, 0};
    bool down_ = false, up_ = false, held_ = false;
    bool fedHeld_ = false, pendingPress_ = false, pendingRelease_ = false;
    bool keysDown_[static_cast<int>(Key::Count)] = {};
    bool pendingKeys_[static_cast<int>(Key::Count)] = {};
    int width_ = 1080, height_ = 1920;
};

} // namespace core
