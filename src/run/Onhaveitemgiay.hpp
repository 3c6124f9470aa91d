#pragma once
// The sneakers' spring: a trigger under the sneakers that, during a run, makes the runner hop
// whenever it meets anything but a coin (or another sneaker): up at 5 under a gravity of 15.

#include "core/scene/Behaviour.hpp"

class Onhaveitemgiay : public core::Behaviour {
public:
    void OnTriggerEnter(core::Collider& other) override;
};
