#pragma once
// The scene's clock. Scaled time drives the game (frame time, scaled waits, tweens, physics); the
// time scale is the game's difficulty knob and 0 while paused. Real time keeps running regardless.

#include <cstdint>

namespace core {

struct Time {
    static constexpr float kFixedStep = 0.02f;          // physics step, in scaled seconds
    static constexpr float kMaxFrameTime = 1.0f / 3.0f; // the loop clamps longer frames
    static constexpr int kMaxPhysicsSteps = 8;          // per frame

    float timeScale = 1.0f;
    float deltaTime = 0.0f;         // this frame's scaled time
    float unscaledDeltaTime = 0.0f; // this frame's real time (after the clamp)
    double time = 0.0;              // scaled seconds since the scene started
    double realTime = 0.0;          // real seconds since the scene started
    std::int64_t frame = 0;         // the running frame's number, from 1; 0 before the first frame
    int targetFrameRate = 60;
};

} // namespace core
