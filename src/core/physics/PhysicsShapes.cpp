#include "core/physics/PhysicsShapes.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace core::physics {
namespace {

// Lengths below this are treated as zero (degenerate scales, coincident points, parallel axes).
constexpr float kTiny = 1e-6f;
// Cross products of unit axes shorter than this come from (nearly) parallel axes and give no
// usable separating direction.
constexpr float kParallel = 1e-5f;

bool isRound(const WorldShape& s) { return s.kind != ColliderShape::Box; }

// The core segment of a sphere (a point) or capsule: from `start` along `delta`.
struct Segment {
    Vec3 start;
    Vec3 delta;
};

Segment coreSegment(const WorldShape& s) {
    const Vec3 halfAxis = s.axes[1] * s.half.y;
    return {s.centre - halfAxis, halfAxis * 2.0f};
}

Vec3 anyPerpendicular(const Vec3& v) {
    const float length = glm::length(v);
    if (length < kTiny) return Vec3(0.0f, 1.0f, 0.0f);
    const Vec3 other = std::fabs(v.x) < 0.9f * length ? Vec3(1.0f, 0.0f, 0.0f) : Vec3(0.0f, 1.0f, 0.0f);
    return glm::normalize(glm::cross(v, other));
}

// Closest points of two segments (Ericson, Real-Time Collision Detection 5.1.9).
void closestPoints(const Segment& p, const Segment& q, Vec3& onP, Vec3& onQ) {
    const Vec3 r = p.start - q.start;
    const float a = glm::dot(p.delta, p.delta);
    const float e = glm::dot(q.delta, q.delta);
    const float f = glm::dot(q.delta, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= kTiny && e <= kTiny) {
        // two points
    } else if (a <= kTiny) {
        t = clamp01(f / e);
    } else {
        const float c = glm::dot(p.delta, r);
        if (e <= kTiny) {
            s = clamp01(-c / a);
        } else {
            const float b = glm::dot(p.delta, q.delta);
            const float denom = a * e - b * b;
            s = denom > kTiny ? clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = clamp01((b - c) / a);
            }
        }
    }
    onP = p.start + p.delta * s;
    onQ = q.start + q.delta * t;
}

void roundVsRound(const WorldShape& a, const WorldShape& b, Separation& out) {
    const Segment sa = coreSegment(a);
    const Segment sb = coreSegment(b);
    Vec3 onA, onB;
    closestPoints(sa, sb, onA, onB);
    const Vec3 gap = onA - onB;
    const float distance = glm::length(gap);
    if (distance > kTiny) {
        out.normal = gap / distance;
    } else {
        const Vec3 across = glm::cross(sa.delta, sb.delta);
        out.normal = glm::length(across) > kParallel ? glm::normalize(across) : anyPerpendicular(sa.delta);
    }
    out.depth = a.radius + b.radius - distance;
}

float boxDistanceSq(const Vec3& p, const Vec3& half) {
    const Vec3 outside = glm::max(glm::abs(p) - half, Vec3(0.0f));
    return glm::dot(outside, outside);
}

// The parameter of the segment point nearest an axis-aligned box centred at the origin. The squared
// distance is a convex piecewise quadratic whose pieces change where the segment crosses a face
// plane; each piece is minimised exactly.
float nearestToBox(const Segment& s, const Vec3& half) {
    float cuts[8];
    int count = 0;
    cuts[count++] = 0.0f;
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(s.delta[k]) <= kTiny) continue;
        for (const float plane : {-half[k], half[k]}) {
            const float t = (plane - s.start[k]) / s.delta[k];
            if (t > 0.0f && t < 1.0f) cuts[count++] = t;
        }
    }
    cuts[count++] = 1.0f;
    for (int i = 1; i < count; ++i) // at most eight values
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j)
            std::swap(cuts[j], cuts[j - 1]);

    float bestT = 0.0f;
    float best = boxDistanceSq(s.start, half);
    for (int i = 0; i + 1 < count; ++i) {
        const float from = cuts[i];
        const float to = cuts[i + 1];
        const Vec3 mid = s.start + s.delta * (0.5f * (from + to));
        float num = 0.0f;
        float den = 0.0f;
        for (int k = 0; k < 3; ++k) {
            if (std::fabs(mid[k]) <= half[k]) continue;
            const float face = mid[k] > 0.0f ? half[k] : -half[k];
            num += s.delta[k] * (s.start[k] - face);
            den += s.delta[k] * s.delta[k];
        }
        const float t = den > 0.0f ? std::clamp(-num / den, from, to) : from;
        const float d = boxDistanceSq(s.start + s.delta * t, half);
        if (d < best) {
            best = d;
            bestT = t;
        }
    }
    return bestT;
}

// The core segment reaches into the box: the smallest separating move among the box's face
// normals and the segment crossed with each box axis (the faces of their Minkowski difference).
void deepRoundVsBox(const Segment& s, const Vec3& half, float radius, Vec3& normal, float& depth) {
    const Vec3 mid = s.start + s.delta * 0.5f;
    const Vec3 halfDelta = s.delta * 0.5f;
    depth = std::numeric_limits<float>::max();
    const auto test = [&](const Vec3& axis) {
        const float reach = glm::dot(half, glm::abs(axis)) + std::fabs(glm::dot(halfDelta, axis)) + radius;
        const float along = glm::dot(mid, axis);
        const float overlap = reach - std::fabs(along);
        if (overlap < depth) {
            depth = overlap;
            normal = along >= 0.0f ? axis : -axis;
        }
    };
    const glm::mat3 boxAxes(1.0f);
    for (int k = 0; k < 3; ++k)
        test(boxAxes[k]);
    for (int k = 0; k < 3; ++k) {
        const Vec3 across = glm::cross(s.delta, boxAxes[k]);
        const float length = glm::length(across);
        if (length > kParallel) test(across / length);
    }
}

void roundVsBox(const WorldShape& round, const WorldShape& box, Separation& out) {
    const glm::mat3 toBox = glm::transpose(box.axes);
    const Segment world = coreSegment(round);
    const Segment local{toBox * (world.start - box.centre), toBox * world.delta};
    // A sphere's core is a point (so is a capsule no taller than it is wide): its own nearest point.
    const float along = round.half.y > 0.0f ? nearestToBox(local, box.half) : 0.0f;
    const Vec3 nearest = local.start + local.delta * along;
    const Vec3 gap = nearest - glm::clamp(nearest, -box.half, box.half);
    const float distance = glm::length(gap);
    Vec3 normal;
    if (distance > kTiny) {
        normal = gap / distance;
        out.depth = round.radius - distance;
    } else {
        deepRoundVsBox(local, box.half, round.radius, normal, out.depth);
    }
    out.normal = box.axes * normal;
}

float projectedReach(const WorldShape& box, const Vec3& axis) {
    return box.half.x * std::fabs(glm::dot(box.axes[0], axis)) + box.half.y * std::fabs(glm::dot(box.axes[1], axis)) +
           box.half.z * std::fabs(glm::dot(box.axes[2], axis));
}

// Two boxes square to the world: the general test below on the world axes, whose edge products are
// those axes again (or nothing), so they never separate more nor overlap less than the faces.
bool alignedBoxVsBox(const WorldShape& a, const WorldShape& b, float margin, Separation& out) {
    const Vec3 between = a.centre - b.centre;
    const glm::mat3 worldAxes(1.0f);
    out.depth = std::numeric_limits<float>::max();
    for (int k = 0; k < 3; ++k) {
        const float overlap = a.half[k] + b.half[k] - std::fabs(between[k]);
        if (overlap <= -margin) return false;
        if (overlap < out.depth) {
            out.depth = overlap;
            out.normal = between[k] >= 0.0f ? worldAxes[k] : -worldAxes[k];
        }
    }
    return true;
}

// Separating axes of two oriented boxes: 3 + 3 face normals and 9 edge cross products.
bool boxVsBox(const WorldShape& a, const WorldShape& b, float margin, Separation& out) {
    if (a.aligned && b.aligned) return alignedBoxVsBox(a, b, margin, out);
    const Vec3 between = a.centre - b.centre;
    out.depth = std::numeric_limits<float>::max();
    const auto test = [&](const Vec3& direction) {
        const float length = glm::length(direction);
        if (length < kParallel) return true;
        const Vec3 axis = direction / length;
        const float along = glm::dot(between, axis);
        const float overlap = projectedReach(a, axis) + projectedReach(b, axis) - std::fabs(along);
        if (overlap <= -margin) return false;
        if (overlap < out.depth) {
            out.depth = overlap;
            out.normal = along >= 0.0f ? axis : -axis;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(a.axes[i]) || !test(b.axes[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!test(glm::cross(a.axes[i], b.axes[j]))) return false;
    return true;
}

} // namespace

float WorldShape::halfThickness() const {
    return kind == ColliderShape::Box ? std::min({half.x, half.y, half.z}) : radius;
}

Aabb WorldShape::bounds() const {
    Vec3 extent(0.0f);
    if (kind == ColliderShape::Box) {
        for (int k = 0; k < 3; ++k)
            extent[k] =
                std::fabs(axes[0][k]) * half.x + std::fabs(axes[1][k]) * half.y + std::fabs(axes[2][k]) * half.z;
    } else {
        extent = glm::abs(axes[1]) * half.y + Vec3(radius);
    }
    return {centre - extent, centre + extent};
}

WorldShape worldShape(const Collider& collider, const Mat4& world) {
    WorldShape s;
    s.kind = collider.shape();
    s.centre = Vec3(world * Vec4(collider.centre(), 1.0f));
    Vec3 scale(1.0f);
    for (int i = 0; i < 3; ++i) {
        const Vec3 column(world[i]);
        scale[i] = glm::length(column);
        s.axes[i] = scale[i] > kTiny ? column / scale[i] : glm::mat3(1.0f)[i];
    }
    s.aligned = s.axes == glm::mat3(1.0f);
    switch (s.kind) {
    case ColliderShape::Box: s.half = glm::abs(collider.size()) * 0.5f * scale; break;
    case ColliderShape::Sphere: s.radius = std::fabs(collider.radius()) * std::max({scale.x, scale.y, scale.z}); break;
    case ColliderShape::Capsule:
        // The radius follows the wider of the two cross-section scales; the height the axis scale.
        s.radius = std::fabs(collider.radius()) * std::max(scale.x, scale.z);
        s.half.y = std::max(0.0f, 0.5f * std::fabs(collider.height()) * scale.y - s.radius);
        break;
    }
    return s;
}

bool separation(const WorldShape& a, const WorldShape& b, float margin, Separation& out) {
    if (isRound(a) && isRound(b)) {
        roundVsRound(a, b, out);
    } else if (isRound(a)) {
        roundVsBox(a, b, out);
    } else if (isRound(b)) {
        roundVsBox(b, a, out);
        out.normal = -out.normal;
    } else if (!boxVsBox(a, b, margin, out)) {
        return false;
    }
    return out.depth > -margin;
}

} // namespace core::physics
