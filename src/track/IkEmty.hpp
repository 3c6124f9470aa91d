#pragma once
// The officer's hands: during a catch they reach for a point on the runner's current character.

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

namespace core {
class AnimParams;
} // namespace core

class IkEmty : public core::Behaviour {
public:
    static core::ObjectRef IKMAGNET; // the object carrying this behaviour
    static float iklegth;            // left-hand reach weight
    static float iklegth1;           // right-hand reach weight

    static IkEmty* instance();
    static void registerStatics();

    // Scene bindings.
    core::AnimParams* animationPlayer = nullptr; // the officer model's controller
    core::ObjectRef maintaget;                   // the point both hands reach for
    core::ObjectRef positionmangnetl;            // on "nvchinh"
    core::ObjectRef positionmangnetlgirl;        // on "nvgirl"
    core::ObjectRef positionmangnetlgau;         // on "nvgau"
    core::ObjectRef positionmangnetlsanta;       // on "santa"

    void Start() override;
    void OnAnimatorIK() override;

    // Chooses the hand target for the current character; other characters keep the previous one.
    void sEttaget();
};
