#pragma once
// The runner's own hands: the right one holds the magnet, both reach up during the short flight.

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

namespace core {
class AnimParams;
} // namespace core

class IKanimation : public core::Behaviour {
public:
    static core::ObjectRef IKMAGNET; // the object carrying this behaviour
    static float iklegth;            // right-hand reach weight
    static float iklegth1;           // left-hand reach weight

    static IKanimation* instance();
    static void registerStatics();

    // Scene bindings.
    core::AnimParams* animationPlayer = nullptr; // the runner model's controller
    core::ObjectRef positionRighHand;
    core::ObjectRef positionLeftHand;
    core::ObjectRef positionmangnetl; // the magnet holder's point

    void Start() override;
    void OnAnimatorIK() override;

    // Clears the hand weights a flight set; the right hand keeps the magnet while it is active.
    static void Deleteikbay();
};
