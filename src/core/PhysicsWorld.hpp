#pragma once
// Physics of the scene: dynamic and kinematic bodies, box / sphere / capsule colliders (oriented by
// their object's rotation), triggers, contact begin / stay / end and trigger enter / stay / exit.
//
// Rules the game relies on:
//  - pairs are tested only where at least one side belongs to an object with a body; the other
//    colliders sit in a broadphase sorted along z, so a step is linear in what lies near a body;
//  - a dynamic body integrates velocity and gravity, then is pushed out of every solid collider it
//    penetrates along the smallest separation, losing the velocity into the contact normal;
//  - a body's whole displacement since the previous step (velocity and moves of its transform) is
//    swept, so it never passes through a collider however far it moved;
//  - callbacks go to the behaviours of both objects (and of the body owning a child collider); an
//    object marked for destruction raises none, and a body reports an overlapped object once per
//    step even when several of its colliders overlap it.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/Collider.hpp"
#include "core/Math.hpp"

namespace core {

class Scene;
class SceneObject;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene);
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
    // The scene calls this when an object's body owner may have changed (re-parenting, a body added).
    void refreshOwner(Collider& collider);

    // One fixed step: integrate, resolve, raise callbacks.
    void step(float dt);

    std::size_t colliderCount() const;

private:
    struct Impl;
    Scene& scene_;
    std::unique_ptr<Impl> impl_;
};

} // namespace core
