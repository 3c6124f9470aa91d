#include "core/physics/PhysicsEvents.hpp"

#include <algorithm>
#include <cstdint>

#include "core/scene/SceneObject.hpp"

namespace core::physics {

bool PhysicsEvents::keyBefore(const Touch& x, const Touch& y) {
    if (x.a != y.a) return x.a < y.a;
    if (x.b != y.b) return x.b < y.b;
    return x.trigger < y.trigger;
}

void PhysicsEvents::record(std::uint32_t a, std::uint32_t b, const Vec3& normal, bool trigger) {
    // Pairs are kept with the lower slot first, so a pair met from both bodies is one pair.
    if (a < b)
        current_.push_back({a, b, trigger, order_++, normal});
    else
        current_.push_back({b, a, trigger, order_++, -normal});
}

void PhysicsEvents::forget(std::uint32_t slot) {
    const auto involves = [slot](const Touch& t) { return t.a == slot || t.b == slot; };
    previous_.erase(std::remove_if(previous_.begin(), previous_.end(), involves), previous_.end());
}

void PhysicsEvents::compactCurrent() {
    std::sort(current_.begin(), current_.end(),
              [](const Touch& x, const Touch& y) { return keyBefore(x, y) || (sameKey(x, y) && x.order < y.order); });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < current_.size(); ++i) {
        if (kept > 0 && sameKey(current_[kept - 1], current_[i]))
            current_[kept - 1] = current_[i];
        else
            current_[kept++] = current_[i];
    }
    current_.resize(kept);
    order_ = 0;
}

void PhysicsEvents::raise() {
    compactCurrent();
    contacts_.clear();
    triggers_.clear();
    resetGroupLookup(previous_.size() + current_.size());
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < previous_.size() || j < current_.size()) {
        if (j == current_.size() || (i < previous_.size() && keyBefore(previous_[i], current_[j]))) {
            compare(previous_[i++], true, false);
        } else if (i == previous_.size() || keyBefore(current_[j], previous_[i])) {
            compare(current_[j++], false, true);
        } else {
            compare(current_[j++], true, true);
            ++i;
        }
    }
    previous_.swap(current_);
    current_.clear();
    deliverContacts();
    deliverTriggers();
}

PhysicsEvents::PairRef PhysicsEvents::pairRef(std::uint32_t own, std::uint32_t other) const {
    return {own, proxies_[own].serial, other, proxies_[other].serial};
}

void PhysicsEvents::compare(const Touch& t, bool was, bool now) {
    if (t.trigger) {
        groupTrigger(t.a, t.b, was, now);
        groupTrigger(t.b, t.a, was, now);
        return;
    }
    const Phase phase = !was ? Phase::Begin : (now ? Phase::Stay : Phase::End);
    contacts_.push_back({phase, pairRef(t.a, t.b), t.normal});
}

const SceneObject* PhysicsEvents::sideOf(std::uint32_t slot) const {
    const PhysicsProxy& p = proxies_[slot];
    return p.owner ? p.owner : &p.collider->object();
}

void PhysicsEvents::groupTrigger(std::uint32_t own, std::uint32_t other, bool was, bool now) {
    const PairRef pair = pairRef(own, other);
    const SceneObject& object = proxies_[own].collider->object();
    joinGroup(object, pair, was, now);
    if (const SceneObject* owner = proxies_[own].owner; owner && owner != &object) joinGroup(*owner, pair, was, now);
}

void PhysicsEvents::resetGroupLookup(std::size_t touches) {
    // Each touch joins at most four groups (both sides, each with its body's owner); the lookup
    // stays at most half full.
    std::size_t size = 16;
    while (size < touches * 8)
        size *= 2;
    if (groupLookup_.size() < size) groupLookup_.resize(size);
    std::fill(groupLookup_.begin(), groupLookup_.end(), 0u);
}

std::size_t PhysicsEvents::groupSlot(const SceneObject* receiver, const SceneObject* otherSide) const {
    const std::size_t mask = groupLookup_.size() - 1;
    // Multiplicative hashing of the two addresses; the high bits are the well mixed ones.
    const std::uint64_t r = reinterpret_cast<std::uintptr_t>(receiver);
    const std::uint64_t o = reinterpret_cast<std::uintptr_t>(otherSide);
    const std::uint64_t h = r * 0x9E3779B97F4A7C15ull ^ o * 0xC2B2AE3D27D4EB4Full;
    std::size_t slot = static_cast<std::size_t>(h >> 32) & mask;
    while (const std::uint32_t entry = groupLookup_[slot]) {
        const TriggerGroup& g = triggers_[entry - 1];
        if (g.receiver == receiver && g.otherSide == otherSide) break;
        slot = (slot + 1) & mask;
    }
    return slot;
}

void PhysicsEvents::joinGroup(const SceneObject& receiver, const PairRef& pair, bool was, bool now) {
    const SceneObject* otherSide = sideOf(pair.other);
    const std::size_t slot = groupSlot(&receiver, otherSide);
    if (groupLookup_[slot] == 0) {
        triggers_.push_back({&receiver, otherSide, receiver.ref(), pair, pair});
        groupLookup_[slot] = static_cast<std::uint32_t>(triggers_.size());
    }
    TriggerGroup* it = &triggers_[groupLookup_[slot] - 1];
    if (was && !it->overlapped) {
        it->overlapped = true;
        it->was = pair;
    }
    if (now && !it->overlaps) {
        it->overlaps = true;
        it->now = pair;
    }
}

// Calls `hook(behaviour, own collider, other collider)` on each live behaviour of the receiver for
// as long as both colliders are still registered and neither side is marked for destruction.
template <class Hook> void PhysicsEvents::deliver(const ObjectRef& receiver, const PairRef& pair, Hook&& hook) const {
    for (std::size_t i = 0;; ++i) {
        Collider* own = proxies_[pair.own].liveCollider(pair.ownSerial);
        Collider* other = proxies_[pair.other].liveCollider(pair.otherSerial);
        const SceneObject* target = receiver.get();
        if (!own || !other || !target || target->destroyPending() || own->object().destroyPending() ||
            other->object().destroyPending() || i >= target->behaviours().size())
            return;
        Behaviour& b = *target->behaviours()[i];
        if (b.isActiveAndEnabled()) hook(b, *own, *other);
    }
}

void PhysicsEvents::deliverContacts() {
    for (const ContactEvent& e : contacts_) {
        const PairRef sides[2] = {e.pair, {e.pair.other, e.pair.otherSerial, e.pair.own, e.pair.ownSerial}};
        for (int side = 0; side < 2; ++side) {
            const PairRef& pair = sides[side];
            const Vec3 normal = side == 0 ? e.normal : -e.normal;
            const auto hook = [&](Behaviour& b, Collider& own, Collider& other) {
                const Contact contact{other.object(), other, own, normal};
                switch (e.phase) {
                case Phase::Begin: b.OnContactBegin(contact); break;
                case Phase::Stay: b.OnContactStay(contact); break;
                case Phase::End: b.OnContactEnd(contact); break;
                }
            };
            // Looked up at delivery: an earlier callback may have removed the collider or moved it.
            const Collider* own = proxies_[pair.own].liveCollider(pair.ownSerial);
            if (!own) break;
            const ObjectRef object = own->object().ref();
            const ObjectRef owner = proxies_[pair.own].owner;
            deliver(object, pair, hook);
            if (owner && owner != object) deliver(owner, pair, hook);
        }
    }
}

void PhysicsEvents::deliverTriggers() {
    for (const TriggerGroup& g : triggers_) {
        const PairRef& pair = g.overlaps ? g.now : g.was;
        const Phase phase = !g.overlapped ? Phase::Begin : (g.overlaps ? Phase::Stay : Phase::End);
        deliver(g.receiverRef, pair, [phase](Behaviour& b, Collider&, Collider& other) {
            switch (phase) {
            case Phase::Begin: b.OnTriggerEnter(other); break;
            case Phase::Stay: b.OnTriggerStay(other); break;
            case Phase::End: b.OnTriggerExit(other); break;
            }
        });
    }
}

} // namespace core::physics
