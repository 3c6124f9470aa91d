#pragma once
// The physics world's record of one registered collider (its slot is Collider::proxy).

#include <cstdint>

#include "core/physics/Collider.hpp"
#include "core/physics/PhysicsShapes.hpp"
#include "core/scene/SceneObject.hpp"

namespace core::physics {

struct PhysicsProxy {
    Collider* collider = nullptr; // null while the slot is free
    // Changes whenever the slot gets a new collider or its collider a new body, so callbacks still
    // queued for the old registration are recognised and dropped.
    std::uint32_t serial = 0;
    SceneObject* object = nullptr; // the collider's object
    SceneObject* owner = nullptr;  // the object whose body the collider belongs to; null for none
    int body = -1;                 // the owner's index among the world's bodies
    // The hooks (Hook bits) the behaviours of `object` and of `owner` override, so callbacks pass
    // by objects that hear none of them without visiting them; kept current as behaviours are added.
    std::uint16_t objectHooks = 0;
    std::uint16_t ownerHooks = 0;

    // The shape in world space. Colliders without a body are rebuilt only when their object's
    // transform or their own shape changed; `watch` is their place in the world's watch list.
    WorldShape shape;
    Aabb bounds;
    int watch = -1;

    // Takes part in this step: enabled, and its object not about to be destroyed.
    bool takesPart() const { return collider && collider->enabled() && !object->destroyPending(); }
    // The collider if the slot still holds the registration `serial` was taken from.
    Collider* liveCollider(std::uint32_t serialThen) const {
        return collider && serial == serialThen ? collider : nullptr;
    }
};

} // namespace core::physics
