#pragma once
// Colliders live on scene objects, in the object's local frame, so they follow its rotation and
// scale. A capsule is vertical along local y; its height is the full tip-to-tip length.

#include <cstdint>
#include <span>
#include <string_view>

#include "core/base/Math.hpp"
#include "core/base/Pool.hpp"

namespace core {

class SceneObject;

enum class ColliderShape { Box, Sphere, Capsule };

class Collider : public Pooled {
public:
    Collider(SceneObject& owner, ColliderShape shape) : owner_(&owner), shape_(shape) {}

    SceneObject& object() const { return *owner_; }
    ColliderShape shape() const { return shape_; }

    const Vec3& centre() const { return centre_; }
    void setCentre(const Vec3& c) {
        centre_ = c;
        ++version_;
    }
    // Box size (full extents).
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& s) {
        size_ = s;
        ++version_;
    }
    // Sphere and capsule radius.
    float radius() const { return radius_; }
    void setRadius(float r) {
        radius_ = r;
        ++version_;
    }
    // Capsule height, tip to tip.
    float height() const { return height_; }
    void setHeight(float h) {
        height_ = h;
        ++version_;
    }

    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool t) {
        trigger_ = t;
        ++version_;
    }

    // Bumped by every change of shape, so the physics world knows when to refresh its bounds.
    std::uint32_t version() const { return version_; }

    // Slot in the physics world's proxy list while registered; -1 otherwise.
    int proxy = -1;

private:
    SceneObject* owner_;
    ColliderShape shape_;
    Vec3 centre_{0, 0, 0};
    Vec3 size_{1, 1, 1};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    bool enabled_ = true;
    bool trigger_ = false;
    std::uint32_t version_ = 0;
};

// The rigid body of an object: it makes the object take part in pair tests.
struct PhysicsBody : Pooled {
    Vec3 velocity{0, 0, 0};
    bool useGravity = true;
    float mass = 1.0f;
    // A kinematic body is moved only by its transform; it still reports contacts and triggers.
    bool kinematic = false;
    // The tags of the colliders without a body that the body looks for; empty for all of them. A
    // large trigger that reacts to a few kinds of object along the track (a zone riding with the
    // runner) then pairs with those alone, not with everything it spans at every step. The colliders
    // of other bodies it meets whatever their tags. The tags are not copied: they outlive the body.
    // At most kMostSought of them.
    static constexpr std::size_t kMostSought = 32;
    std::span<const std::string_view> looksFor;
};

// A solid contact as a behaviour sees it.
struct Contact {
    SceneObject& other; // the object whose collider was touched
    Collider& otherCollider;
    Collider& ownCollider;
    Vec3 normal; // from the other collider towards this side
};

} // namespace core
