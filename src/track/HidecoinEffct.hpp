#pragma once
// A trigger that switches off the hidden coin groups that enter it.

#include "core/scene/Behaviour.hpp"

class HidecoinEffct : public core::Behaviour {
public:
    void OnTriggerEnter(core::Collider& other) override;
};
