#pragma once
// The trophy of the new-high-score screen: it drifts back toward its resting point at 1 unit per
// second and steps 0.6 forward when the player taps to continue.

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class NewHighscore : public core::Behaviour {
public:
    static core::ObjectRef newhigh; // set once it has started

    static NewHighscore* instance();
    static void registerStatics();

    core::ObjectRef getnewPosition; // the resting point

    void Start() override;
    void Update() override;
    void backtotranform();
};
