#pragma once
// The flash the runner leaves where it takes a coin: it sounds the coin at the pitch the coin
// count has reached (unless it is the silent "bum2", or the sound is switched off) and is gone
// 0.3 s later.

#include "core/scene/Behaviour.hpp"

class effectcoin : public core::Behaviour {
public:
    static constexpr float kLife = 0.3f; // seconds of game time

    void Start() override;
};
