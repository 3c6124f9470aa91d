/*
 * Makes both hands of an animated model reach for one scene object, picked by the current
 * character's name. The pick happens at start and again when sEttaget is called, while each IK
 * pass reads the target's position afresh, so the hands follow it as it moves. The weights are
 * statics, shared with whatever else raises or lowers the reach.
 */
#include "track/IkEmty.hpp"

#include <string>

#include "core/anim/AnimParams.hpp"
#include "core/scene/SceneObject.hpp"
#include "core/scene/Statics.hpp"
#include "economy/managerdata.hpp"
#include "game/Vocabulary.hpp"

core::ObjectRef IkEmty::IKMAGNET;
float IkEmty::iklegth = 0.0f;
float IkEmty::iklegth1 = 0.0f;

IkEmty* IkEmty::instance() { return IKMAGNET.as<IkEmty>(); }

void IkEmty::registerStatics() {
    core::Statics::of("IkEmty").add("IKMAGNET", &IKMAGNET).add("iklegth", &iklegth).add("iklegth1", &iklegth1);
}

void IkEmty::Start() {
    IKMAGNET = &object();
    sEttaget();
}

void IkEmty::sEttaget() {
    const managerdata* data = managerdata::instance();
    if (!data) return;
    const std::string character = data->Getnowcharacter();
    if (character == names::nvchinh)
        maintaget = positionmangnetl;
    else if (character == names::nvgirl)
        maintaget = positionmangnetlgirl;
    else if (character == names::nvgau)
        maintaget = positionmangnetlgau;
    else if (character == names::santa)
        maintaget = positionmangnetlsanta;
}

void IkEmty::OnAnimatorIK() {
    if (!animationPlayer) return;
    // Weights go in before the target check, so they take effect even without a target.
    animationPlayer->setIKPositionWeight(core::IKGoal::LeftHand, iklegth);
    animationPlayer->setIKPositionWeight(core::IKGoal::RightHand, iklegth1);
    const core::SceneObject* reach = maintaget.get();
    if (!reach) return;
    animationPlayer->setIKPosition(core::IKGoal::LeftHand, reach->position());
    animationPlayer->setIKPosition(core::IKGoal::RightHand, reach->position());
}
