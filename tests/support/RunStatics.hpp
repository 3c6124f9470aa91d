#pragma once
// Every test of the run starts from the statics the process began with: the runner's and the
// rig's statics are registered once, then reset before each scene is built, and the world
// gravity (which the jumps change) is set back.

#include "content/PickupContent.hpp"
#include "content/RigContent.hpp"
#include "content/RunnerContent.hpp"
#include "core/physics/PhysicsWorld.hpp"
#include "core/scene/Statics.hpp"

namespace testsupport {

inline void resetRunStatics() {
    static const bool registered = [] {
        content::registerRunnerStatics();
        content::registerRigStatics();
        content::registerPickupStatics();
        return true;
    }();
    (void)registered;
    core::Statics::resetAll();
    core::PhysicsWorld::gravity = core::PhysicsWorld::kDefaultGravity;
}

} // namespace testsupport
