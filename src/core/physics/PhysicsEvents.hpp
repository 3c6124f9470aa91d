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
// may destroy or deactivate objects, change gravity or resize colliders. Only behaviours that
// override a hook hear it; an object none of whose behaviours overrides a trigger hook is left out
// of the trigger groups when the step's pairs are compared (so a behaviour added to it by one of
// the step's callbacks hears its triggers from the next step on).

#include <cstdint>
#include <vector>

#include "core/physics/PhysicsProxy.hpp"

namespace core::physics {

class PhysicsEvents {
public:
    explicit PhysicsEvents(const std::vector<PhysicsProxy>& proxies) : proxies_(proxies) {}

    // Slots `a` and `b` touch or overlap in this step; `normal` points from b towards a. Recording a
    // pair again in the same step keeps the latest normal. `place` is the recording's place among
    // the step's pairs, 0 before the first: a body meeting the pair again in a later sub-step passes
    // it back and the pair is recorded again in its place, so a step holds each pair once per body.
    void record(std::uint32_t a, std::uint32_t b, const Vec3& normal, bool trigger, std::uint32_t& place);
    // The collider left the world: its pairs end without callbacks.
    void forget(std::uint32_t slot);
    // Makes room for the pairs and callbacks of a world of `slots` collider slots, so that steps
    // below that many pairs allocate nothing. The callback lists grow at the next raise(), as a
    // callback may be adding the collider that asks.
    void reserve(std::size_t slots);
    // Ends the step: compares its pairs with the previous step's and calls the behaviours.
    void raise();

private:
    struct Touch {
        // The pair as one number: lower slot, higher slot, trigger flag; pairs sort by it.
        std::uint64_t key;
        std::uint32_t order; // recording order, so the latest of a repeated pair wins
        Vec3 normal;

        std::uint32_t a() const { return static_cast<std::uint32_t>(key >> 33); }
        std::uint32_t b() const { return static_cast<std::uint32_t>(key >> 1); }
        bool trigger() const { return (key & 1u) != 0; }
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
    // The receiver is the object or the body owner of the own collider of its pairs, so it is alive
    // for as long as that collider stays registered.
    struct TriggerGroup {
        const SceneObject* receiver;
        const SceneObject* otherSide; // the other side's body owner, or its object
        PairRef was;                  // a pair of the group that overlapped in the previous step
        PairRef now;                  // one that overlaps in this step
        bool overlapped = false;
        bool overlaps = false;
        std::uint32_t place = 0; // in groupTable_
    };

    static std::uint64_t keyOf(std::uint32_t a, std::uint32_t b, bool trigger) {
        return (std::uint64_t{a} << 33) | (std::uint64_t{b} << 1) | std::uint64_t{trigger};
    }
    // The step's pairs into sorted_, each pair once (its latest recording); current_ is emptied.
    void compactCurrent();
    void makeRoom();
    void compare(const Touch& t, bool was, bool now);
    PairRef pairRef(std::uint32_t own, std::uint32_t other) const;
    const SceneObject* sideOf(std::uint32_t slot) const;
    void groupTrigger(std::uint32_t own, std::uint32_t other, bool was, bool now);
    void joinGroup(const SceneObject& receiver, const SceneObject* otherSide, const PairRef& pair, bool was, bool now);
    // The group of (receiver, other side), made when it is first met in this step.
    TriggerGroup& groupFor(const SceneObject& receiver, const SceneObject* otherSide, const PairRef& pair);
    void growGroupTable();
    void deliverContacts();
    void deliverTriggers();
    template <class Call> void deliver(const SceneObject& receiver, const PairRef& pair, Hook hook, Call&& call) const;

    const std::vector<PhysicsProxy>& proxies_;
    std::vector<Touch> previous_; // sorted by key
    std::vector<Touch> current_;  // as recorded
    std::vector<Touch> sorted_;   // the same sorted by key, each pair once
    // The pairs as the last sort found them recorded, and the order that sorted them.
    std::vector<std::uint64_t> lastRecorded_;
    std::vector<std::uint32_t> sortOrder_;
    std::uint32_t order_ = 0;
    std::size_t room_ = 0; // what reserve() last asked for
    std::vector<ContactEvent> contacts_;
    std::vector<TriggerGroup> triggers_; // in the order their first pair was met
    // Open addressing from (receiver, other side) to 1 + the group's index in triggers_, 0 for a
    // free place; kept at most half full, and its used places cleared at each step.
    std::vector<std::uint32_t> groupTable_;
};

} // namespace core::physics
