/*
 * Fits the largest rectangle of the reference aspect ratio into the drawable area and centres it,
 * leaving bars on two opposite sides where the ratios differ.
 */
#include "desktop/Viewport.hpp"

#include <cmath>

#include "core/ui/Widget.hpp"

namespace desktop {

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
    // Integer halving puts an odd spare pixel on the far side: 1000 wide with a 563 view gives x =
    // 218 and leaves 219.
    v.x = (drawableWidth - v.width) / 2;
    v.y = (drawableHeight - v.height) / 2;
    return v;
}

} // namespace desktop
