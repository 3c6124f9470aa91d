#pragma once
// Lays parked trains along a stretch of track, once, a second after its object starts: seven
// groups of one, three or five trains, each group in one lane, 8 apart from train to train.

#include <string>

#include "core/base/Math.hpp"
#include "core/routine/Routine.hpp"
#include "core/scene/Behaviour.hpp"

class Makeship : public core::Behaviour {
public:
    static constexpr int kSteps = 30;          // steps of the stretch
    static constexpr float kStepLength = 8.0f; // along z, per step and from train to train
    static constexpr int kGroupEvery = 5;      // a group every fifth step, and one at the last
    static constexpr float kHeight = 1.6f;     // every parked train stands at this y
    static constexpr float kStartWait = 1.0f;
    static constexpr float kStepWait = 0.01f;

    std::string ship;          // the parked-train template (a prefab name)
    float datalocation = 0.0f; // z at which the stretch begins
    core::Vec3 locationship{0.0f};
    int randumlocation = 0; // size of the current group: 0, 1 or 2 for one, three or five trains
    int locationz = 0;      // lane of the current group: 0 middle, 1 left (-x), 2 right (+x)

    void Start() override;
    core::Routine inthecreate(int count);
    void randumship();
    void Getlocationy();
};
