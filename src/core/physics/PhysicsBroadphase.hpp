#pragma once
// The colliders that belong to no body (track, obstacles, pickups), sorted along z so that a query
// finds what lies near a body by binary search instead of visiting the whole track.
//
// Colliders are sorted by the front of their bounds. A query must also catch long colliders that
// start well before the queried range, so colliders are kept in tiers by their length along z
// (each tier at most twice as long as the one before); a tier is searched from its own longest
// collider's length before the range, so a few long ground slabs do not widen the search among
// the many short obstacles and pickups.

#include <array>
#include <cstdint>
#include <vector>

#include "core/physics/PhysicsShapes.hpp"

namespace core::physics {

class PhysicsBroadphase {
public:
    // Places or moves the collider in slot `slot` (the physics world's proxy slot).
    void set(std::uint32_t slot, const Aabb& bounds);
    void erase(std::uint32_t slot);
    // Makes room for slots below `slots`, so placing their colliders allocates nothing, in whichever
    // tier they land (untouched room costs no resident memory).
    void reserve(std::size_t slots);
    const Aabb& bounds(std::uint32_t slot) const { return slots_[slot].bounds; }

    // Re-sorts what changed since the last call; queries see the state as of the last prepare.
    void prepare();
    // Appends to `out` the slots whose bounds overlap `box`.
    void query(const Aabb& box, std::vector<std::uint32_t>& out) const;

private:
    static constexpr int kTiers = 12;
    static constexpr float kShortestTier = 1.0f; // tier 0: up to 1 m along z; tier k: up to 2^k m

    struct Entry {
        float front; // bounds.min.z when last prepared
        std::uint32_t slot;
        std::uint32_t stamp; // the slot's stamp when the entry was made; stale entries are dropped
    };
    struct Tier {
        std::vector<Entry> entries;
        float longest = 0.0f; // longest collider along z in this tier
        int added = 0;        // entries appended since the last prepare
        bool dirty = false;
    };
    struct Slot {
        Aabb bounds;
        int tier = -1;
        std::uint32_t stamp = 0;
    };

    static int tierFor(const Aabb& bounds);
    bool isCurrent(const Entry& e, int tier) const;
    void rebuild(Tier& tier, int index);

    std::array<Tier, kTiers> tiers_;
    std::vector<Slot> slots_;
};

} // namespace core::physics
