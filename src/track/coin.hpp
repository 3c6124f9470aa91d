#pragma once
// A coin that looks after itself: its model spins (each coin starting at its own moment), and once
// a run is over and the runner has left the start it removes itself.

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class coin : public core::Behaviour {
public:
    // Degrees per second of game time about the model's own y axis.
    static constexpr float kSpinRate = 150.0f;
    // Past this runner z a coin left over from a finished run removes itself.
    static constexpr float kLeftTheStartZ = 10.0f;

    bool rotaychidcoi = false;        // the model is spinning
    core::ObjectRef rotaychidcoimian; // the model that spins

    void Start() override;
    void Update() override;
};
