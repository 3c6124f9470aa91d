#pragma once
// The show zone: a trigger volume that travels with the runner. Power-ups become visible as they
// enter it ahead and are removed once they leave it behind.

#include "core/scene/Behaviour.hpp"

class GoddCPUshow : public core::Behaviour {
public:
    void OnTriggerEnter(core::Collider& other) override;
    void OnTriggerExit(core::Collider& other) override;
};
