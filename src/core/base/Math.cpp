/*
 * Converts between Euler degrees and quaternions; both directions rely on the same y, x, z product
 * order.
 */
#include "core/base/Math.hpp"

#include <cmath>

namespace core {
namespace {

float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // A tiny negative angle plus 360 rounds to exactly 360 in a float.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

} // namespace

Quat quatFromEulerDegrees(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 eulerDegreesFromQuat(const Quat& q) {
    // Inverse of qy * qx * qz: read the rotated axes from the matrix.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding could push the sine just past 1, where asin gives NaN.
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = ±90 y and z turn about one axis, so y takes both: (90, 30, 10) returns (90, 20,
        // 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

} // namespace core
