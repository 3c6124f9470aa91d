/*
 * Keeps the list of registered colliders, each holding its own slot number in proxy, where a
 * negative value means not registered; step and refreshOwner do nothing.
 */
#include "core/PhysicsWorld.hpp"

// Placeholder registration only; the solver lands with the physics work.
#include <vector>

#include "core/Scene.hpp"

namespace core {

Vec3 PhysicsWorld::gravity = PhysicsWorld::kDefaultGravity;

struct PhysicsWorld::Impl {
    std::vector<Collider*> colliders;
};

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::add(Collider& c) {
    if (c.proxy >= 0) return;
    c.proxy = static_cast<int>(impl_->colliders.size());
    impl_->colliders.push_back(&c);
}

void PhysicsWorld::remove(Collider& c) {
    if (c.proxy < 0) return;
    auto& v = impl_->colliders;
    // The last collider fills the freed slot: removing slot 0 of three moves slot 2 there.
    // Clearing c.proxy must come last, since c may itself be the last one.
    v[static_cast<std::size_t>(c.proxy)] = v.back();
    v[static_cast<std::size_t>(c.proxy)]->proxy = c.proxy;
    v.pop_back();
    c.proxy = -1;
}

void PhysicsWorld::refreshOwner(Collider&) {}
void PhysicsWorld::step(float) {}
std::size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }

} // namespace core
