/*
 * Runs one eased animation. Each advance() adds to the clock, waits out the delay, captures the
 * start value once, then writes a mix of start and target to the object. Rotations are kept as one
 * axis and angle measured from the start rotation, so easing them only scales the angle. The
 * object is looked up again on each step, and a tween whose object is gone reports that it is
 * over.
 */
#include "core/anim/Tween.hpp"

#include <algorithm>
#include <cmath>

#include "core/scene/SceneObject.hpp"

namespace core {
namespace {

const Vec3 kZ{0.0f, 0.0f, 1.0f};
// Below this the turn between two rotations has no usable axis (they are the same rotation).
constexpr float kNoTurn = 1e-6f;

} // namespace

// Negative durations and delays count as 0.
Tween::Tween(SceneObject& object, const Target& target, float duration, TweenOptions options)
    : object_(object.ref()), target_(target), duration_(std::max(duration, 0.0f)), options_(std::move(options)) {
    options_.delay = std::max(options_.delay, 0.0f);
}

bool Tween::drivesRotation() const {
    return target_.property == Property::RotateTo || target_.property == Property::RotateByZ;
}

// Both kinds of rotation write the same value, so they clash although their properties differ. For
// the rest the axis masks decide: an X move (0b001) and a Y move (0b010) share no bit and run side
// by side. World and local moves are not told apart.
bool Tween::overlaps(const Tween& other) const {
    if (object_ != other.object_) return false;
    if (drivesRotation() && other.drivesRotation()) return true;
    if (target_.property != other.target_.property || target_.faded != other.target_.faded) return false;
    return (target_.axes & other.target_.axes) != 0;
}

bool Tween::advance(float dt) {
    SceneObject* object = object_.get();
    if (!object) return true;
    elapsed_ += dt;
    if (elapsed_ < options_.delay) return false;
    if (!started_) {
        captureStart(*object);
        started_ = true;
    }
    // A loop of zero length ends like a plain tween, which also keeps progress() from dividing by
    // zero.
    const bool ends = options_.loop == LoopMode::None || duration_ <= 0.0f;
    if (ends && elapsed_ - options_.delay >= duration_) {
        apply(*object, 1.0f);
        return true;
    }
    apply(*object, applyEase(options_.ease, progress()));
    return false;
}

float Tween::progress() {
    float run = elapsed_ - options_.delay;
    if (options_.loop == LoopMode::None) return run / duration_;
    // Ping-pong with duration 2 and delay 1, at clock 8: run is 7, wrapped by the period 4 to 3,
    // and the clock becomes 4. Then p is 1.5, which folds back to 0.5, halfway home.
    const float period = options_.loop == LoopMode::PingPong ? 2.0f * duration_ : duration_;
    run = std::fmod(run, period);
    elapsed_ = options_.delay + run; // keeps the clock small however long the loop runs
    const float p = run / duration_;
    return p <= 1.0f ? p : 2.0f - p;
}

void Tween::captureStart(SceneObject& object) {
    switch (target_.property) {
    case Property::Position: from_ = options_.world ? object.position() : object.localPosition(); return;
    case Property::Scale: from_ = object.localScale(); return;
    case Property::Opacity: from_.x = target_.faded->opacity(); return;
    case Property::RotateTo:
    case Property::RotateByZ: break;
    }
    fromRotation_ = options_.world ? object.rotation() : object.localRotation();
    if (target_.property == Property::RotateByZ) {
        turnAxis_ = kZ;
        turnAngle_ = glm::radians(target_.to.x);
        // Multiplying on the right turns about the object's own z. The angle stays whole: for 720
        // degrees the end rotation equals the start, yet the blend still makes two turns.
        toRotation_ = glm::normalize(fromRotation_ * glm::angleAxis(turnAngle_, kZ));
        return;
    }
    toRotation_ = quatFromEulerDegrees(target_.to);
    // The turn in the start rotation's own frame, matching the order in which apply() multiplies.
    Quat turn = glm::conjugate(fromRotation_) * toRotation_;
    if (turn.w < 0.0f) turn = -turn; // the short way round
    const Vec3 axis(turn.x, turn.y, turn.z);
    const float sine = glm::length(axis);
    turnAxis_ = sine > kNoTurn ? axis / sine : kZ;
    // The vector part's length is the sine of half the angle and w its cosine, hence the doubling.
    turnAngle_ = 2.0f * std::atan2(sine, turn.w);
}

// Axes outside the mask keep their current value, so other tweens or code can drive them
// meanwhile. At exactly 1 the target itself is used, as the sum could miss it by rounding.
Vec3 Tween::blend(const Vec3& current, float eased) const {
    Vec3 v = current;
    for (int i = 0; i < 3; ++i)
        if (target_.axes & axisBit(static_cast<Axis>(i)))
            v[i] = eased == 1.0f ? target_.to[i] : from_[i] + (target_.to[i] - from_[i]) * eased;
    return v;
}

void Tween::apply(SceneObject& object, float eased) const {
    switch (target_.property) {
    case Property::Position:
        if (options_.world)
            object.setPosition(blend(object.position(), eased));
        else
            object.setLocalPosition(blend(object.localPosition(), eased));
        return;
    case Property::Scale: object.setLocalScale(blend(object.localScale(), eased)); return;
    case Property::Opacity:
        target_.faded->setOpacity(eased == 1.0f ? target_.to.x : from_.x + (target_.to.x - from_.x) * eased);
        return;
    case Property::RotateTo:
    case Property::RotateByZ: break;
    }
    const Quat q =
        eased == 1.0f ? toRotation_ : glm::normalize(fromRotation_ * glm::angleAxis(turnAngle_ * eased, turnAxis_));
    if (options_.world)
        object.setRotation(q);
    else
        object.setLocalRotation(q);
}

} // namespace core
