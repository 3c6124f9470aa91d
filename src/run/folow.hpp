#pragma once
// A damped trailing follower: places the police officer behind the runner. The officer drives
// `distance` (how far behind) and `height1` (lateral offset).

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class folow : public core::Behaviour {
public:
    static float distance; // behind the target
    static float height1;  // lateral offset

    // Where the officer waits behind the runner while no stumble is being chased.
    static constexpr float kStartDistance = 20.0f;

    static void registerStatics();

    // Scene bindings.
    core::ObjectRef target;
    float height = 0.0f;
    float heightDamping = 2.0f;
    float heightDamping1 = 2.0f;

    void Start() override;
    void Update() override;
};
