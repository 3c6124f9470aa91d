#pragma once
// The camera's look-at target: a damped follower of the runner, kept a fixed distance behind it.

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class TagetLockAT : public core::Behaviour {
public:
    static float distance; // behind the followed object

    static void registerStatics();

    // Scene bindings.
    core::ObjectRef TAGETPLAYER;
    float height = 0.0f;
    float height1 = 0.0f;
    float heightDamping = 2.0f;
    float heightDamping1 = 2.0f;

    void Update() override;
};
