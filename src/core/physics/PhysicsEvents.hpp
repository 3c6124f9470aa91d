#pragma once
// Contact and trigger callbacks of the physics world. During a step the world records every pair
// of colliders that touch (solid, within the contact skin) or overlap (either one a trigger);
// raise() compares them with the previous step's pairs and calls the behaviours:
//  - solid pairs: OnContactBegin / Stay / End per collider pair, to the behaviours of both
//    colliders' objects and of the bodies owning them;
//  - trigger pairs: OnTriggerEnter / Stay / Exit, grouped per receiving object and the other side's
//    body (or object, without a body), so a body whose several colliders overlap one pickup hears
//    about it once per step, and hears Enter only when the first of them starts overlapping.
// Callbacks are collected first and delivered afterwards; each delivery re-checks that both
// colliders are still registered and that neither object is marked for destruction, so a callback
// may destroy or deactivate objects, change gravity or resize colliders.

#include <cstdint>
#include <vector>

#include "core/physics/PhysicsProxy.hpp"
#include "core/scene/ObjectRef.hpp"

namespace core::physics {

class PhysicsEvents {
public:
    explicit PhysicsEvents(const std::vector<PhysicsProxy>& proxies) : proxies_(proxies) {}

    // Slots `a` and `b` touch or overlap in this step; `normal` points from b towards a. Recording a
    // pair again in the same step keeps the latest normal.
    void record(std::uint32_t a, std::uint32_t b, const Vec3& normal, bool trigger);
    // The collider left the world: its pairs end without callbacks.
    void forget(std::uint32_t slot);
    // Ends the step: compares its pairs with the previous step's and calls the behaviours.
    void raise();

private:
    struct Touch {
        std::uint32_t a;
        std::uint32_t b;
        bool trigger;
        std::uint32_t order; // recording order, so the latest of a repeated pair wins
        Vec3 normal;
    };
    enum class Phase { Begin, Stay, End };
    // One side of a pair as a receiver sees it: its own collider and the other one.
    struct PairRef {
        std::uint32_t own;
        std::uint32_t ownSerial;
        std::uint32_t other;
        std::uint32_t otherSerial;
    };
    struct ContactEvent {
        Phase phase;
        PairRef pair; // own = a
        Vec3 normal;  // from b towards a
    };
    struct TriggerGroup {
        const SceneObject* receiver;
        const SceneObject* otherSide; // the other side's body owner, or its object
        ObjectRef receiverRef;
        PairRef was; // a pair of the group that overlapped in the previous step
        PairRef now; // one that overlaps in this step
        bool overlapped = false;
        bool overlaps = false;
    };

    static bool sameKey(const Touch& x, const Touch& y) { return x.a == y.a && x.b == y.b && x.trigger == y.trigger; }
    static bool keyBefore(const Touch& x, const Touch& y);
    void compactCurrent();
    void compare(const Touch& t, bool was, bool now);
    PairRef pairRef(std::uint32_t own, std::uint32_t other) const;
    const SceneObject* sideOf(std::uint32_t slot) const;
    void groupTrigger(std::uint32_t own, std::uint32_t other, bool was, bool now);
    void joinGroup(const SceneObject& receiver, const PairRef& pair, bool was, bool now);
    // Sizes and empties the group lookup for a step of `touches` pairs.
    void resetGroupLookup(std::size_t touches);
    // The slot of the lookup where the group of (receiver, otherSide) is or would go.
    std::size_t groupSlot(const SceneObject* receiver, const SceneObject* otherSide) const;
    void deliverContacts();
    void deliverTriggers();
    template <class Hook> void deliver(const ObjectRef& receiver, const PairRef& pair, Hook&& hook) const;

    const std::vector<PhysicsProxy>& proxies_;
    std::vector<Touch> previous_; // sorted by key
    std::vector<Touch> current_;
    std::uint32_t order_ = 0;
    std::vector<ContactEvent> contacts_;
    std::vector<TriggerGroup> triggers_;
    // Open addressing over triggers_ (index + 1; 0 is empty), so a step with many overlaps (a
    // zone travelling with the runner) finds each pair's group at once.
    std::vector<std::uint32_t> groupLookup_;
};

} // namespace core::physics
