#pragma once
// A laid coin near the runner. Switched on by the culling zone as the coin comes near: its model
// spins, the last coin of a flight trail ends the flight once the runner has passed it, and while
// the magnet is on, coins around the runner fly to it (the runner's own trigger picks them up).

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class Chekdestroi : public core::Behaviour {
public:
    // Degrees per second of game time about the model's own y axis.
    static constexpr float kSpinRate = 150.0f;
    // The magnet reaches coins at most this far ahead of the runner ...
    static constexpr float kMagnetReachAhead = 7.0f;
    // ... and closer to it than this.
    static constexpr float kMagnetRadius = 9.0f;
    // The pull's speed, and its growth per frame while the jetpack is on.
    static constexpr float kPullSpeed = 10.0f;
    static constexpr float kJetpackPullGrowth = 1.3f;

    float speed = kPullSpeed;  // magnet pull speed, units per second (twice that along z)
    core::ObjectRef coin;      // the model, the child "Coincon"
    bool rotaychidcoi = false; // the model is spinning

    void Start() override;
    void Update() override;

    // One frame of the magnet's pull toward the runner at `target`.
    void muvingcointoplayer(const core::Vec3& target);

private:
    // The last coin of a flight trail once the runner is past it: ends the flight and goes.
    bool endsFlightPassed(float runnerZ);
    bool inMagnetReach(const core::Vec3& target) const;
};
