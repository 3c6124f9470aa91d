/*
 * Fits the reference frame's shape into the window and clears only that part of it.
 */
#include "render/Viewport.hpp"

#include <cmath>

#include "core/ui/Widget.hpp"
#include "render/GlFunctions.hpp"

namespace render {

// A window of 1280 x 720 is wider than 9:16, so the height rules: width 405, x = 875 / 2 = 437. An
// empty window gives an empty viewport.
Viewport letterbox(int drawableWidth, int drawableHeight) {
    if (drawableWidth <= 0 || drawableHeight <= 0) return {};
    const float aspect = core::kReferenceWidth / core::kReferenceHeight;
    Viewport v;
    if (static_cast<float>(drawableWidth) > static_cast<float>(drawableHeight) * aspect) {
        v.height = drawableHeight;
        v.width = static_cast<int>(std::lround(static_cast<float>(drawableHeight) * aspect));
    } else {
        v.width = drawableWidth;
        v.height = static_cast<int>(std::lround(static_cast<float>(drawableWidth) / aspect));
    }
    v.x = (drawableWidth - v.width) / 2;
    v.y = (drawableHeight - v.height) / 2;
    return v;
}

// glClear ignores the GL viewport, so the scissor test is what keeps the bars untouched.
void clearViewport(const Viewport& viewport, const core::Colour& colour) {
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(viewport.x, viewport.y, viewport.width, viewport.height);
    gl::ClearColor(colour.r, colour.g, colour.b, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    gl::Disable(GL_SCISSOR_TEST);
}

} // namespace render
