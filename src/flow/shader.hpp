#pragma once
// The runner's blob shadow: during a run it lies on the ground under the runner, and on the roofs
// of the trains (3 up) while the runner is up above them.

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class shader : public core::Behaviour {
public:
    // Above this height the runner is over the trains.
    static constexpr float kOverTheTrains = 4.0f;
    static constexpr float kRoofY = 3.0f;
    static constexpr float kGroundY = 0.1f;

    core::ObjectRef playertaget; // whose x and z the shadow follows

    void Update() override;
};
