#pragma once
// A train of the intro scene: once switched on (when a run starts) it drives along its own forward
// axis. The one named "Shipmuvingright" backs up, the one named "Shipmuvingleft" drives forward;
// reaching x = 10 takes a train 100 back along x.

#include "core/scene/Behaviour.hpp"

class ShipMuvinginItro : public core::Behaviour {
public:
    static constexpr float kSpeed = 10.0f;
    static constexpr float kWrapX = 10.0f;
    static constexpr float kWrapBack = 100.0f;

    float speed = kSpeed; // along the object's own forward axis, units per second; may be negative

    void Start() override;
    void Update() override;
};
