#include "core/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <vector>

#include "core/base/Assert.hpp"
#include "core/physics/PhysicsBroadphase.hpp"
#include "core/physics/PhysicsEvents.hpp"
#include "core/physics/PhysicsProxy.hpp"
#include "core/scene/SceneObject.hpp"
#include "core/scene/TagIds.hpp"

namespace core {
namespace {

using physics::Aabb;
using physics::PhysicsProxy;
using physics::Separation;
using physics::WorldShape;

// A solid pair closer than this still touches: a body resting on a box keeps its contact from one
// step to the next instead of flickering between begin and end.
constexpr float kContactSkin = 0.01f;
// The longest move of one sub-step, whatever the body's size.
constexpr float kMaxSweepIncrement = 0.2f;
// Guards against degenerate (zero-sized) colliders asking for endless sub-steps.
constexpr float kMinSweepIncrement = 0.01f;
// A safety cap: a move longer than this many increments (at least 20 m) is sub-stepped coarser.
constexpr int kMaxSubSteps = 2048;
// Push-out passes per sub-step, enough for a body wedged between a floor and a wall or two.
constexpr int kResolveIterations = 4;
// Overlaps below this are float noise, not worth a push.
constexpr float kPenetrationSlop = 1e-5f;
// The tags a body looks for are kept as bits by their numbers (TagIds) below this: a game names
// far fewer tags.
constexpr std::size_t kSoughtBits = 256;
// Colliders this far outside a body's swept bounds are still tested: a push (up a ramp, out of a
// wall) can carry the body a little beyond where its own motion would.
constexpr float kCandidateMargin = 0.5f;

// What the object's behaviours override, as the callbacks see it.
std::uint16_t hooksOf(const SceneObject& object) {
    std::uint16_t hooks = 0;
    for (const auto& b : object.behaviours())
        hooks |= b->hooks();
    return hooks;
}

} // namespace

Vec3 PhysicsWorld::gravity = PhysicsWorld::kDefaultGravity;

struct PhysicsWorld::Impl {
    struct Body {
        SceneObject* owner = nullptr;
        std::vector<std::uint32_t> colliders; // proxy slots
        Vec3 lastPosition{0.0f};              // where the previous step left it
        bool placed = false;                  // has been through a step since it joined
        // The numbers (TagIds) of the tags it looks for, taken from the list named here.
        std::span<const std::string_view> soughtFrom;
        std::array<std::uint32_t, PhysicsBody::kMostSought> sought{};
        std::bitset<kSoughtBits> soughtBits; // the same for the numbers below kSoughtBits
    };

    // A collider without a body and what its shape was last built from. Every step checks each of
    // them for a move or a reshape, so the list is kept compact apart from the proxies.
    struct Watched {
        const Collider* collider;
        const SceneObject* object;
        std::uint64_t transformVersion;
        std::uint32_t shapeVersion;
        std::uint32_t slot;
        bool built;
    };

    std::vector<PhysicsProxy> proxies;
    std::vector<Watched> watched;
    std::vector<std::uint32_t> freeSlots;
    std::size_t registered = 0;
    std::vector<Body> bodies;
    // Collider lists of bodies that left, kept so a body joining again (a recycled pickup with a
    // body, a reactivated runner) allocates nothing.
    std::vector<std::vector<std::uint32_t>> spareColliderLists;
    physics::PhysicsBroadphase broadphase;
    physics::PhysicsEvents events{proxies};
    // What the body being simulated may meet, with what its sub-steps test first, side by side: a
    // body is tested against the same candidates at every sub-step and by each of its colliders.
    struct Candidate {
        Aabb bounds;
        std::uint32_t slot;
        bool trigger;
    };
    std::vector<std::uint32_t> nearSlots; // the broadphase's answer, before the sitting-out are dropped
    std::vector<Candidate> candidates;
    // For each of the simulated body's colliders and each candidate, where their pair was recorded
    // in this step (PhysicsEvents::record's place), so later sub-steps record it in the same place.
    std::vector<std::uint32_t> recordedAt;
    std::size_t mostBodyColliders = 0;

    void reserveForPairs();

    void attach(std::uint32_t slot);
    void detach(std::uint32_t slot);
    int bodyIndex(SceneObject& owner);
    void removeBody(std::size_t index);

    void refreshStaticColliders();
    void refreshBodyShapes(Body& body);
    Aabb bodyBounds(const Body& body) const;
    float sweepIncrement(const Body& body) const;
    void gatherCandidates(Body& body, const Aabb& swept);
    void resolve(const Body& body, Vec3& offset, Vec3& velocity) const;
    void detect(const Body& body, const Vec3& offset);
    void simulate(Body& body, float dt);
};

// --- registration -------------------------------------------------------------------------------

int PhysicsWorld::Impl::bodyIndex(SceneObject& owner) {
    for (std::size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i].owner == &owner) return static_cast<int>(i);
    std::vector<std::uint32_t> colliders;
    if (!spareColliderLists.empty()) {
        colliders = std::move(spareColliderLists.back());
        spareColliderLists.pop_back();
    }
    colliders.reserve(mostBodyColliders);
    Body body;
    body.owner = &owner;
    body.colliders = std::move(colliders);
    bodies.push_back(std::move(body));
    // a collider list is in a body or kept spare: never more lists than bodies at once
    spareColliderLists.reserve(bodies.capacity());
    return static_cast<int>(bodies.size() - 1);
}

void PhysicsWorld::Impl::removeBody(std::size_t index) {
    bodies[index].colliders.clear();
    spareColliderLists.push_back(std::move(bodies[index].colliders));
    if (index + 1 != bodies.size()) {
        bodies[index] = std::move(bodies.back());
        for (const std::uint32_t slot : bodies[index].colliders)
            proxies[slot].body = static_cast<int>(index);
    }
    bodies.pop_back();
}

void PhysicsWorld::Impl::attach(std::uint32_t slot) {
    PhysicsProxy& p = proxies[slot];
    p.object = &p.collider->object();
    p.owner = p.object->bodyOwner();
    p.objectHooks = hooksOf(*p.object);
    p.ownerHooks = p.owner ? hooksOf(*p.owner) : 0;
    if (!p.owner) { // placed in the broadphase by the next step's refresh
        p.watch = static_cast<int>(watched.size());
        watched.push_back({p.collider, &p.collider->object(), 0, 0, slot, false});
        return;
    }
    p.body = bodyIndex(*p.owner);
    std::vector<std::uint32_t>& own = bodies[static_cast<std::size_t>(p.body)].colliders;
    own.push_back(slot);
    if (own.size() > mostBodyColliders) {
        mostBodyColliders = own.size();
        reserveForPairs();
    }
}

// Room for every slot to be freed at once, placed in the broadphase or met by one body, and for as
// many pairs as there are slots, so removing or placing a collider, gathering what a body may meet
// or recording what it touches never allocates.
void PhysicsWorld::Impl::reserveForPairs() {
    const std::size_t slots = proxies.capacity();
    freeSlots.reserve(slots);
    watched.reserve(slots);
    broadphase.reserve(slots);
    nearSlots.reserve(slots);
    candidates.reserve(slots);
    recordedAt.reserve(slots * mostBodyColliders);
    events.reserve(slots);
}

void PhysicsWorld::Impl::detach(std::uint32_t slot) {
    PhysicsProxy& p = proxies[slot];
    if (p.owner) {
        const auto index = static_cast<std::size_t>(p.body);
        std::vector<std::uint32_t>& own = bodies[index].colliders;
        own.erase(std::find(own.begin(), own.end(), slot));
        if (own.empty()) removeBody(index);
    } else {
        broadphase.erase(slot);
        const auto index = static_cast<std::size_t>(p.watch);
        if (index + 1 != watched.size()) {
            watched[index] = watched.back();
            proxies[watched[index].slot].watch = p.watch;
        }
        watched.pop_back();
        p.watch = -1;
    }
    p.object = nullptr;
    p.owner = nullptr;
    p.body = -1;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::add(Collider& c) {
    if (c.proxy >= 0) return;
    Impl& w = *impl_;
    std::uint32_t slot;
    if (!w.freeSlots.empty()) {
        slot = w.freeSlots.back();
        w.freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(w.proxies.size());
        w.proxies.emplace_back();
        w.reserveForPairs();
    }
    PhysicsProxy& p = w.proxies[slot];
    p.collider = &c;
    ++p.serial;
    w.attach(slot);
    c.proxy = static_cast<int>(slot);
    ++w.registered;
}

void PhysicsWorld::reserve(std::size_t colliders, std::size_t bodyColliders) {
    Impl& w = *impl_;
    if (colliders <= w.proxies.capacity() && bodyColliders <= w.mostBodyColliders) return;
    if (colliders > w.proxies.capacity())
        w.proxies.reserve(std::max(colliders, w.proxies.capacity() * 2)); // doubled as the scene grows at load
    if (bodyColliders > w.mostBodyColliders) {
        w.mostBodyColliders = bodyColliders;
        for (Impl::Body& b : w.bodies)
            b.colliders.reserve(bodyColliders);
        for (std::vector<std::uint32_t>& spare : w.spareColliderLists)
            spare.reserve(bodyColliders);
    }
    w.reserveForPairs();
}

void PhysicsWorld::remove(Collider& c) {
    if (c.proxy < 0) return;
    Impl& w = *impl_;
    const auto slot = static_cast<std::uint32_t>(c.proxy);
    w.events.forget(slot);
    w.detach(slot);
    w.proxies[slot].collider = nullptr;
    w.freeSlots.push_back(slot);
    c.proxy = -1;
    --w.registered;
}

void PhysicsWorld::refreshOwner(Collider& c) {
    if (c.proxy < 0) return;
    Impl& w = *impl_;
    const auto slot = static_cast<std::uint32_t>(c.proxy);
    if (c.object().bodyOwner() == w.proxies[slot].owner) return;
    w.events.forget(slot);
    w.detach(slot);
    ++w.proxies[slot].serial;
    w.attach(slot);
}

void PhysicsWorld::behaviourAdded(const SceneObject& object) {
    Impl& w = *impl_;
    const std::uint16_t hooks = hooksOf(object);
    for (const auto& c : object.colliders())
        if (c->proxy >= 0) w.proxies[static_cast<std::size_t>(c->proxy)].objectHooks = hooks;
    for (const Impl::Body& body : w.bodies)
        if (body.owner == &object)
            for (const std::uint32_t slot : body.colliders)
                w.proxies[slot].ownerHooks = hooks;
}

std::size_t PhysicsWorld::colliderCount() const { return impl_->registered; }

// --- the step -----------------------------------------------------------------------------------

void PhysicsWorld::Impl::refreshStaticColliders() {
    for (Watched& w : watched) {
        if (w.built && w.transformVersion == w.object->transformVersion() && w.shapeVersion == w.collider->version())
            continue;
        PhysicsProxy& p = proxies[w.slot];
        p.shape = physics::worldShape(*w.collider, w.object->worldMatrix());
        p.bounds = p.shape.bounds();
        w.transformVersion = w.object->transformVersion();
        w.shapeVersion = w.collider->version();
        w.built = true;
        broadphase.set(w.slot, p.bounds);
    }
    broadphase.prepare();
}

void PhysicsWorld::Impl::refreshBodyShapes(Body& body) {
    for (const std::uint32_t slot : body.colliders) {
        PhysicsProxy& p = proxies[slot];
        p.shape = physics::worldShape(*p.collider, p.collider->object().worldMatrix());
        p.bounds = p.shape.bounds();
    }
}

Aabb PhysicsWorld::Impl::bodyBounds(const Body& body) const {
    Aabb box = proxies[body.colliders.front()].bounds;
    for (const std::uint32_t slot : body.colliders)
        box = box.merged(proxies[slot].bounds);
    return box;
}

float PhysicsWorld::Impl::sweepIncrement(const Body& body) const {
    // Solid colliders decide (they must not tunnel); a body of triggers only uses its triggers.
    float solid = kMaxSweepIncrement;
    float any = kMaxSweepIncrement;
    bool hasSolid = false;
    for (const std::uint32_t slot : body.colliders) {
        const PhysicsProxy& p = proxies[slot];
        if (!p.takesPart()) continue;
        const float reach = p.shape.halfThickness();
        any = std::min(any, reach);
        if (!p.collider->isTrigger()) {
            solid = std::min(solid, reach);
            hasSolid = true;
        }
    }
    return std::max(hasSolid ? solid : any, kMinSweepIncrement);
}

void PhysicsWorld::Impl::gatherCandidates(Body& body, const Aabb& swept) {
    nearSlots.clear();
    broadphase.query(swept, nearSlots);
    const std::size_t fromTrack = nearSlots.size();
    for (const Body& other : bodies) {
        if (&other == &body) continue;
        for (const std::uint32_t slot : other.colliders)
            if (proxies[slot].bounds.overlaps(swept)) nearSlots.push_back(slot);
    }
    const std::span<const std::string_view> looksFor = body.owner->body()->looksFor;
    if (looksFor.data() != body.soughtFrom.data() || looksFor.size() != body.soughtFrom.size()) {
        CORE_ASSERT(looksFor.size() <= body.sought.size(), "a body looks for more tags than it has room for");
        body.soughtFrom = looksFor;
        body.soughtBits.reset();
        for (std::size_t k = 0; k < looksFor.size(); ++k) {
            body.sought[k] = TagIds::of(looksFor[k]);
            if (body.sought[k] < kSoughtBits) body.soughtBits.set(body.sought[k]);
        }
    }
    const auto soughtEnd = body.sought.begin() + static_cast<std::ptrdiff_t>(looksFor.size());
    const auto sought = [&](const SceneObject& object) {
        const std::uint32_t tag = object.tagId();
        if (looksFor.empty()) return true;
        return tag < kSoughtBits ? body.soughtBits.test(tag)
                                 : std::find(body.sought.begin(), soughtEnd, tag) != soughtEnd;
    };
    candidates.clear();
    for (std::size_t i = 0; i < nearSlots.size(); ++i) {
        // The tag before the collider: most of what a zone spans is not what it looks for.
        const PhysicsProxy& q = proxies[nearSlots[i]];
        if (q.collider && (i >= fromTrack || sought(*q.object)) && q.takesPart())
            candidates.push_back({q.bounds, nearSlots[i], q.collider->isTrigger()});
    }
}

void PhysicsWorld::Impl::resolve(const Body& body, Vec3& offset, Vec3& velocity) const {
    for (int pass = 0; pass < kResolveIterations; ++pass) {
        bool pushed = false;
        for (const std::uint32_t own : body.colliders) {
            const PhysicsProxy& p = proxies[own];
            if (p.collider->isTrigger() || !p.takesPart()) continue;
            WorldShape shape = p.shape;
            shape.centre += offset;
            Aabb box = p.bounds.moved(offset);
            for (const Candidate& c : candidates) {
                if (c.trigger || !box.overlaps(c.bounds)) continue;
                Separation s;
                if (!physics::separation(shape, proxies[c.slot].shape, 0.0f, s) || s.depth <= kPenetrationSlop)
                    continue;
                const Vec3 push = s.normal * s.depth;
                offset += push;
                shape.centre += push;
                box = box.moved(push);
                const float into = glm::dot(velocity, s.normal);
                if (into < 0.0f) velocity -= into * s.normal;
                pushed = true;
            }
        }
        if (!pushed) return;
    }
}

void PhysicsWorld::Impl::detect(const Body& body, const Vec3& offset) {
    const std::size_t met = candidates.size();
    for (std::size_t k = 0; k < body.colliders.size(); ++k) {
        const std::uint32_t own = body.colliders[k];
        const PhysicsProxy& p = proxies[own];
        if (!p.takesPart()) continue;
        WorldShape shape = p.shape;
        shape.centre += offset;
        const Aabb box = p.bounds.moved(offset).grown(kContactSkin);
        const bool ownTrigger = p.collider->isTrigger();
        std::uint32_t* places = recordedAt.data() + k * met;
        for (std::size_t i = 0; i < met; ++i) {
            const Candidate& c = candidates[i];
            if (!box.overlaps(c.bounds)) continue;
            const bool trigger = ownTrigger || c.trigger;
            Separation s;
            if (physics::separation(shape, proxies[c.slot].shape, trigger ? 0.0f : kContactSkin, s))
                events.record(own, c.slot, s.normal, trigger, places[i]);
        }
    }
}

void PhysicsWorld::Impl::simulate(Body& body, float dt) {
    SceneObject& owner = *body.owner;
    if (owner.destroyPending()) return;
    PhysicsBody& rb = *owner.body();
    const bool dynamic = !rb.kinematic;
    if (dynamic && rb.useGravity) rb.velocity += PhysicsWorld::gravity * dt;

    // Shapes stand where the transform is now; the sweep offsets them from where the last step left
    // the body (`-carried`) through the transform's move, plus what velocity and pushes add.
    const Vec3 now = owner.position();
    const Vec3 carried = body.placed ? now - body.lastPosition : Vec3(0.0f);
    const Vec3 drift = dynamic ? rb.velocity * dt : Vec3(0.0f);
    const float distance = glm::length(carried) + glm::length(drift);
    const int steps = std::clamp(static_cast<int>(std::ceil(distance / sweepIncrement(body))), 1, kMaxSubSteps);
    const Aabb here = bodyBounds(body);
    gatherCandidates(body, here.moved(-carried).merged(here.moved(drift)).grown(kCandidateMargin));
    recordedAt.assign(body.colliders.size() * candidates.size(), 0u);

    Vec3 added(0.0f); // velocity and pushes, on top of the transform's own move
    for (int i = 1; i <= steps; ++i) {
        const float remaining = static_cast<float>(steps - i) / static_cast<float>(steps);
        if (dynamic) added += rb.velocity * (dt / static_cast<float>(steps));
        Vec3 offset = added - carried * remaining;
        if (dynamic) {
            resolve(body, offset, rb.velocity);
            added = offset + carried * remaining;
        }
        detect(body, offset);
    }

    if (added != Vec3(0.0f)) {
        owner.setPosition(now + added);
        for (const std::uint32_t slot : body.colliders) {
            PhysicsProxy& p = proxies[slot];
            p.shape.centre += added;
            p.bounds = p.bounds.moved(added);
        }
    }
    body.lastPosition = owner.position();
    body.placed = true;
}

void PhysicsWorld::teleport(SceneObject& object, const Vec3& worldPosition) {
    object.setPosition(worldPosition);
    for (Impl::Body& body : impl_->bodies)
        if (body.owner == &object) body.placed = false;
}

void PhysicsWorld::step(float dt) {
    Impl& w = *impl_;
    w.refreshStaticColliders();
    for (Impl::Body& body : w.bodies)
        w.refreshBodyShapes(body);
    for (Impl::Body& body : w.bodies)
        w.simulate(body, dt);
    w.events.raise();
}

} // namespace core
