#pragma once
// The double tap that puts the runner on a board from the player's saved stock: a second press
// within 0.2 s of the first, with a release between. Swipe presses count as presses too.

#include "core/routine/Routine.hpp"
#include "core/scene/Behaviour.hpp"

class input : public core::Behaviour {
public:
    float delaytimerforitemvan = 0.0f; // game-time clock, advanced on every check
    int alow = 0;                      // 1 after the first press
    int alow1 = 0;                     // 1 after the release that follows it
    float lasttimer = 0.0f;            // clock at the first press

    void Start() override;
    void Update() override;

    void getinputitemvan();
    core::Routine inthevanite();
    core::Routine delayclicagain();
};
