#pragma once
// A spinning prop: turns about its own y axis at 50 degrees per second of game time.

#include "core/scene/Behaviour.hpp"

class quaydoituong : public core::Behaviour {
public:
    static constexpr float kSpinRate = 50.0f;

    void Update() override;
};
