#pragma once
// Poses a figure (a model whose parts carry limb roles) from its animation parameters' settled
// pose: a running stride, a tucked jump, a forward roll, a stumble, a fall when crashed, hands up
// when caught, arms reaching when catching, arms out in flight, knees bent on a board. Pure math,
// so the renderer and tests share it.

#include "core/anim/FigurePose.hpp"
#include "core/base/Math.hpp"
#include "core/scene/Primitive.hpp"

namespace render {

struct Posture {
    core::Mat4 body{1.0f}; // in the model's frame, applied to every part
    float legLeft = 0.0f;  // swing about the hip, radians; negative swings the foot forward (+z)
    float legRight = 0.0f;
    float armLeft = 0.0f; // about the shoulder; negative raises the hand forward
    float armRight = 0.0f;

    float swing(core::Limb limb) const;
};

Posture poseFigure(core::FigurePose pose, float poseTime);

// The matrix that swings a limb part (its primitive at `centre` with `size`) about its top end.
core::Mat4 limbSwing(const core::Vec3& centre, const core::Vec3& size, float angle);

} // namespace render
