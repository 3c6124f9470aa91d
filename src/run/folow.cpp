/*
 * Moves this object each frame along a DampedTrail behind its target, using a distance and lateral
 * offset shared by all instances.
 */
#include "run/folow.hpp"

#include "core/scene/Scene.hpp"
#include "core/scene/Statics.hpp"
#include "run/DampedTrail.hpp"

float folow::distance = 7.0f;
float folow::height1 = 0.0f;

void folow::registerStatics() { core::Statics::of("folow").add("distance", &distance).add("height1", &height1); }

// The static keeps its last value, so each start resets it to 20; height1 carries over.
void folow::Start() { distance = kStartDistance; }

void folow::Update() {
    const core::SceneObject* t = target.get();
    if (!t) return;
    const DampedTrail trail{height1, height, distance, heightDamping1, heightDamping};
    object().setPosition(trail.next(object().position(), t->position(), scene().time().deltaTime));
}
