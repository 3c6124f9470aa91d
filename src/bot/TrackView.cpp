#include "bot/TrackView.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/anim/AnimParams.hpp"
#include "core/physics/Collider.hpp"
#include "core/scene/Scene.hpp"
#include "game/Vocabulary.hpp"

namespace bot {
namespace {

// Solids are seen from a little behind the runner (what it is still beside).
constexpr float kBehind = 3.0f;
// The capsule of a roll is 1.0 tall, the standing one 1.77.
constexpr float kLowCapsuleHeight = 1.4f;
// A look long after the last (a pause, a reload) gives no speeds.
constexpr double kMaxTrackingGap = 0.5;
// Nothing on the track moves faster than this; a bigger jump is a placement, not motion.
constexpr float kMaxObjectSpeed = 60.0f;
// Below this an axis counts as aligned with the world's.
constexpr float kAlignedTolerance = 1e-3f;
// A carrier further than this from where its speed put it has moved otherwise: along the track a
// little more, as a moving train's speed is measured over uneven frames.
constexpr float kWatchedAcross = 0.1f;
constexpr float kWatchedAlong = 0.3f;
// A plan reaches a little further than its running: the capsule's front and the steps forward that
// start its moves.
constexpr float kReachBeyond = 1.0f;

constexpr std::size_t kPickupRoom = 512;
constexpr std::size_t kTrackedRoom = 1024;

// A tag outside these groups returns false and leaves kind alone, so its collider is not listed as
// a solid.
bool solidKind(std::string_view tag, SolidKind& kind) {
    if (tag == tags::die) {
        kind = SolidKind::Crash;
        return true;
    }
    if (tag == tags::ship || tag == tags::shipnotdie || tag == tags::thanhchan || tag == tags::cau) {
        kind = SolidKind::Stumble;
        return true;
    }
    if (tag == tags::wall || tag == tags::mai || tag == tags::headship || tag == tags::upcamera ||
        tag == tags::taungang) {
        kind = SolidKind::Ground;
        return true;
    }
    return false;
}

bool pickupKind(std::string_view tag, PickupKind& kind) {
    struct Entry {
        std::string_view tag;
        PickupKind kind;
    };
    static constexpr Entry kPickups[] = {
        {tags::coin, PickupKind::Coin},         {tags::key, PickupKind::Key},
        {tags::iteamgiay, PickupKind::PowerUp}, {tags::x2coin, PickupKind::PowerUp},
        {tags::namcham, PickupKind::PowerUp},   {tags::van, PickupKind::PowerUp},
        {tags::bay, PickupKind::Flight},        {tags::baycao, PickupKind::Flight},
        {tags::hopqua, PickupKind::Box},
    };
    for (const Entry& e : kPickups) {
        if (e.tag == tag) {
            kind = e.kind;
            return true;
        }
    }
    return false;
}

bool shownChild(const core::SceneObject& parent, std::string_view name) {
    const core::SceneObject* child = parent.child(name);
    return child && child->activeInHierarchy();
}

} // namespace

TrackView::TrackView() {
    solids_.reserve(kMostSolids);
    pickups_.reserve(kPickupRoom);
    tracked_.reserve(kTrackedRoom);
    trackedNext_.reserve(kTrackedRoom);
    watched_.reserve(kTrackedRoom);
}

void TrackView::seeRunner(const core::Scene& scene) {
    runner_ = RunnerSight{};
    const core::SceneObject* runner = runnerRef_.get();
    if (!runner) {
        runner = scene.find(names::Player);
        runnerRef_ = runner;
    }
    if (!runner) return;
    runner_.present = true;
    runner_.position = runner->position();
    if (const core::PhysicsBody* body = runner->body()) runner_.velocity = body->velocity;
    runner_.low = low(*runner);
    runner_.sneakers = shownChild(*runner, names::giayleft) || shownChild(*runner, names::santagiayleft);
    const core::SceneObject* officer = officerRef_.get();
    if (!officer) {
        officer = scene.findIncludingInactive(names::police);
        officerRef_ = officer;
    }
    runner_.officerClose = officer && officer->activeInHierarchy();
    // The pose of the character shown.
    for (const core::SceneObject* child : runner->children()) {
        const core::AnimParams* pose = child->activeInHierarchy() ? child->get<core::AnimParams>() : nullptr;
        if (!pose) continue;
        runner_.jumpPose = pose->getBool(anim::jump);
        runner_.onBoard = pose->getBool(anim::van);
        break;
    }
}

bool TrackView::low(const core::SceneObject& runner) {
    bool isLow = false;
    for (const auto& c : runner.colliders())
        if (c->shape() == core::ColliderShape::Capsule && !c->isTrigger()) isLow = c->height() < kLowCapsuleHeight;
    return isLow;
}

RunnerSight TrackView::glance() const {
    RunnerSight sight;
    const core::SceneObject* runner = runnerRef_.get();
    if (!runner) return sight;
    sight.present = true;
    sight.position = runner->position();
    sight.low = low(*runner);
    return sight;
}

void TrackView::look(const core::Scene& scene, float ahead) {
    lastTime_ = time_;
    time_ = scene.time().time;
    solids_.clear();
    pickups_.clear();
    trackedNext_.clear();
    watched_.clear();
    seeRunner(scene);
    if (!runner_.present) return;
    nearZ_ = runner_.position.z - kBehind;
    farZ_ = runner_.position.z + ahead;

    const core::SceneObject* runner = runnerRef_.get();
    for (const core::SceneObject* root : scene.roots()) {
        if (root == runner || !root->activeInHierarchy()) continue;
        visit(*root);
    }
    std::swap(tracked_, trackedNext_);
    trackedCursor_ = 0;
    std::sort(solids_.begin(), solids_.end(), [](const Solid& a, const Solid& b) { return a.min.z < b.min.z; });
    std::sort(pickups_.begin(), pickups_.end(),
              [](const Pickup& a, const Pickup& b) { return a.position.z < b.position.z; });
}

void TrackView::visit(const core::SceneObject& object) {
    // A piece's colliders sit on its parts (a train's front, sides and roof), which move with it.
    const core::SceneObject* carrier = object.parent() ? object.parent() : &object;
    // Siblings share a parent, so one measured speed serves all parts of a train visited in a row;
    // a change of parent drops it.
    if (carrier != currentCarrier_) {
        currentCarrier_ = carrier;
        currentSpeedKnown_ = false;
    }
    for (const auto& c : object.colliders())
        if (c->enabled()) addCollider(*c);
    for (const core::SceneObject* child : object.children())
        if (child->activeInHierarchy()) visit(*child);
}

void TrackView::addCollider(const core::Collider& collider) {
    const std::string_view tag = collider.object().tag();
    SolidKind solid = SolidKind::Ground;
    PickupKind pickup = PickupKind::Coin;
    const bool isPickup = collider.isTrigger() && pickupKind(tag, pickup);
    const bool isSolid = !collider.isTrigger() && solidKind(tag, solid);
    if (!isPickup && !isSolid) return;

    const core::Mat4& m = collider.object().worldMatrix();
    const core::Vec3 centre(m * core::Vec4(collider.centre(), 1.0f));
    const core::Vec3 axes[3] = {core::Vec3(m[0]), core::Vec3(m[1]), core::Vec3(m[2])};
    core::Vec3 extent(0.0f);
    core::Vec3 half(0.0f);
    switch (collider.shape()) {
    case core::ColliderShape::Box:
        half = collider.size() * 0.5f;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                extent[i] += std::fabs(axes[j][i]) * half[j];
        break;
    case core::ColliderShape::Sphere: {
        const float scale = std::max({glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2])});
        extent = core::Vec3(collider.radius() * scale);
        break;
    }
    case core::ColliderShape::Capsule: {
        const float radius = collider.radius() * std::max(glm::length(axes[0]), glm::length(axes[2]));
        const float segment = std::max(0.0f, collider.height() * 0.5f - collider.radius());
        for (int i = 0; i < 3; ++i)
            extent[i] = std::fabs(axes[1][i]) * segment + radius;
        break;
    }
    }
    if (centre.z + extent.z < nearZ_ || centre.z - extent.z > farZ_) return;

    if (isPickup) {
        if (pickups_.size() < pickups_.capacity()) pickups_.push_back({centre, extent.x, pickup});
        return;
    }
    if (solids_.size() >= solids_.capacity()) return;
    Solid s;
    s.min = centre - extent;
    s.max = centre + extent;
    s.kind = solid;
    s.speedZ = carrierSpeed();
    // The solids of a carrier are seen one after another.
    if (solid != SolidKind::Ground) {
        if (!watched_.empty() && watched_.back().carrier.get() == currentCarrier_)
            watched_.back().farthest = std::max(watched_.back().farthest, s.max.z);
        else if (watched_.size() < watched_.capacity())
            watched_.push_back({currentCarrier_, currentCarrier_->position(), s.speedZ, s.max.z});
    }
    if (collider.shape() == core::ColliderShape::Box) {
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (i != j && std::fabs(axes[j][i]) > kAlignedTolerance * glm::length(axes[j])) s.oriented = true;
        if (s.oriented) {
            s.centre = centre;
            for (int j = 0; j < 3; ++j)
                s.halfAxes[j] = axes[j] * half[j];
        }
    }
    solids_.push_back(s);
}

float TrackView::carrierSpeed() {
    if (currentSpeedKnown_) return currentSpeed_;
    currentSpeedKnown_ = true;
    currentSpeed_ = 0.0f;
    const core::ObjectRef ref = currentCarrier_;
    const core::Vec3 now = currentCarrier_->position();
    const double gap = time_ - lastTime_;
    // The scene is walked in the same order at every look, so the last look's place for this
    // carrier is found just after the previous carrier's.
    for (std::size_t n = 0; n < tracked_.size(); ++n) {
        const std::size_t i = (trackedCursor_ + n) % tracked_.size();
        const Tracked& t = tracked_[i];
        if (t.carrier != ref) continue;
        trackedCursor_ = i + 1;
        // From z 50 to 49.5 in 0.05 s gives -10. A move of 10 units in 0.1 s would be 100, over
        // the limit, so the speed stays at the 0 set above.
        const float speed = gap > 0.0 ? static_cast<float>((now.z - t.position.z) / gap) : 0.0f;
        if (gap <= kMaxTrackingGap && std::fabs(speed) <= kMaxObjectSpeed) currentSpeed_ = speed;
        break;
    }
    // Recorded even when no speed was found, so that the next look has a position to compare with.
    if (trackedNext_.size() < trackedNext_.capacity()) trackedNext_.push_back({ref, now});
    return currentSpeed_;
}

bool TrackView::stillAsSeen(double time, float runnerZ) const {
    const auto since = static_cast<float>(time - time_);
    for (const Watched& w : watched_) {
        // What has left (switched off behind the runner, or passed through) hurts no more.
        const core::SceneObject* carrier = w.carrier.get();
        if (!carrier || !carrier->activeInHierarchy()) continue;
        const float shift = w.speedZ * since;
        if (w.farthest + shift < runnerZ) continue; // passed
        const core::Vec3 p = carrier->position();
        if (std::fabs(p.x - w.position.x) > kWatchedAcross || std::fabs(p.y - w.position.y) > kWatchedAcross ||
            std::fabs(p.z - (w.position.z + shift)) > kWatchedAlong)
            return false;
    }
    return true;
}

double TrackView::nextInReach(float speed, float horizon, float xMin, float xMax) const {
    const float reach = runner_.position.z + speed * horizon + kReachBeyond;
    double soonest = 1.0e9;
    for (const Solid& s : solids_) {
        if (s.kind == SolidKind::Ground || s.min.z <= reach || speed <= s.speedZ) continue;
        if (s.max.x < xMin || s.min.x > xMax) continue;
        // The reach runs on at the runner's speed; the solid comes toward it at its own.
        soonest = std::min(soonest, static_cast<double>((s.min.z - reach) / (speed - s.speedZ)));
    }
    return time_ + soonest;
}

// The solid is taken where it stood at the look: for a moving one, groundUnder subtracts the shift
// from z before asking.
bool TrackView::topAt(const Solid& s, float x, float z, float& top) {
    if (!s.oriented) {
        if (x < s.min.x - kFootReach || x > s.max.x + kFootReach || z < s.min.z - kFootReach ||
            z > s.max.z + kFootReach)
            return false;
        top = s.max.y;
        return true;
    }
    // A ray straight down through (x, z) enters the rotated box through its top.
    const core::Vec3 origin(x, s.max.y + 1.0f, z);
    // The ray starts 1 above the bounds and needs the height plus 1 to reach the bottom, so this
    // length always covers the box.
    float enter = 0.0f, leave = 2.0f * (s.max.y - s.min.y) + 2.0f;
    for (const core::Vec3& axis : s.halfAxes) {
        const float halfLength = glm::length(axis);
        if (halfLength <= 0.0f) return false;
        const core::Vec3 unit = axis / halfLength;
        const float along = glm::dot(unit, s.centre - origin);
        const float rate = -unit.y; // the ray's direction is -y
        // The ray runs parallel to this pair of faces and cannot cross them: it is either between
        // them all the way or misses the box.
        if (std::fabs(rate) < kAlignedTolerance) {
            if (std::fabs(along) > halfLength) return false;
            continue;
        }
        // For a box from y 0 to 2 given a quarter turn about y, the origin is at 3, along is -2
        // and rate is -1 on the upright axis: the crossings are 3 and 1, swapped, so enter becomes
        // 1 and the top 3 - 1 = 2.
        float t1 = (along - halfLength) / rate, t2 = (along + halfLength) / rate;
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        if (enter > leave) return false;
    }
    top = origin.y - enter;
    return true;
}

} // namespace bot
