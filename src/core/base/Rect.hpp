#pragma once
// An axis-aligned rectangle: the corner with the smallest coordinates and the size. Widget rects
// on the screen are in pixels with the origin at the bottom-left, as the pointer is.

#include "core/base/Math.hpp"

namespace core {

struct Rect {
    Vec2 min{0.0f, 0.0f};
    Vec2 size{0.0f, 0.0f};
    Vec2 max() const { return min + size; }
    Vec2 centre() const { return min + size * 0.5f; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max().x && p.y <= max().y; }
};

} // namespace core
