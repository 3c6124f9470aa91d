#pragma once
// Carries its object along with a target (the runner) during a run: the object keeps its own x and
// takes the target's height and distance along the track. The travelling zones ride on it.

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class checkposisonplayer : public core::Behaviour {
public:
    core::ObjectRef taget; // the object whose y and z it follows

    void Update() override;
};
