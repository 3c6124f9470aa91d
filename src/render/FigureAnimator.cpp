#include "render/FigureAnimator.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "core/anim/AnimParams.hpp"
#include "core/scene/SceneObject.hpp"

namespace render {
namespace {

using core::Limb;
using core::Mat4;
using core::Vec3;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTurn = 2.0f * kPi;

std::size_t at(Limb limb) { return static_cast<std::size_t>(limb); }

float radians(float degrees) { return degrees * kPi / 180.0f; }

// A turn about `pivot`: `pitch` about x (forward and back), then `roll` about z (out to the side).
Mat4 about(const Vec3& pivot, float pitch, float roll = 0.0f) {
    Mat4 m = glm::translate(Mat4(1.0f), pivot);
    if (roll != 0.0f) m = glm::rotate(m, roll, Vec3(0.0f, 0.0f, 1.0f));
    if (pitch != 0.0f) m = glm::rotate(m, pitch, Vec3(1.0f, 0.0f, 0.0f));
    return glm::translate(m, -pivot);
}

// Both legs, both arms.
void legs(Posture& p, float leftThigh, float leftShin, float rightThigh, float rightShin) {
    p.bend[at(Limb::LeftThigh)] = leftThigh;
    p.bend[at(Limb::LeftShin)] = leftShin;
    p.bend[at(Limb::RightThigh)] = rightThigh;
    p.bend[at(Limb::RightShin)] = rightShin;
}
void arms(Posture& p, float leftUpper, float leftFore, float rightUpper, float rightFore, float spread = 0.0f) {
    p.bend[at(Limb::LeftUpperArm)] = leftUpper;
    p.bend[at(Limb::LeftForearm)] = leftFore;
    p.bend[at(Limb::RightUpperArm)] = rightUpper;
    p.bend[at(Limb::RightForearm)] = rightFore;
    p.spread[at(Limb::LeftUpperArm)] = p.spread[at(Limb::RightUpperArm)] = spread;
}

// The running stride: each thigh swings through the cycle half a cycle after the other, its knee
// folding as it swings through and straightening as the foot reaches forward; each arm swings
// against its leg with the elbow bent; the body bobs twice a cycle, once a step.
void run(Posture& p, float stride) {
    constexpr float kThigh = 0.75f, kKneeRest = 0.25f, kKneeFold = 1.35f, kArm = 0.65f;
    const auto leg = [&](float phase, Limb thigh, Limb shin) {
        const float a = phase * kTurn;
        p.bend[at(thigh)] = -kThigh * std::sin(a);
        // folded most as the foot swings up behind the body and comes through
        p.bend[at(shin)] = kKneeRest + kKneeFold * std::max(0.0f, std::cos(a - 0.6f));
    };
    leg(stride, Limb::LeftThigh, Limb::LeftShin);
    leg(stride + 0.5f, Limb::RightThigh, Limb::RightShin);
    const float s = std::sin(stride * kTurn);
    arms(p, kArm * s, radians(-80.0f), -kArm * s, radians(-80.0f), 0.12f);
    p.lean = radians(12.0f);
    p.lift = 0.05f * std::fabs(std::cos(stride * kTurn));
}

} // namespace

Joints::Joints() {
    at[static_cast<std::size_t>(Limb::None)] = at[static_cast<std::size_t>(Limb::Body)] = Vec3(0.0f, 0.82f, 0.0f);
    at[static_cast<std::size_t>(Limb::Head)] = Vec3(0.0f, 1.52f, 0.0f);
    at[static_cast<std::size_t>(Limb::LeftThigh)] = Vec3(-0.13f, 0.82f, 0.0f);
    at[static_cast<std::size_t>(Limb::LeftShin)] = Vec3(-0.13f, 0.44f, 0.0f);
    at[static_cast<std::size_t>(Limb::RightThigh)] = Vec3(0.13f, 0.82f, 0.0f);
    at[static_cast<std::size_t>(Limb::RightShin)] = Vec3(0.13f, 0.44f, 0.0f);
    at[static_cast<std::size_t>(Limb::LeftUpperArm)] = Vec3(-0.3f, 1.44f, 0.0f);
    at[static_cast<std::size_t>(Limb::LeftForearm)] = Vec3(-0.3f, 1.14f, 0.0f);
    at[static_cast<std::size_t>(Limb::RightUpperArm)] = Vec3(0.3f, 1.44f, 0.0f);
    at[static_cast<std::size_t>(Limb::RightForearm)] = Vec3(0.3f, 1.14f, 0.0f);
}

Posture poseFigure(core::FigurePose pose, float t, float stride) {
    // The roll tumbles forward once about the figure's middle in this long, then stays tucked.
    constexpr float kRollSeconds = 0.45f;
    // A crashed figure falls on its back in this long.
    constexpr float kFallSeconds = 0.3f;
    Posture p;
    switch (pose) {
    case core::FigurePose::Idle:
        // standing easy, breathing
        arms(p, radians(4.0f), radians(-12.0f), radians(4.0f), radians(-12.0f), 0.1f);
        p.bend[at(Limb::Head)] = 0.04f * std::sin(t * kTurn * 0.3f);
        break;
    case core::FigurePose::Running: run(p, stride); break;
    case core::FigurePose::Jumping:
        // knees tucked up, arms thrown up and out
        legs(p, radians(-70.0f), radians(100.0f), radians(-35.0f), radians(85.0f));
        arms(p, radians(-150.0f), radians(-20.0f), radians(-135.0f), radians(-25.0f), 0.35f);
        p.lean = radians(8.0f);
        break;
    case core::FigurePose::Rolling: {
        // curled into a ball, chest to knees and head tucked, turning over forward about the
        // ball's middle (at the hips) so that it stays on the ground
        legs(p, radians(-125.0f), radians(145.0f), radians(-120.0f), radians(140.0f));
        arms(p, radians(-40.0f), radians(-110.0f), radians(-40.0f), radians(-110.0f), 0.05f);
        p.bend[at(Limb::Head)] = radians(30.0f);
        p.lean = radians(80.0f);
        p.lift = -0.32f;
        p.tumbleHeight = 0.82f - 0.32f;
        p.tumble = kTurn * std::min(t / kRollSeconds, 1.0f);
        break;
    }
    case core::FigurePose::Stumbling: {
        const float flail = std::sin(t * kTurn * 3.0f);
        legs(p, radians(-25.0f), radians(35.0f), radians(10.0f), radians(20.0f));
        arms(p, radians(-110.0f) + flail * 0.6f, radians(-30.0f), radians(-110.0f) - flail * 0.6f, radians(-30.0f),
             0.6f);
        p.lean = radians(-14.0f);
        break;
    }
    case core::FigurePose::Crashed: {
        const float fall = std::min(t / kFallSeconds, 1.0f);
        legs(p, radians(-20.0f), radians(15.0f), radians(-10.0f), radians(25.0f));
        arms(p, radians(-165.0f), radians(-10.0f), radians(-160.0f), radians(-15.0f), 0.5f);
        p.tumble = radians(-80.0f) * fall;
        p.lift = -0.35f * fall;
        break;
    }
    case core::FigurePose::Caught:
        // hands up
        arms(p, radians(-165.0f), radians(-15.0f), radians(-160.0f), radians(-20.0f), 0.25f);
        p.lean = radians(-5.0f);
        break;
    case core::FigurePose::Catching:
        // lunging, both arms reaching forward
        legs(p, radians(-40.0f), radians(40.0f), radians(25.0f), radians(35.0f));
        arms(p, radians(-95.0f), radians(-10.0f), radians(-90.0f), radians(-10.0f), 0.1f);
        p.lean = radians(22.0f);
        break;
    case core::FigurePose::Flying: {
        // hands up to the glider or the jetpack's straps, legs trailing and swaying
        const float sway = std::sin(t * kTurn * 0.8f) * 0.15f;
        legs(p, radians(15.0f) + sway, radians(35.0f), radians(28.0f) - sway, radians(50.0f));
        arms(p, radians(-165.0f), radians(-10.0f), radians(-165.0f), radians(-10.0f), 0.12f);
        p.lean = radians(15.0f);
        break;
    }
    case core::FigurePose::Boarding: {
        // a board rider's crouch, arms out for balance, swaying a little on the deck
        const float sway = std::sin(t * kTurn * 0.7f) * 0.06f;
        legs(p, radians(-35.0f), radians(60.0f), radians(-20.0f), radians(50.0f));
        arms(p, radians(-35.0f) + sway, radians(-30.0f), radians(-25.0f) - sway, radians(-30.0f), 0.7f);
        p.lean = radians(12.0f) + sway;
        p.lift = -0.12f;
        break;
    }
    }
    return p;
}

Posture blend(const Posture& from, const Posture& to, float t) {
    const float k = t * t * (3.0f - 2.0f * t);
    const auto mix = [k](float a, float b) { return a + (b - a) * k; };
    Posture p;
    p.lift = mix(from.lift, to.lift);
    p.lean = mix(from.lean, to.lean);
    p.tumble = mix(from.tumble, to.tumble);
    p.tumbleHeight = mix(from.tumbleHeight, to.tumbleHeight);
    for (std::size_t i = 0; i < kBones; ++i) {
        p.bend[i] = mix(from.bend[i], to.bend[i]);
        p.spread[i] = mix(from.spread[i], to.spread[i]);
    }
    return p;
}

std::array<Mat4, kBones> bonesOf(const Posture& p, const Joints& j) {
    const Mat4 root = glm::translate(Mat4(1.0f), Vec3(0.0f, p.lift, 0.0f)) *
                      about(Vec3(0.0f, p.tumbleHeight - p.lift, 0.0f), p.tumble);
    const auto bone = [&](Limb limb, float side) {
        const std::size_t i = at(limb);
        return about(j.at[i], p.bend[i], side * p.spread[i]);
    };
    std::array<Mat4, kBones> b;
    const Mat4 body = root * about(j.at[at(Limb::Body)], p.lean);
    b[at(Limb::None)] = b[at(Limb::Body)] = body;
    b[at(Limb::Head)] = body * bone(Limb::Head, 0.0f);
    b[at(Limb::LeftThigh)] = root * bone(Limb::LeftThigh, -1.0f);
    b[at(Limb::LeftShin)] = b[at(Limb::LeftThigh)] * bone(Limb::LeftShin, -1.0f);
    b[at(Limb::RightThigh)] = root * bone(Limb::RightThigh, 1.0f);
    b[at(Limb::RightShin)] = b[at(Limb::RightThigh)] * bone(Limb::RightShin, 1.0f);
    b[at(Limb::LeftUpperArm)] = body * bone(Limb::LeftUpperArm, -1.0f);
    b[at(Limb::LeftForearm)] = b[at(Limb::LeftUpperArm)] * bone(Limb::LeftForearm, -1.0f);
    b[at(Limb::RightUpperArm)] = body * bone(Limb::RightUpperArm, 1.0f);
    b[at(Limb::RightForearm)] = b[at(Limb::RightUpperArm)] * bone(Limb::RightForearm, 1.0f);
    return b;
}

FigureAnimator::Figure& FigureAnimator::find(const core::AnimParams& controller) {
    const core::ObjectRef ref = controller.object().ref();
    for (Figure& f : figures_)
        if (f.controller == &controller && f.object == ref) return f;
    Figure f;
    f.controller = &controller;
    f.object = ref;
    f.pose = controller.pose();
    f.position = controller.object().position();
    return figures_.emplace_back(f);
}

Posture FigureAnimator::pose(const core::AnimParams& controller, const Vec3& position, double time, float dt) {
    // a place more than this far from the last in one frame is a placement, not a stride
    constexpr float kMostStep = 2.0f;
    Figure& f = find(controller);
    const auto pose = static_cast<core::FigurePose>(controller.pose());
    const float moved = glm::length(Vec3(position.x - f.position.x, 0.0f, position.z - f.position.z));
    if (dt > 0.0f && moved <= kMostStep) f.stride = std::fmod(f.stride + moved / kStrideLength, 1.0f);
    f.position = position;
    if (controller.pose() != f.pose) {
        f.from = f.last;
        f.changed = time;
        f.pose = controller.pose();
    }
    const Posture target = poseFigure(pose, controller.poseTime(), f.stride);
    const float t = static_cast<float>((time - f.changed) / kBlendSeconds);
    f.last = t >= 1.0f ? target : blend(f.from, target, std::max(t, 0.0f));
    return f.last;
}

void FigureAnimator::forgetGone() {
    std::erase_if(figures_, [](const Figure& f) { return !f.object.get(); });
}

} // namespace render
