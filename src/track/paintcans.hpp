#pragma once
// A paint can: its spray shows while the object named "pain" is inside the can's trigger.

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class paintcans : public core::Behaviour {
public:
    core::ObjectRef PHUN; // the spray

    void OnTriggerEnter(core::Collider& other) override;
    void OnTriggerExit(core::Collider& other) override;

private:
    void spray(const core::Collider& other, bool on) const;
};
