#pragma once
// The culling zone: a trigger volume that travels with the runner. What enters it ahead is
// switched on (coins, power-ups, hidden coin groups); what leaves it behind is removed (pickups) or
// switched off (passed obstacles, so their pools can be laid again). Only what lies near the
// runner updates.

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

namespace core {
class SceneObject;
}

class goodCPU : public core::Behaviour {
public:
    // Passed obstacles are switched off only once the runner is this far along.
    static constexpr float kCullFromZ = 30.0f;
    // The run camera's far clipping distance while the zone is on.
    static constexpr float kRunFarClip = 100.0f;

    static core::ObjectRef intance; // the culling zone's object, set when it starts

    static goodCPU* instance();
    static void registerStatics();

    void Start() override;
    void OnTriggerEnter(core::Collider& other) override;
    void OnTriggerExit(core::Collider& other) override;

    // Switches the zone's box trigger off (false), or on again with the run camera's far clip (true).
    void GetStartrotay(bool value);

private:
    static void switchOffPassedObstacle(core::SceneObject& face);
};
