#include "bot/RunnerModel.hpp"

#include <algorithm>
#include <cmath>

namespace bot {
namespace {

using namespace movement;

// Solids longer than this (the ground of a section, its side walls) are always checked.
constexpr float kLongSolid = 12.0f;
// A solid slower than this stands still.
constexpr float kStillSpeed = 0.05f;
// The feet climb onto a top at most this far above them in one step (ramps), and follow the
// ground down by at most this much without leaving it.
constexpr float kClimb = 0.6f;
constexpr float kStick = 0.05f;
// Below everything: no ground under the runner.
constexpr float kNoGround = -1000.0f;
// Past the outer lanes there is only the side wall.
constexpr float kLaneTolerance = 0.01f;
// The engine takes a step when the gathered time is within this of a whole step.
constexpr float kStepTolerance = 1e-6f;
// A wait ends in the first frame whose time reaches its end; frames of a sixtieth of a second add
// up to half a second exactly, give or take the rounding of the frame time.
constexpr float kWaitTolerance = 1e-5f;

} // namespace

const char* moveName(Move move) {
    switch (move) {
    case Move::None: return "run";
    case Move::Left: return "left";
    case Move::Right: return "right";
    case Move::Jump: return "jump";
    case Move::Roll: return "roll";
    }
    return "?";
}

SolidIndex::SolidIndex() {
    for (auto& columns : buckets_)
        for (Bucket& b : columns) {
            b.still.reserve(TrackView::kMostSolids);
            b.fronts.reserve(TrackView::kMostSolids);
            b.longs.reserve(TrackView::kMostSolids);
            b.moving.reserve(TrackView::kMostSolids);
        }
}

std::size_t SolidIndex::column(const Solid& s) {
    const float edge = kLaneWidth * 0.5f;
    if (s.max.x <= -edge) return 0;
    if (s.min.x >= edge) return 2;
    if (s.min.x >= -edge && s.max.x <= edge) return 1;
    return kAcross;
}

void SolidIndex::build(std::span<const Solid> solids) {
    solids_ = solids;
    for (auto& columns : buckets_)
        for (Bucket& b : columns) {
            b.still.clear();
            b.fronts.clear();
            b.longs.clear();
            b.moving.clear();
            b.longestStill = 0.0f;
        }
    for (std::size_t i = 0; i < solids.size(); ++i) {
        const Solid& s = solids[i];
        const Group group = s.kind == SolidKind::Ground ? Group::Ground : Group::Hurting;
        Bucket& b = buckets_[static_cast<std::size_t>(group)][column(s)];
        const auto index = static_cast<std::uint16_t>(i);
        const float length = s.max.z - s.min.z;
        if (std::fabs(s.speedZ) > kStillSpeed) {
            b.moving.push_back(index);
        } else if (length > kLongSolid) {
            b.longs.push_back(index);
        } else {
            b.still.push_back(index); // the look's solids are sorted by min z already
            b.fronts.push_back(s.min.z);
            b.longestStill = std::max(b.longestStill, length);
        }
    }
}

float RunnerState::rollLeft() const {
    float left = 0.0f;
    for (const float roll : rolls)
        if (roll > 0.0f && (left <= 0.0f || roll < left)) left = roll;
    return left;
}

bool RunnerModel::start(RunnerState& s, Move move) const {
    switch (move) {
    case Move::None: return true;
    case Move::Left:
    case Move::Right: {
        // The game queues a change swiped during another, but the two then share the routines that
        // steer them: the model keeps to one at a time.
        if (s.changing) return false;
        const float target =
            std::round(s.x / kLaneWidth) * kLaneWidth + (move == Move::Right ? kLaneWidth : -kLaneWidth);
        if (std::fabs(target) > kOuterLane + kLaneTolerance) return false;
        s.changing = true;
        s.laneTarget = target;
        s.vx = move == Move::Right ? kLaneSpeed : -kLaneSpeed;
        s.z += kStartStep;
        if (s.y > kRoofHopMinY && s.y < kRoofHopMaxY) {
            s.vy = kRoofHopSpeed;
            s.grounded = false;
        } else if (s.y >= kRoofHopMaxY) {
            s.vy = kHighSinkSpeed;
            s.grounded = false;
        }
        return true;
    }
    case Move::Jump:
        // Once per landing; and a lane change under way takes the take-off back at once.
        if (!s.canJump || s.changing) return false;
        s.z += kStartStep;
        s.grounded = false;
        s.canJump = false;
        s.vy = s.sneakers ? kSneakersJumpSpeed : kJumpSpeed;
        s.gravity = s.sneakers ? kSneakersJumpGravity : kJumpGravity;
        s.sneakersRise = s.sneakers;
        return true;
    case Move::Roll: {
        // Each roll stands the runner up when its half second is over, whatever came since.
        float* slot = std::min_element(s.rolls.begin(), s.rolls.end());
        *slot = kRollSeconds;
        s.low = true;
        s.vy = s.sneakers ? kSneakersRollPush : kRollPush;
        return true;
    }
    }
    return false;
}

float RunnerModel::groundUnder(const RunnerState& s, float t) const {
    float best = kNoGround;
    const float reach = s.bottom() + kClimb;
    index_.near(SolidIndex::Group::Ground, s.x - TrackView::kFootReach, s.x + TrackView::kFootReach, s.z - kRadius,
                s.z + kRadius, t, [&](const Solid& solid, float shift) {
                    float top = 0.0f;
                    if (TrackView::topAt(solid, s.x, s.z - shift, top) && top <= reach) best = std::max(best, top);
                });
    return best;
}

bool RunnerModel::frame(RunnerState& s, float t, float dt, Move move) const {
    s.physicsClock += dt;
    float stepAt = t;
    while (s.physicsClock + kStepTolerance >= kPhysicsStep) {
        s.physicsClock -= kPhysicsStep;
        physicsStep(s, stepAt);
        stepAt += kPhysicsStep;
    }
    // A roll's half second counts from the frame after the one it starts in; when it is over the
    // runner stands up after that frame's update, even if a roll started in it.
    bool standsUp = false;
    for (float& roll : s.rolls) {
        if (roll <= 0.0f) continue;
        roll -= dt;
        if (roll > kWaitTolerance) continue;
        roll = 0.0f;
        standsUp = true;
    }
    if (!start(s, move)) return false;
    s.z += speed_ * dt;
    if (standsUp && !s.sneakers) s.low = false;
    return true;
}

void RunnerModel::physicsStep(RunnerState& s, float t) const {
    const float h = kPhysicsStep;
    s.sweptFromZ = s.z;
    if (s.changing) {
        s.x += s.vx * h;
        if ((s.vx > 0.0f) == (s.x >= s.laneTarget)) {
            s.x = s.laneTarget;
            s.vx = 0.0f;
            s.changing = false;
        }
    }
    const float ground = groundUnder(s, t);
    const float feetOffset = s.bottom() - s.y;
    if (s.grounded) {
        if (ground >= s.bottom() - kStick) {
            land(s, ground, feetOffset); // on flat ground, or climbing a ramp
            return;
        } else {
            s.grounded = false; // ran off the end of a roof
            s.vy = std::min(s.vy, 0.0f);
        }
    }
    s.vy += s.gravity * h;
    s.y += s.vy * h;
    if (s.sneakersRise && s.y >= kSneakersCutHeight) {
        s.sneakersRise = false;
        s.vy = 0.0f;
        s.gravity = kSneakersFallGravity;
    }
    if (s.vy <= 0.0f && s.bottom() <= ground) land(s, ground, feetOffset);
}

void RunnerModel::land(RunnerState& s, float ground, float feetOffset) {
    s.y = ground - feetOffset;
    s.vy = 0.0f;
    s.grounded = true;
    s.canJump = true;
    s.sneakersRise = false;
}

} // namespace bot
