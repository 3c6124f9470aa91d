#include "track/checkposisonplayer.hpp"

#include "core/scene/Scene.hpp"
#include "run/Playermuving.hpp"

void checkposisonplayer::Update() {
    const core::SceneObject* target = taget.get();
    if (!Playermuving::isplay || !target) return;
    core::SceneObject& self = object();
    const core::Vec3 to{self.position().x, target->position().y, target->position().z};
    // A zone is far longer than anything passes in one step, so nothing is missed between two
    // places: it is placed, not swept, which also follows the runner's own resets at once.
    if (self.body())
        scene().physics().teleport(self, to);
    else
        self.setPosition(to);
}
