#pragma once
// A power-up on the track. Switched on by the culling zone as it comes near: its model spins, and
// once the run is no longer playing (a crash) the power-up removes itself.

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class Intheitem : public core::Behaviour {
public:
    // Degrees per second of game time about the model's own z axis.
    static constexpr float kSpinRate = 50.0f;

    core::ObjectRef con; // the model, the child "conitem"

    void Start() override;
    void Update() override;
};
