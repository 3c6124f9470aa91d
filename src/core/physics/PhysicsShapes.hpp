#pragma once
// Colliders in world space and the narrow phase: how far two of them are apart or how deep they
// overlap, and along which direction the smallest move separates them.
//
// Every shape is a convex core grown by a radius: a box is its own core (radius 0), a sphere is a
// point, a capsule a segment along its local y axis.

#include "core/base/Math.hpp"
#include "core/physics/Collider.hpp"

namespace core::physics {

struct Aabb {
    Vec3 min{0.0f};
    Vec3 max{0.0f};

    bool overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
               o.min.z <= max.z;
    }
    Aabb grown(float by) const { return {min - Vec3(by), max + Vec3(by)}; }
    Aabb moved(const Vec3& by) const { return {min + by, max + by}; }
    Aabb merged(const Aabb& o) const { return {glm::min(min, o.min), glm::max(max, o.max)}; }
};

struct WorldShape {
    ColliderShape kind = ColliderShape::Box;
    Vec3 centre{0.0f};
    glm::mat3 axes{1.0f}; // unit axes of the collider's frame (columns); a capsule's core runs along axes[1]
    Vec3 half{0.0f};      // box half extents; for a capsule half.y is the half length of its core segment
    float radius = 0.0f;  // sphere and capsule
    // The axes are exactly the world's: most of the track stands square to it, and two such boxes
    // need only the three world axes tested.
    bool aligned = true;

    // Half the smallest distance across the shape (its radius, or a box's smallest half extent): a
    // move no longer than this cannot carry it past anything it would touch.
    float halfThickness() const;
    Aabb bounds() const;
};

// The collider as it stands under its object's world matrix (rotation and scale included).
WorldShape worldShape(const Collider& collider, const Mat4& world);

// How a shape stands against another: `depth` > 0 is the overlap, < 0 the gap; moving `a` along
// `normal` (unit, from b towards a) by `depth` separates them.
struct Separation {
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float depth = 0.0f;
};

// True (and `out` filled) when the gap between the shapes is less than `margin`.
bool separation(const WorldShape& a, const WorldShape& b, float margin, Separation& out);

} // namespace core::physics
