#pragma once
// A growing ball of light: it swells by `speed` a second each way, turns 5 degrees a frame about
// each axis, and is gone a second after it appears.

#include "core/scene/Behaviour.hpp"

class BollEffcts : public core::Behaviour {
public:
    static constexpr float kLife = 1.0f;
    static constexpr float kTurnPerFrame = 5.0f;

    float speed = 5.0f;

    void Start() override;
    void Update() override;
};
