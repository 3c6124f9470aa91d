/*
 * Keeps an object's animation flags in a flat list, found by a linear name search, and turns them
 * into a pose number. Setters add a missing entry; reading, resetting and consuming leave the list
 * as long as it was. Between OnEnable and OnDisable the controller is registered with the
 * AnimParamsSystem, whose frame pass calls settle.
 */
#include "core/anim/AnimParams.hpp"

#include <algorithm>

#include "core/anim/AnimParamsSystem.hpp"
#include "core/scene/Scene.hpp"

namespace core {

AnimParams::Parameter* AnimParams::find(std::string_view name) {
    for (Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

const AnimParams::Parameter* AnimParams::find(std::string_view name) const {
    // The search writes nothing, so dropping const here only shares the loop; the result is const
    // again on return.
    return const_cast<AnimParams*>(this)->find(name);
}

// The `trigger` mark is fixed by whichever setter names the parameter first. The reference points
// into the vector, so use it before another parameter is added.
AnimParams::Parameter& AnimParams::findOrAdd(std::string_view name, bool trigger) {
    if (Parameter* p = find(name)) return *p;
    parameters_.push_back(Parameter{std::string(name), false, trigger});
    return parameters_.back();
}

bool AnimParams::getBool(std::string_view name) const {
    const Parameter* p = find(name);
    return p && p->value;
}

void AnimParams::setBool(std::string_view name, bool value) { findOrAdd(name, false).value = value; }

void AnimParams::setTrigger(std::string_view name) { findOrAdd(name, true).value = true; }

void AnimParams::resetTrigger(std::string_view name) {
    if (Parameter* p = find(name)) p->value = false;
}

bool AnimParams::consumeTrigger(std::string_view name) {
    Parameter* p = find(name);
    if (!p || !p->value) return false;
    p->value = false;
    return true;
}

nlohmann::json AnimParams::toJson() const {
    nlohmann::json out = nlohmann::json::object();
    for (const Parameter& p : parameters_)
        out[p.name] = p.value;
    return out;
}

int AnimParams::derivePose() const {
    for (const PoseRule& rule : poseRules_)
        if (getBool(rule.parameter)) return rule.pose;
    return kRestingPose;
}

void AnimParams::settle(float dt) {
    const int now = derivePose();
    // The frame that changes the pose starts at 0, not at dt: with dt 0.02 a new pose reads 0,
    // then 0.02, then 0.04.
    poseTime_ = now == pose_ ? poseTime_ + dt : 0.0f;
    pose_ = now;
}

void AnimParams::OnEnable() {
    if (auto* system = scene().system<AnimParamsSystem>()) system->add(*this);
}

void AnimParams::OnDisable() {
    if (auto* system = scene().system<AnimParamsSystem>()) system->remove(*this);
}

} // namespace core
