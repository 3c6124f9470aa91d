#pragma once
// The intro's animation controller: it opens the intro text when the intro starts and, once the
// intro has been told to leave ("exir"), lets the lines finish sliding out before hiding the
// intro (openitrotxt.off).

#include "core/scene/Behaviour.hpp"

class IntroAnimation : public core::Behaviour {
public:
    // The slide-out of the last line: 100 waits of 0.01 s, a frame each at 60 frames a second.
    static constexpr float kLeaveSeconds = 100.0f / 60.0f;

    void Start() override;
    void Update() override;

private:
    float leaving_ = 0.0f; // scaled seconds since "exir"
};
