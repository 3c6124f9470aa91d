#pragma once

#include "core/base/Math.hpp"
// Where the game's portrait screen sits in the window: the largest rect of the reference frame's
// shape (9:16), centred, with bars on the other sides. Pixels, origin bottom-left as OpenGL has it.

namespace render {

struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

Viewport letterbox(int drawableWidth, int drawableHeight);

// Fills the viewport's colour with one colour: the cheapest way to cover every one of its pixels.
void clearViewport(const Viewport& viewport, const core::Colour& colour);

} // namespace render
