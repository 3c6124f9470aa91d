#pragma once
// A short-lived effect: gone half a second after it appears.

#include "core/scene/Behaviour.hpp"

class Effectswendie : public core::Behaviour {
public:
    static constexpr float kLife = 0.5f; // seconds of game time

    void Start() override;
};
