#pragma once
// An object of the scene: name, tag, layer, active flag, parent and ordered children, a transform,
// behaviours, colliders and an optional physics body. The scene owns it; others hold ObjectRefs.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/base/Math.hpp"
#include "core/physics/Collider.hpp"
#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

namespace core {

class Scene;
struct Prefab;

class SceneObject {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Scene& scene() const { return *scene_; }
    ObjectRef ref() const;

    const std::string& name() const { return name_; }
    void setName(std::string_view name) { name_.assign(name); }
    // What an object is tagged before anything tags it.
    static constexpr std::string_view kUntagged = "Untagged";
    const std::string& tag() const { return tag_; }
    // The tag's number (TagIds): the same for the same tag.
    std::uint32_t tagId() const { return tagId_; }
    void setTag(std::string_view tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer = 0;
    // Kept when the scene reloads (objects that hold process-long state).
    bool surviveReload = false;

    // Activation. Deactivating disables the whole subtree: OnDisable, routines end, colliders
    // leave the physics world. Activating brings them back (Awake on first activation).
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    // Marked for destruction at the end of the frame: raises no further callbacks.
    bool destroyPending() const { return destroyPending_; }

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    // Re-parents; keepWorld keeps the world transform (otherwise the local one).
    void setParent(SceneObject* parent, bool keepWorld = true);
    // A direct child by name, or a descendant by a slash path ("Window/Buttons/sound/bg").
    SceneObject* child(std::string_view nameOrPath) const;
    // Depth-first search of the whole subtree below this object.
    SceneObject* findDescendant(std::string_view name) const;
    bool isDescendantOf(const SceneObject& ancestor) const;

    // Transform. Rotations are quaternions with Euler-degree accessors.
    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    Vec3 localEulerAngles() const { return eulerDegreesFromQuat(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(quatFromEulerDegrees(degrees)); }
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);

    Vec3 position() const { return Vec3(worldMatrix()[3]); }
    void setPosition(const Vec3& world);
    Quat rotation() const;
    void setRotation(const Quat& world);
    Vec3 eulerAngles() const { return eulerDegreesFromQuat(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEulerDegrees(degrees)); }
    // Moves along the object's own axes.
    void translate(const Vec3& offset);
    // Moves in world axes.
    void translateWorld(const Vec3& offset) { setPosition(position() + offset); }

    // Kept until the transform (or a parent's) changes: most asks find it ready.
    const Mat4& worldMatrix() const {
        if (worldDirty_) rebuildWorldMatrix();
        return world_;
    }
    Vec3 transformPoint(const Vec3& local) const { return Vec3(worldMatrix() * Vec4(local, 1.0f)); }
    Vec3 forward() const { return glm::normalize(Vec3(worldMatrix()[2])); }
    // Incremented whenever the world transform of this object changes.
    std::uint64_t transformVersion() const { return transformVersion_; }

    // Behaviours.
    template <class T, class... Args> T& add(Args&&... args) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        auto* b = new T(std::forward<Args>(args)...);
        static constexpr std::uint16_t kHooks = overriddenHooks<T>();
        attach(std::unique_ptr<Behaviour>(b), kHooks);
        return *b;
    }
    template <class T> T* get() const {
        for (const auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    // Nearest behaviour of type T on this object or an ancestor.
    template <class T> T* getInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->get<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

    // Colliders, in the object's local frame.
    Collider& addBox(const Vec3& centre, const Vec3& size, bool trigger = false);
    Collider& addSphere(const Vec3& centre, float radius, bool trigger = false);
    Collider& addCapsule(const Vec3& centre, float radius, float height, bool trigger = false);
    const std::vector<std::unique_ptr<Collider>>& colliders() const { return colliders_; }
    Collider* collider(std::size_t i = 0) const { return i < colliders_.size() ? colliders_[i].get() : nullptr; }

    PhysicsBody& addBody();
    PhysicsBody* body() const { return body_.get(); }
    // The nearest body on this object or an ancestor (colliders of children report to it).
    SceneObject* bodyOwner() const;

private:
    friend class Scene;
    SceneObject() = default;
    void attach(std::unique_ptr<Behaviour> behaviour, std::uint16_t hooks);
    Collider& addCollider(ColliderShape shape, const Vec3& centre, bool trigger);
    static std::uint32_t untaggedId();
    void markTransformDirty();
    void rebuildWorldMatrix() const;
    void refreshActive(bool parentActive);

    Scene* scene_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
    std::uint32_t nextFreeSlot_ = 0; // while released: the slot below it on its scene's stack
    std::string name_;
    std::string tag_{kUntagged};
    std::uint32_t tagId_ = untaggedId();
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool alive_ = false;
    bool awaitingWake_ = false;      // made inside Scene::build, wakes when the build ends
    const Prefab* prefab_ = nullptr; // on a prefab copy's root: the prefab it was made from

    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;

    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 world_{1.0f};
    mutable bool worldDirty_ = true;
    std::uint64_t transformVersion_ = 0;

    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    std::vector<std::unique_ptr<Collider>> colliders_;
    std::unique_ptr<PhysicsBody> body_;
};

template <class T> T* ObjectRef::as() const {
    SceneObject* o = get();
    return o ? o->get<T>() : nullptr;
}

} // namespace core
