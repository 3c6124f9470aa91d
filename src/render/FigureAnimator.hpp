#pragma once
// Poses the figures (a model with an animation controller whose parts carry bone roles) from
// their controllers' settled poses: a running stride in step with how fast the figure moves, a
// tucked jump, a forward roll, a stumble, a fall when crashed, hands up when caught, arms reaching
// when catching, arms up in flight and knees bent on a board. A change of pose is blended over a
// few frames rather than snapped. The postures and the bones are pure math, so that tests can
// check them; the animator keeps each figure's stride and blend from frame to frame.

#include <array>
#include <vector>

#include "core/anim/FigurePose.hpp"
#include "core/base/Math.hpp"
#include "core/scene/Model.hpp"
#include "core/scene/ObjectRef.hpp"

namespace core {
class AnimParams;
}

namespace render {

inline constexpr std::size_t kBones = static_cast<std::size_t>(core::Limb::Count);

// A figure's posture: how it is raised, leant and turned, and each bone's turn about its joint
// (radians; negative swings a thigh or an arm forward, positive bends a knee back).
struct Posture {
    float lift = 0.0f;   // metres the whole figure is raised (negative: crouched)
    float lean = 0.0f;   // the body leant forward about the hips
    float tumble = 0.0f; // the whole figure turned forward (a roll, a fall) about this height
    float tumbleHeight = 0.5f;
    std::array<float, kBones> bend{};
    std::array<float, kBones> spread{}; // arms and legs turned out to the side

    float bendOf(core::Limb limb) const { return bend[static_cast<std::size_t>(limb)]; }
};

// The posture of `pose`, held for `poseTime` seconds, at `stride` (running cycles, one a left
// and a right step).
Posture poseFigure(core::FigurePose pose, float poseTime, float stride);
// From `from` to `to` by `t` (0..1).
Posture blend(const Posture& from, const Posture& to, float t);

// Where a figure's bones turn: each joint in the model's frame (the bone parts' places).
struct Joints {
    std::array<core::Vec3, kBones> at;
    Joints(); // a figure of the game's usual build
};

// The transform of each bone (the body for Limb::None) in the model's frame.
std::array<core::Mat4, kBones> bonesOf(const Posture& posture, const Joints& joints);

class FigureAnimator {
public:
    // Seconds a change of pose is blended over.
    static constexpr float kBlendSeconds = 0.15f;
    // Metres a runner covers in one stride cycle (a left and a right step).
    static constexpr float kStrideLength = 5.0f;

    // This frame's posture of the figure whose controller is `controller`, now at `position`,
    // `time` seconds into the scene, `dt` after the last frame.
    Posture pose(const core::AnimParams& controller, const core::Vec3& position, double time, float dt);
    // Forgets the figures whose objects are gone.
    void forgetGone();

private:
    struct Figure {
        const core::AnimParams* controller = nullptr;
        core::ObjectRef object;
        int pose = 0;
        Posture from;          // what the last change of pose blends from
        double changed = -1e9; // when it changed
        Posture last;
        float stride = 0.0f;
        core::Vec3 position{0.0f};
    };
    Figure& find(const core::AnimParams& controller);

    std::vector<Figure> figures_;
};

} // namespace render
