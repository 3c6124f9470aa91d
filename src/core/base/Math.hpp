#pragma once
// Game-facing math: glm in single precision. x is lateral (+x the player's right), y up, z forward.

#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace core {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Colour = glm::vec4; // red, green, blue, alpha in 0..1

inline float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Counters and wallets saturate instead of wrapping: a huge amount never turns into a debt.
inline int saturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

// The damped approach the camera and its followers use:
// new = current + (wanted - current) * clamp01(rate * frame time).
inline float dampedApproach(float current, float wanted, float rate, float dt) {
    return current + (wanted - current) * clamp01(rate * dt);
}
inline Vec3 dampedApproach(const Vec3& current, const Vec3& wanted, float rate, float dt) {
    return current + (wanted - current) * clamp01(rate * dt);
}

// Rotation from Euler angles in degrees, applied z, then x, then y (yaw outermost).
Quat quatFromEulerDegrees(const Vec3& degrees);
// Euler angles in degrees (each in [0, 360)) of a rotation, the inverse of quatFromEulerDegrees.
Vec3 eulerDegreesFromQuat(const Quat& q);

} // namespace core
