#pragma once
// The moving train: the root of the moving-train obstacle is the train's anchor, and its child
// "tauchetdi" is the car. When the runner comes near at speed the car drives toward it, and it is
// put back on the anchor once it has gone far or the runner is well past, so that the pool can be
// laid again.

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class Shipmuving : public core::Behaviour {
public:
    // The car drives while the runner is between these distances behind and past the anchor ...
    static constexpr float kWindowBehind = 50.0f;
    static constexpr float kWindowPast = 80.0f;
    // ... and runs faster than this.
    static constexpr float kMinRunnerSpeed = 10.0f;
    static constexpr float kCarSpeed = 10.0f; // units per second of game time, toward the runner
    // A car this far from its anchor is put back on it.
    static constexpr float kMaxTravel = 45.0f;
    // Once the runner is this far past the anchor (up to the window's end), the car stands on it.
    static constexpr float kResetPast = 78.0f;

    core::ObjectRef con; // the car, the child "tauchetdi"

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void backOnAnchor() const;
};
