#pragma once
// The blinking lamp of a power pole: every half second the pole's lamp "cd" switches. The first
// switch comes half a second after start and gives the state in `onoff`, which then flips.

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class Cotdien : public core::Behaviour {
public:
    static constexpr float kBlink = 0.5f; // seconds of game time between switches

    core::ObjectRef Child; // the lamp, the child "cd"
    float time = 0.0f;     // since the last switch
    bool onoff = false;    // the lamp's state at the next switch

    void Start() override;
    void Update() override;
    void OnOFF();
};
