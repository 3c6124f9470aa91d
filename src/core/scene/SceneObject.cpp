/*
 * Keeps an object's place in the hierarchy, its transform, and its behaviours, colliders and body.
 * Changes to activity, parent or attached parts are stored here first and then reported to the
 * scene, which runs hooks and updates physics. World matrices are built on demand: a change marks
 * the subtree dirty, and the next read rebuilds from the parent down.
 */
#include "core/scene/SceneObject.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "core/scene/Scene.hpp"
#include "core/scene/TagIds.hpp"

namespace core {

ObjectRef SceneObject::ref() const { return ObjectRef(scene_->id(), index_, generation_); }

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::refreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // Under a switched-off parent, switching a child on ends here: only activeSelf_ is recorded,
    // and it takes effect when the parent is switched on.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    scene_->objectActiveChanged(*this);
    // An Awake or OnEnable may have switched this object off again: pass on what holds now.
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->refreshActive(activeInHierarchy_);
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    // A move below itself or one of its own descendants is ignored, as it would close the
    // hierarchy into a loop.
    if (parent == parent_ || parent == this || (parent && parent->isDescendantOf(*this))) return;
    // Must be read before the parent changes, as it is what keepWorld preserves.
    const Mat4 world = worldMatrix();
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    from.erase(std::remove(from.begin(), from.end(), this), from.end());
    parent_ = parent;
    (parent_ ? parent_->children_ : scene_->roots_).push_back(this);
    if (keepWorld) {
        const Mat4 local = parent_ ? glm::inverse(parent_->worldMatrix()) * world : world;
        localPosition_ = Vec3(local[3]);
        // The first three columns are the scaled axes: their lengths give the scale, and dividing
        // by them leaves the rotation. A column of (0, 2, 0) means scale 2 along the axis (0, 1,
        // 0).
        const Vec3 sx(local[0]), sy(local[1]), sz(local[2]);
        localScale_ = Vec3(glm::length(sx), glm::length(sy), glm::length(sz));
        const glm::mat3 r(sx / localScale_.x, sy / localScale_.y, sz / localScale_.z);
        localRotation_ = glm::normalize(glm::quat_cast(r));
    }
    markTransformDirty();
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
    scene_->objectReparented(*this);
    scene_->destroyFollowsParent(*this);
}

// Follows names one level at a time, so "arm/hand" finds the child arm, then its child hand. Of
// several children with one name only the first is followed, and an empty path gives null.
SceneObject* SceneObject::child(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const SceneObject* c : at->children_) {
            if (c->name_ == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<SceneObject*>(at);
}

SceneObject* SceneObject::findDescendant(std::string_view name) const {
    for (SceneObject* c : children_) {
        if (c->name_ == name) return c;
        if (SceneObject* d = c->findDescendant(name)) return d;
    }
    return nullptr;
}

bool SceneObject::isDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

std::uint32_t SceneObject::untaggedId() {
    static const std::uint32_t untagged = TagIds::of(kUntagged);
    return untagged;
}

// Text and id are set together so they always name the same tag.
void SceneObject::setTag(std::string_view tag) {
    tag_.assign(tag);
    tagId_ = TagIds::of(tag);
}

void SceneObject::markTransformDirty() {
    // A dirty object's subtree is dirty already: a child can only be clean after its parent.
    if (worldDirty_) return;
    worldDirty_ = true;
    // Counts changes from clean to dirty, not calls: two moves with no read of the world matrix
    // between them raise it by one.
    ++transformVersion_;
    for (SceneObject* c : children_)
        c->markTransformDirty();
}

void SceneObject::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markTransformDirty();
}

void SceneObject::setLocalRotation(const Quat& q) {
    // Normalized because the conversion to a matrix expects a unit quaternion; any other length
    // would distort the object.
    localRotation_ = glm::normalize(q);
    markTransformDirty();
}

void SceneObject::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markTransformDirty();
}

void SceneObject::setPosition(const Vec3& world) {
    // The fourth component is 1, so the parent's translation is undone along with its rotation and
    // scale.
    setLocalPosition(parent_ ? Vec3(glm::inverse(parent_->worldMatrix()) * Vec4(world, 1.0f)) : world);
}

Quat SceneObject::rotation() const {
    // Built from rotations alone, so the scale of the parents does not enter into it.
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void SceneObject::setRotation(const Quat& world) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

// The offset is along the object's own axes and is not scaled: turned 90 degrees about y, an
// offset of (0, 0, 1) moves it along world +x.
void SceneObject::translate(const Vec3& offset) { setPosition(position() + rotation() * offset); }

void SceneObject::rebuildWorldMatrix() const {
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
    local = glm::scale(local, localScale_);
    // Asking the parent rebuilds it first if needed, so a clean object has clean ancestors, which
    // markTransformDirty relies on to stop early.
    world_ = parent_ ? parent_->worldMatrix() * local : local;
    worldDirty_ = false;
}

void SceneObject::attach(std::unique_ptr<Behaviour> behaviour, std::uint16_t hooks) {
    CORE_ASSERT(alive_ && !destroyPending_, "a behaviour is added only to an object that is not destroyed");
    // The reference stays valid after the move below, which passes on ownership but leaves the
    // behaviour where it is. Object and hooks must be set before behaviourAttached, which reads
    // both and may call Awake.
    Behaviour& b = *behaviour;
    b.object_ = this;
    b.hooks_ = hooks;
    behaviours_.push_back(std::move(behaviour));
    scene_->behaviourAttached(b);
}

// Does not tell the scene yet: the callers set the dimensions first, so physics receives the
// finished shape.
Collider& SceneObject::addCollider(ColliderShape shape, const Vec3& centre, bool trigger) {
    colliders_.push_back(std::make_unique<Collider>(*this, shape));
    Collider& c = *colliders_.back();
    c.setCentre(centre);
    c.setTrigger(trigger);
    return c;
}

Collider& SceneObject::addBox(const Vec3& centre, const Vec3& size, bool trigger) {
    Collider& c = addCollider(ColliderShape::Box, centre, trigger);
    c.setSize(size);
    scene_->colliderAdded(c);
    return c;
}

Collider& SceneObject::addSphere(const Vec3& centre, float radius, bool trigger) {
    Collider& c = addCollider(ColliderShape::Sphere, centre, trigger);
    c.setRadius(radius);
    scene_->colliderAdded(c);
    return c;
}

Collider& SceneObject::addCapsule(const Vec3& centre, float radius, float height, bool trigger) {
    Collider& c = addCollider(ColliderShape::Capsule, centre, trigger);
    c.setRadius(radius);
    c.setHeight(height);
    scene_->colliderAdded(c);
    return c;
}

PhysicsBody& SceneObject::addBody() {
    // A second call returns the existing body. A new one takes over the colliders below it that
    // have no nearer body.
    if (!body_) {
        body_ = std::make_unique<PhysicsBody>();
        scene_->bodyAdded(*this);
    }
    return *body_;
}

// The search starts at the object itself, so its own body comes before any ancestor's.
SceneObject* SceneObject::bodyOwner() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o->body_) return const_cast<SceneObject*>(o);
    return nullptr;
}

} // namespace core
