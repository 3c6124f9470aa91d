/*
 * Turns a qualifying trigger contact into a hop by overwriting the runner's velocity and the
 * world's gravity.
 */
#include "run/Onhaveitemgiay.hpp"

#include "core/physics/PhysicsWorld.hpp"
#include "core/scene/SceneObject.hpp"
#include "game/Vocabulary.hpp"
#include "run/Playermuving.hpp"

namespace {

// Rises for 5/15 = 0.33 s, about 0.83 units high.
constexpr core::Vec3 kHopVelocity{0.0f, 5.0f, 0.0f};
constexpr core::Vec3 kHopGravity{0.0f, -15.0f, 0.0f};

} // namespace

void Onhaveitemgiay::OnTriggerEnter(core::Collider& other) {
    if (!Playermuving::isplay) return;
    const core::SceneObject& met = other.object();
    if (met.compareTag(tags::coin) || met.compareTag(object().tag())) return;
    Playermuving* runner = Playermuving::instance();
    if (!runner || !runner->rb) return;
    // Replaces the whole vector, so sideways speed drops to 0 too.
    runner->rb->velocity = kHopVelocity;
    core::PhysicsWorld::gravity = kHopGravity;
}
