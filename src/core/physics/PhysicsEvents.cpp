/*
 * Turns the collider pairs recorded during a step into callbacks by merging two lists sorted by
 * key, the last step's and this one's. raise() works in a fixed order: sort and deduplicate,
 * compare, swap the lists, then deliver contacts and after them triggers. A solid pair becomes one
 * event, while trigger pairs are folded through a hash table into groups whose phase is known only
 * once all pairs are compared. Events carry slots and serials instead of collider pointers, so
 * delivery can tell whether a registration still stands after earlier callbacks.
 */
#include "core/physics/PhysicsEvents.hpp"

#include <algorithm>
#include <bit>

#include "core/scene/SceneObject.hpp"

namespace core::physics {

namespace {

// Places in the trigger group table before the first growth.
constexpr std::size_t kFirstGroupTableSize = 64;

// A group's phase is unknown while its pairs are still being joined, so groupTrigger() tests for
// any of the three hooks; deliver() later tests the exact one.
constexpr std::uint16_t kTriggerHooks = static_cast<std::uint16_t>(Hook::TriggerEnter) |
                                        static_cast<std::uint16_t>(Hook::TriggerStay) |
                                        static_cast<std::uint16_t>(Hook::TriggerExit);

std::size_t groupHash(const SceneObject* receiver, const SceneObject* otherSide) {
    // Fibonacci hashing of the two addresses: objects sit in separate allocations, so the low bits
    // of the addresses alone would crowd the table.
    const auto r = reinterpret_cast<std::uintptr_t>(receiver);
    const auto o = reinterpret_cast<std::uintptr_t>(otherSide);
    // Only the receiver is multiplied before the xor, so (A, B) and (B, A), which can both arise
    // from one overlap, are not mixed alike. Callers mask the result to the table size.
    return static_cast<std::size_t>(((r * 0x9E3779B97F4A7C15ull) ^ o) * 0xBF58476D1CE4E5B9ull >> 16);
}

} // namespace

// Swapping the slots also negates the normal, which must keep pointing towards the lower slot:
// record(5, 2, n) is stored as (2, 5, -n).
void PhysicsEvents::record(std::uint32_t a, std::uint32_t b, const Vec3& normal, bool trigger, std::uint32_t& place) {
    // Pairs are kept with the lower slot first, so a pair met from both bodies is one pair.
    const Touch touch =
        a < b ? Touch{keyOf(a, b, trigger), order_++, normal} : Touch{keyOf(b, a, trigger), order_++, -normal};
    // `place` is an index plus one. Overwriting still takes a fresh order number, so the entry
    // counts as the later one against another body's entry for the same pair.
    if (place != 0) {
        current_[place - 1] = touch;
        return;
    }
    current_.push_back(touch);
    place = static_cast<std::uint32_t>(current_.size());
}

void PhysicsEvents::forget(std::uint32_t slot) {
    const auto involves = [slot](const Touch& t) { return t.a() == slot || t.b() == slot; };
    // A pair left behind would make the next collider in this slot start with Stay instead of
    // Begin. Erasing keeps the key order that the merge in raise() relies on.
    previous_.erase(std::remove_if(previous_.begin(), previous_.end(), involves), previous_.end());
}

void PhysicsEvents::reserve(std::size_t slots) {
    // contacts_ and triggers_ are not grown here because the delivery loops hold references into
    // them, which a reallocation would invalidate.
    room_ = slots;
    previous_.reserve(slots);
    current_.reserve(slots);
    sorted_.reserve(slots);
    lastRecorded_.reserve(slots);
    sortOrder_.reserve(slots);
}

// The table size must be a power of two because lookups wrap with a mask: a room of 100 asks for
// 200 places and gets 256. With no room asked for, an empty table is left for groupFor() to grow.
void PhysicsEvents::makeRoom() {
    contacts_.reserve(room_);
    triggers_.reserve(room_);
    // called with no groups, so the table needs no rehash
    if (groupTable_.size() < 2 * room_)
        groupTable_.assign(std::bit_ceil(std::max(kFirstGroupTableSize, 2 * room_)), 0u);
}

void PhysicsEvents::compactCurrent() {
    // A step mostly meets the pairs of the step before, in the same order: then the order that
    // sorted those sorts these. (A pair met by two bodies is recorded by the later one both later
    // and further on, so the order depends on the pairs met alone.)
    const std::size_t n = current_.size();
    bool asBefore = n == lastRecorded_.size();
    for (std::size_t i = 0; asBefore && i < n; ++i)
        asBefore = current_[i].key == lastRecorded_[i];
    // sortOrder_ holds indices into current_, so it can be reused with new normals as long as the
    // keys arrive in the same sequence.
    if (!asBefore) {
        lastRecorded_.resize(n);
        sortOrder_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            lastRecorded_[i] = current_[i].key;
            sortOrder_[i] = static_cast<std::uint32_t>(i);
        }
        std::sort(sortOrder_.begin(), sortOrder_.end(), [this](std::uint32_t i, std::uint32_t j) {
            const Touch& x = current_[i];
            const Touch& y = current_[j];
            return x.key != y.key ? x.key < y.key : x.order < y.order;
        });
    }
    // Of a pair recorded more than once, the latest recording stands.
    sorted_.clear();
    // Equal keys are neighbours here, the later recording last. Keys recorded as 30, 10, 30 have
    // the order 1, 0, 2 and leave 10 and the second 30.
    for (const std::uint32_t i : sortOrder_) {
        if (!sorted_.empty() && sorted_.back().key == current_[i].key)
            sorted_.back() = current_[i];
        else
            sorted_.push_back(current_[i]);
    }
    current_.clear();
    order_ = 0;
}

void PhysicsEvents::raise() {
    compactCurrent();
    contacts_.clear();
    // Frees just the places the last step used, so the cost follows the number of groups, not the
    // table size. It must run before triggers_ is emptied, as the groups hold those places.
    for (const TriggerGroup& g : triggers_)
        groupTable_[g.place] = 0;
    triggers_.clear();
    makeRoom();
    std::size_t i = 0;
    std::size_t j = 0;
    // Previous keys 4 and 8 against current keys 8 and 12 give an end for 4, a stay for 8 and a
    // begin for 12. The trigger flag is part of the key, so a pair that turns from solid to
    // trigger ends as one and begins as the other.
    while (i < previous_.size() || j < sorted_.size()) {
        if (j == sorted_.size() || (i < previous_.size() && previous_[i].key < sorted_[j].key)) {
            compare(previous_[i++], true, false);
        } else if (i == previous_.size() || sorted_[j].key < previous_[i].key) {
            compare(sorted_[j++], false, true);
        } else {
            compare(sorted_[j++], true, true);
            ++i;
        }
    }
    // Must precede delivery: if a callback removes a collider, forget() has to find this step's
    // pairs in previous_, the one list it cleans.
    previous_.swap(sorted_);
    deliverContacts();
    deliverTriggers();
}

PhysicsEvents::PairRef PhysicsEvents::pairRef(std::uint32_t own, std::uint32_t other) const {
    return {own, proxies_[own].serial, other, proxies_[other].serial};
}

void PhysicsEvents::compare(const Touch& t, bool was, bool now) {
    if (t.trigger()) {
        groupTrigger(t.a(), t.b(), was, now);
        groupTrigger(t.b(), t.a(), was, now);
        return;
    }
    const Phase phase = !was ? Phase::Begin : (now ? Phase::Stay : Phase::End);
    contacts_.push_back({phase, pairRef(t.a(), t.b()), t.normal});
}

const SceneObject* PhysicsEvents::sideOf(std::uint32_t slot) const {
    const PhysicsProxy& p = proxies_[slot];
    return p.owner ? p.owner : p.object;
}

void PhysicsEvents::groupTrigger(std::uint32_t own, std::uint32_t other, bool was, bool now) {
    const PhysicsProxy& p = proxies_[own];
    const bool toObject = (p.objectHooks & kTriggerHooks) != 0;
    // With the body on the collider's own object, both receivers would name the same group, so the
    // owner is skipped.
    const bool toOwner = p.owner && p.owner != p.object && (p.ownerHooks & kTriggerHooks) != 0;
    if (!toObject && !toOwner) return;
    const PairRef pair = pairRef(own, other);
    const SceneObject* otherSide = sideOf(other);
    if (toObject) joinGroup(*p.object, otherSide, pair, was, now);
    if (toOwner) joinGroup(*p.owner, otherSide, pair, was, now);
}

void PhysicsEvents::growGroupTable() {
    groupTable_.assign(std::max(kFirstGroupTableSize, groupTable_.size() * 2), 0u);
    const std::size_t mask = groupTable_.size() - 1;
    // The groups are distinct, so each takes the first free place without comparing. Its `place`
    // must be updated, or raise() would clear the wrong entries.
    for (std::size_t g = 0; g < triggers_.size(); ++g) {
        std::size_t at = groupHash(triggers_[g].receiver, triggers_[g].otherSide) & mask;
        while (groupTable_[at] != 0)
            at = (at + 1) & mask;
        groupTable_[at] = static_cast<std::uint32_t>(g + 1);
        triggers_[g].place = static_cast<std::uint32_t>(at);
    }
}

PhysicsEvents::TriggerGroup& PhysicsEvents::groupFor(const SceneObject& receiver, const SceneObject* otherSide,
                                                     const PairRef& pair) {
    // With 64 places, a lookup made when 32 groups exist doubles the table. The free places this
    // guarantees are what ends the probing below.
    if ((triggers_.size() + 1) * 2 > groupTable_.size()) growGroupTable();
    const std::size_t mask = groupTable_.size() - 1;
    for (std::size_t at = groupHash(&receiver, otherSide) & mask;; at = (at + 1) & mask) {
        const std::uint32_t entry = groupTable_[at];
        if (entry == 0) {
            groupTable_[at] = static_cast<std::uint32_t>(triggers_.size() + 1);
            return triggers_.emplace_back(
                TriggerGroup{&receiver, otherSide, pair, pair, false, false, static_cast<std::uint32_t>(at)});
        }
        TriggerGroup& g = triggers_[entry - 1];
        if (g.receiver == &receiver && g.otherSide == otherSide) return g;
    }
}

void PhysicsEvents::joinGroup(const SceneObject& receiver, const SceneObject* otherSide, const PairRef& pair, bool was,
                              bool now) {
    TriggerGroup& group = groupFor(receiver, otherSide, pair);
    // The flags add up over the group's pairs: if one pair ends while another begins, both are set
    // and the receiver hears Stay, not Exit and Enter.
    if (was && !group.overlapped) {
        group.overlapped = true;
        group.was = pair;
    }
    if (now && !group.overlaps) {
        group.overlaps = true;
        group.now = pair;
    }
}

// Calls `call(behaviour, own collider, other collider)` on each live behaviour of the receiver (the
// own collider's object or body owner) that overrides `hook`, for as long as both colliders are
// still registered and neither side is marked for destruction.
template <class Call>
void PhysicsEvents::deliver(const SceneObject& receiver, const PairRef& pair, Hook hook, Call&& call) const {
    const PhysicsProxy& ownProxy = proxies_[pair.own];
    if (!ownProxy.liveCollider(pair.ownSerial)) return;
    const std::uint16_t heard = &receiver == ownProxy.object ? ownProxy.objectHooks : ownProxy.ownerHooks;
    if ((heard & static_cast<std::uint16_t>(hook)) == 0) return;
    for (std::size_t i = 0;; ++i) {
        // Checked again before each behaviour, since the previous one may have changed anything.
        // The receiver is touched only after its own collider is found, because it may not outlive
        // that registration.
        Collider* own = ownProxy.liveCollider(pair.ownSerial);
        Collider* other = proxies_[pair.other].liveCollider(pair.otherSerial);
        if (!own || !other || receiver.destroyPending() || own->object().destroyPending() ||
            other->object().destroyPending() || i >= receiver.behaviours().size())
            return;
        Behaviour& b = *receiver.behaviours()[i];
        if (b.handles(hook) && b.isActiveAndEnabled()) call(b, *own, *other);
    }
}

void PhysicsEvents::deliverContacts() {
    for (const ContactEvent& e : contacts_) {
        const PairRef sides[2] = {e.pair, {e.pair.other, e.pair.otherSerial, e.pair.own, e.pair.ownSerial}};
        const Hook hook = e.phase == Phase::Begin  ? Hook::ContactBegin
                          : e.phase == Phase::Stay ? Hook::ContactStay
                                                   : Hook::ContactEnd;
        for (int side = 0; side < 2; ++side) {
            const PairRef& pair = sides[side];
            const Vec3 normal = side == 0 ? e.normal : -e.normal;
            const auto call = [&](Behaviour& b, Collider& own, Collider& other) {
                const Contact contact{other.object(), other, own, normal};
                switch (e.phase) {
                case Phase::Begin: b.OnContactBegin(contact); break;
                case Phase::Stay: b.OnContactStay(contact); break;
                case Phase::End: b.OnContactEnd(contact); break;
                }
            };
            // Looked up at delivery: an earlier callback may have removed the collider or moved it.
            const PhysicsProxy& own = proxies_[pair.own];
            // Delivery to either side needs both colliders, so once one is gone the rest of the
            // event is dropped.
            if (!own.liveCollider(pair.ownSerial)) break;
            const SceneObject& object = *own.object;
            const SceneObject* owner = own.owner;
            deliver(object, pair, hook, call);
            // Without the comparison, a body on the collider's own object would hear the same
            // contact twice.
            if (owner && owner != &object) deliver(*owner, pair, hook, call);
        }
    }
}

void PhysicsEvents::deliverTriggers() {
    for (const TriggerGroup& g : triggers_) {
        // An exit has no overlapping pair in this step, so it reports a collider from the previous
        // one.
        const PairRef& pair = g.overlaps ? g.now : g.was;
        const Phase phase = !g.overlapped ? Phase::Begin : (g.overlaps ? Phase::Stay : Phase::End);
        const Hook hook = phase == Phase::Begin  ? Hook::TriggerEnter
                          : phase == Phase::Stay ? Hook::TriggerStay
                                                 : Hook::TriggerExit;
        deliver(*g.receiver, pair, hook, [phase](Behaviour& b, Collider&, Collider& other) {
            switch (phase) {
            case Phase::Begin: b.OnTriggerEnter(other); break;
            case Phase::Stay: b.OnTriggerStay(other); break;
            case Phase::End: b.OnTriggerExit(other); break;
            }
        });
    }
}

} // namespace core::physics
