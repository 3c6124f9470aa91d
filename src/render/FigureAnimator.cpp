#include "render/FigureAnimator.hpp"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace render {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr core::Vec3 kPitchAxis{1.0f, 0.0f, 0.0f};
// A stride a little faster than once a second per leg reads as a sprint at the game's speeds.
constexpr float kStrideHz = 1.7f;
constexpr float kLegSwing = 0.75f; // radians either way
constexpr float kArmSwing = 0.6f;
constexpr float kRunLean = 0.12f;
// The roll tumbles forward once about the hips in this long, then stays crouched.
constexpr float kRollSeconds = 0.45f;
constexpr float kHipHeight = 0.82f;
// A crashed runner falls on its back in this long.
constexpr float kFallSeconds = 0.3f;

float radians(float degrees) { return degrees * kPi / 180.0f; }

core::Mat4 pitchAbout(float height, float angle) {
    const core::Vec3 pivot(0.0f, height, 0.0f);
    return glm::translate(core::Mat4(1.0f), pivot) * glm::rotate(core::Mat4(1.0f), angle, kPitchAxis) *
           glm::translate(core::Mat4(1.0f), -pivot);
}

} // namespace

float Posture::swing(core::Limb limb) const {
    switch (limb) {
    case core::Limb::LeftLeg: return legLeft;
    case core::Limb::RightLeg: return legRight;
    case core::Limb::LeftArm: return armLeft;
    case core::Limb::RightArm: return armRight;
    case core::Limb::None: break;
    }
    return 0.0f;
}

Posture poseFigure(core::FigurePose pose, float t) {
    Posture p;
    switch (pose) {
    case core::FigurePose::Idle: break;
    case core::FigurePose::Running: {
        const float s = std::sin(t * 2.0f * kPi * kStrideHz);
        p.legLeft = s * kLegSwing;
        p.legRight = -p.legLeft;
        p.armLeft = -s * kArmSwing;
        p.armRight = -p.armLeft;
        p.body = pitchAbout(0.0f, kRunLean);
        break;
    }
    case core::FigurePose::Jumping:
        // knees up, arms thrown up and out
        p.legLeft = radians(-50.0f);
        p.legRight = radians(-20.0f);
        p.armLeft = p.armRight = radians(-140.0f);
        break;
    case core::FigurePose::Rolling: {
        const float turn = std::fmin(t / kRollSeconds, 1.0f);
        p.body = pitchAbout(kHipHeight * 0.5f, 2.0f * kPi * turn) * glm::scale(core::Mat4(1.0f), {1.0f, 0.6f, 1.0f});
        p.legLeft = p.legRight = radians(-80.0f);
        p.armLeft = p.armRight = radians(-60.0f);
        break;
    }
    case core::FigurePose::Stumbling: {
        const float flail = std::sin(t * 2.0f * kPi * 3.0f);
        p.body = pitchAbout(0.0f, radians(-15.0f));
        p.armLeft = radians(-100.0f) + flail * 0.6f;
        p.armRight = radians(-100.0f) - flail * 0.6f;
        p.legLeft = radians(-20.0f);
        break;
    }
    case core::FigurePose::Crashed:
        p.body = pitchAbout(0.0f, radians(-80.0f) * std::fmin(t / kFallSeconds, 1.0f));
        p.armLeft = p.armRight = radians(-170.0f);
        break;
    case core::FigurePose::Caught:
        p.armLeft = radians(-170.0f);
        p.armRight = radians(-165.0f);
        break;
    case core::FigurePose::Catching:
        p.armLeft = p.armRight = radians(-95.0f);
        p.body = pitchAbout(0.0f, radians(20.0f));
        break;
    case core::FigurePose::Flying: {
        // arms held up to the glider or the jetpack's straps, legs trailing and swaying
        const float sway = std::sin(t * 2.0f * kPi * 0.8f) * 0.15f;
        p.armLeft = p.armRight = radians(-160.0f);
        p.legLeft = radians(15.0f) + sway;
        p.legRight = radians(25.0f) - sway;
        p.body = pitchAbout(kHipHeight, radians(15.0f));
        break;
    }
    case core::FigurePose::Boarding: {
        // a board rider's crouch, swaying a little on the deck
        const float sway = std::sin(t * 2.0f * kPi * 0.7f) * 0.05f;
        p.legLeft = radians(-25.0f);
        p.legRight = radians(20.0f);
        p.armLeft = radians(-40.0f) + sway;
        p.armRight = radians(-30.0f) - sway;
        p.body = pitchAbout(0.0f, radians(10.0f) + sway);
        break;
    }
    }
    return p;
}

core::Mat4 limbSwing(const core::Vec3& centre, const core::Vec3& size, float angle) {
    if (angle == 0.0f) return core::Mat4(1.0f);
    const core::Vec3 joint = centre + core::Vec3(0.0f, size.y * 0.5f, 0.0f);
    return glm::translate(core::Mat4(1.0f), joint) * glm::rotate(core::Mat4(1.0f), angle, kPitchAxis) *
           glm::translate(core::Mat4(1.0f), -joint);
}

} // namespace render
