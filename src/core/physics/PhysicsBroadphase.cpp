/*
 * Tracks collider bounds by slot and finds the slots that overlap a box. Placing, moving and
 * erasing only update the slot and mark its tiers dirty, leaving outdated entries in the lists.
 * prepare() then rebuilds the dirty tiers and has to run before query(), whose binary search
 * relies on sorted fronts and an up-to-date longest length.
 */
#include "core/physics/PhysicsBroadphase.hpp"

#include <algorithm>
#include <cmath>

namespace core::physics {
namespace {

// Insertion sort re-sorts a nearly sorted tier (a few moved trains) in linear time; when a larger
// share of a tier is new (the track being laid) a full sort is cheaper.
constexpr int kInsertionSortShare = 8;

} // namespace

// Rounds up to a power of two: 3 m has a log2 of about 1.58, so it goes to tier 2, up to 4 m. The
// last tier takes whatever is longer than 1024 m. The negated test also sends a NaN length to tier
// 0.
int PhysicsBroadphase::tierFor(const Aabb& bounds) {
    const float length = bounds.max.z - bounds.min.z;
    if (!(length > kShortestTier)) return 0;
    const int tier = static_cast<int>(std::ceil(std::log2(length / kShortestTier)));
    return std::min(tier, kTiers - 1);
}

void PhysicsBroadphase::set(std::uint32_t slot, const Aabb& bounds) {
    if (slot >= slots_.size()) slots_.resize(slot + 1);
    Slot& s = slots_[slot];
    s.bounds = bounds;
    const int tier = tierFor(bounds);
    if (tier == s.tier) {
        tiers_[static_cast<std::size_t>(tier)].dirty = true;
        return;
    }
    if (s.tier >= 0) tiers_[static_cast<std::size_t>(s.tier)].dirty = true;
    s.tier = tier;
    // The tier number alone is not enough: a slot that goes from tier 2 to 3 and back before
    // prepare() has two entries in tier 2, and only the newer one carries this stamp.
    ++s.stamp;
    Tier& t = tiers_[static_cast<std::size_t>(tier)];
    t.entries.push_back({bounds.min.z, slot, s.stamp});
    ++t.added;
    t.dirty = true;
}

void PhysicsBroadphase::reserve(std::size_t slots) {
    slots_.reserve(slots);
    for (Tier& t : tiers_)
        t.entries.reserve(slots);
}

void PhysicsBroadphase::erase(std::uint32_t slot) {
    if (slot >= slots_.size() || slots_[slot].tier < 0) return;
    Slot& s = slots_[slot];
    tiers_[static_cast<std::size_t>(s.tier)].dirty = true;
    s.tier = -1;
    ++s.stamp;
}

bool PhysicsBroadphase::isCurrent(const Entry& e, int tier) const {
    const Slot& s = slots_[e.slot];
    return s.tier == tier && s.stamp == e.stamp;
}

void PhysicsBroadphase::rebuild(Tier& tier, int index) {
    std::size_t kept = 0;
    tier.longest = 0.0f;
    for (const Entry& e : tier.entries) {
        if (!isCurrent(e, index)) continue;
        const Aabb& b = slots_[e.slot].bounds;
        tier.longest = std::max(tier.longest, b.max.z - b.min.z);
        // Compacts in place: kept never passes the entry being read, so no unread entry is
        // overwritten.
        tier.entries[kept++] = {b.min.z, e.slot, e.stamp};
    }
    tier.entries.resize(kept);
    const auto byFront = [](const Entry& a, const Entry& b) { return a.front < b.front; };
    // With 80 entries kept, 10 added ones still take the insertion sort and 11 take the full sort.
    if (tier.added * kInsertionSortShare > static_cast<int>(kept)) {
        std::sort(tier.entries.begin(), tier.entries.end(), byFront);
    } else {
        for (std::size_t i = 1; i < kept; ++i) {
            const Entry e = tier.entries[i];
            std::size_t j = i;
            for (; j > 0 && byFront(e, tier.entries[j - 1]); --j)
                tier.entries[j] = tier.entries[j - 1];
            tier.entries[j] = e;
        }
    }
    tier.added = 0;
    tier.dirty = false;
}

void PhysicsBroadphase::prepare() {
    for (int i = 0; i < kTiers; ++i)
        if (tiers_[static_cast<std::size_t>(i)].dirty) rebuild(tiers_[static_cast<std::size_t>(i)], i);
}

void PhysicsBroadphase::query(const Aabb& box, std::vector<std::uint32_t>& out) const {
    for (int i = 0; i < kTiers; ++i) {
        const Tier& tier = tiers_[static_cast<std::size_t>(i)];
        if (tier.entries.empty()) continue;
        // For a box starting at z 100 and a longest collider of 8, the search starts at 92: one
        // starting earlier would end before the box.
        const float from = box.min.z - tier.longest;
        auto it = std::lower_bound(tier.entries.begin(), tier.entries.end(), from,
                                   [](const Entry& e, float z) { return e.front < z; });
        for (; it != tier.entries.end() && it->front <= box.max.z; ++it)
            if (isCurrent(*it, i) && slots_[it->slot].bounds.overlaps(box)) out.push_back(it->slot);
    }
}

} // namespace core::physics
