#pragma once
// The trailing rule the camera's look-at target and the police officer share: sideways and up the
// follower eases toward its offsets from the target (its height kept within a band, so a flight or
// a fall does not drag it away); along the track it keeps a fixed distance behind.

#include <algorithm>

#include "core/base/Math.hpp"

struct DampedTrail {
    // The follower's height stays in this band, whatever the target does.
    static constexpr float kMinHeight = -1.0f;
    static constexpr float kMaxHeight = 7.0f;

    float lateral = 0.0f;  // x offset from the target
    float vertical = 0.0f; // y offset from the target
    float behind = 0.0f;   // z distance behind the target
    float lateralRate = 2.0f;
    float verticalRate = 2.0f;

    core::Vec3 next(const core::Vec3& current, const core::Vec3& target, float dt) const {
        const float x = core::dampedApproach(current.x, target.x + lateral, lateralRate, dt);
        const float y = core::dampedApproach(current.y, target.y + vertical, verticalRate, dt);
        return {x, std::clamp(y, kMinHeight, kMaxHeight), target.z - behind};
    }
};
