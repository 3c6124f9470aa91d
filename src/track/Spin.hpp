#pragma once
// Turning a model about one of its own axes: how coins, power-ups, shop entries and props spin.

#include <cmath>

#include "core/base/Math.hpp"
#include "core/routine/Routine.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/SceneObject.hpp"

namespace spin {

inline constexpr core::Vec3 kOwnY{0.0f, 1.0f, 0.0f};
inline constexpr core::Vec3 kOwnZ{0.0f, 0.0f, 1.0f};

inline void turnAboutOwnAxis(core::SceneObject& model, const core::Vec3& axis, float degrees) {
    model.setLocalRotation(model.localRotation() * glm::angleAxis(glm::radians(degrees), axis));
}

// A wait drawn uniformly from [0, 1) s, so that coins laid together start spinning out of step.
inline float outOfStepDelay(core::Scene& scene) { return scene.random().range(0.0f, std::nextafter(1.0f, 0.0f)); }

// Sets `spinning` once `seconds` of game time have passed. Run it on the behaviour that owns the
// flag: the routine ends with that behaviour's object.
inline core::Routine startSpinningAfter(float seconds, bool& spinning) {
    co_await core::WaitSeconds{seconds};
    spinning = true;
}

} // namespace spin
