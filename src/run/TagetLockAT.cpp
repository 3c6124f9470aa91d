/*
 * Each frame, passes this object's position and its target's through a DampedTrail and moves the
 * object to the result.
 */
#include "run/TagetLockAT.hpp"

#include "core/scene/Scene.hpp"
#include "core/scene/Statics.hpp"
#include "run/DampedTrail.hpp"

float TagetLockAT::distance = 10.0f;

void TagetLockAT::registerStatics() { core::Statics::of("TagetLockAT").add("distance", &distance); }

void TagetLockAT::Update() {
    const core::SceneObject* t = TAGETPLAYER.get();
    // Without a target the object stays where it is.
    if (!t) return;
    const DampedTrail trail{height1, height, distance, heightDamping1, heightDamping};
    object().setPosition(trail.next(object().position(), t->position(), scene().time().deltaTime));
}
