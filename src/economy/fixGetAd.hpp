#pragma once
// Sits on the promotion's panel: each time the panel wakes, the ad-codes reader is told that its
// picture is not on the promotion's image yet, so the image gets it again.

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class fixGetAd : public core::Behaviour {
public:
    core::ObjectRef ReadFile; // the object carrying the reader

    void Awake() override;
};
