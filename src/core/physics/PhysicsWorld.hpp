#pragma once
// Physics of the scene: dynamic and kinematic bodies, box / sphere / capsule colliders (oriented by
// their object's rotation and scaled by its scale), triggers, contact begin / stay / end and
// trigger enter / stay / exit.
//
// Rules the game relies on:
//  - pairs are tested only where at least one side belongs to an object with a body; the other
//    colliders sit in a broadphase sorted along z, so a step is linear in what lies near a body;
//    they may still move by their transform (trains), and their bounds are rebuilt when they do; a
//    body that names the tags it looks for (PhysicsBody::looksFor) pairs only with those of them
//    so tagged, and with every other body's colliders;
//  - a body takes part once it has a registered collider (its own or a child's: colliders of child
//    objects belong to the nearest ancestor's body);
//  - a dynamic body integrates velocity += gravity * dt (if it uses gravity), then position +=
//    velocity * dt, and is pushed out of every solid collider it penetrates along the smallest
//    separation, losing the velocity into the contact normal; a kinematic body moves only by its
//    transform and is never pushed, but its pairs are tested and reported;
//  - a body's whole displacement since the previous step (velocity and moves of its transform, e.g.
//    the runner's per-frame forward move or a long frame) is sub-stepped in moves no longer than
//    its thinnest collider's half thickness (and at most 0.2 m), resolving and testing at each, so
//    it never passes through a collider however far it moved; a body that has just (re)joined the
//    world starts where it stands;
//  - a solid pair touches while its gap is under the contact skin (0.01 m), so a body resting on a
//    surface gets one begin and then a stay every step; a trigger pair overlaps while the shapes
//    intersect, including a trigger that appears already overlapping (enter at the next step);
//  - callbacks go to the behaviours of both objects (and of the body owning a child collider); an
//    object marked for destruction raises none, and a body reports an overlapped object once per
//    step even when several of its colliders overlap it (see PhysicsEvents);
//  - a collider that is disabled takes no part: its pairs end with end / exit callbacks; a collider
//    that leaves the world (its object deactivated or destroyed, or moved under another body) drops
//    its pairs silently, without end / exit.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/base/Math.hpp"
#include "core/physics/Collider.hpp"

namespace core {

class SceneObject;

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // World gravity: global and process-wide (a scene reload does not reset it).
    static Vec3 gravity;
    static constexpr Vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

    // The scene registers colliders whose object is active in the hierarchy, and removes them
    // when the object is deactivated or destroyed. Removal drops the collider's pairs silently.
    void add(Collider& collider);
    void remove(Collider& collider);
    // Makes room for `colliders` registered at once, `bodyColliders` of them on one body (the scene
    // tells it how many its objects hold, switched on or not), so switching one on during play
    // never grows the world's lists.
    void reserve(std::size_t colliders, std::size_t bodyColliders);
    // The scene calls this when an object's body owner may have changed (re-parenting, a body added).
    void refreshOwner(Collider& collider);
    // The scene calls this when a behaviour was added to the object: the callbacks learn what it hears.
    void behaviourAdded(const SceneObject& object);

    // Places a body's object at a world position without sweeping it there: the next step starts
    // from the new place (a reset or a lift, as opposed to running forward). Any other move of a
    // body's transform is swept.
    void teleport(SceneObject& object, const Vec3& worldPosition);

    // One fixed step: integrate, resolve, raise callbacks.
    void step(float dt);

    std::size_t colliderCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace core
