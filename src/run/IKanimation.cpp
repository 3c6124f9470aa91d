/*
 * Feeds the hand targets and their shared static weights into the animation controller on each IK
 * callback, so a weight changed elsewhere shows at the next one.
 */
#include "run/IKanimation.hpp"

#include "core/anim/AnimParams.hpp"
#include "core/scene/SceneObject.hpp"
#include "core/scene/Statics.hpp"
#include "run/Manageritem.hpp"

core::ObjectRef IKanimation::IKMAGNET;
float IKanimation::iklegth = 0.0f;
float IKanimation::iklegth1 = 0.0f;

IKanimation* IKanimation::instance() { return IKMAGNET.as<IKanimation>(); }

void IKanimation::registerStatics() {
    core::Statics::of("IKanimation").add("IKMAGNET", &IKMAGNET).add("iklegth", &iklegth).add("iklegth1", &iklegth1);
}

void IKanimation::Start() { IKMAGNET = &object(); }

void IKanimation::OnAnimatorIK() {
    if (!animationPlayer) return;
    animationPlayer->setIKPositionWeight(core::IKGoal::RightHand, iklegth);
    animationPlayer->setIKPositionWeight(core::IKGoal::LeftHand, iklegth1);
    // An unresolved target skips only the position; the weight above has already been applied.
    if (const core::SceneObject* right = positionRighHand.get())
        animationPlayer->setIKPosition(core::IKGoal::RightHand, right->position());
    if (const core::SceneObject* left = positionLeftHand.get())
        animationPlayer->setIKPosition(core::IKGoal::LeftHand, left->position());
}

void IKanimation::Deleteikbay() {
    iklegth1 = 0.0f;
    // With the magnet active, a right weight of 1 stays 1 while the left drops to 0.
    if (!Manageritem::hutcoin) iklegth = 0.0f;
}
