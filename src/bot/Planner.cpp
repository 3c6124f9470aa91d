#include "bot/Planner.hpp"

#include <algorithm>
#include <bitset>
#include <cmath>

namespace bot {
namespace {

using namespace movement;

// Scores. A hit outweighs everything else, and a later hit is better than an earlier one. A hit
// late in the horizon weighs less: plans of two moves cannot show every way out that far ahead,
// and the planner looks again every frame. Up to kSureHit a hit counts in full, then falls off
// steeply, to kFarHitWeight at the horizon, still far more than any coin. A stumble is nearly as
// bad as a crash: the officer closes in; while he is already close behind, it is a catch and
// counts as a crash.
constexpr float kCrashScore = -1.0e6f;
constexpr float kStumbleScore = -6.0e5f;
constexpr float kLaterHitPerSecond = 1.0e3f;
constexpr float kSureHit = 1.0f;
constexpr float kFarHitWeight = 0.02f;
constexpr float kCloseScore = -300.0f;
// Every tenth of a unit kept from what would hurt is worth a coin, up to a limit: jumps are timed
// to clear the middle of the arc, and dodges are made early rather than at the last moment.
constexpr float kClearanceScore = 100.0f;
constexpr float kClearanceCap = 0.4f;
constexpr float kCoinScore = 10.0f;
constexpr float kKeyScore = 60.0f;
constexpr float kPowerUpScore = 40.0f;
constexpr float kFlightScore = 80.0f;
constexpr float kBoxScore = 30.0f;
constexpr float kMoveCost = 3.0f;
// Waiting to make a move that is needed anyway costs a little, so it is made early.
constexpr float kDeferCostPerSecond = 2.0f;
// The middle lane leaves a way out on both sides.
constexpr float kOffMiddleCost = 4.0f;

// The physics touches within a skin of 0.01; the model's capsule is a box, so a little more.
constexpr float kContactSkin = 0.02f;
// A clean pass keeps at least this far from anything that hurts (a train's sides end just under
// its roof, so riding the roof passes this close).
constexpr float kSafetyMargin = 0.05f;
// The sneakers' spring bounces the runner off the ground whenever the soles meet it, up at 5 under
// a gravity of 15, as the running feet come and go: no plan can time that, so what hangs over the
// runner must clear its top by the height of a bounce as well.
constexpr float kSpringRise = 0.85f;
// The runner's pickup trigger around its capsule centre (0.08 below its origin).
constexpr float kPickupHalfX = 0.6f, kPickupHalfY = 0.95f, kPickupHalfZ = 0.6f;
constexpr float kPickupCentreY = -0.08f;
constexpr float kPickupReach = 2.0f; // pickups further along than this cannot be touched this step
// Pickups further ahead than a plan reaches (its horizon at top speed) do not change the choice.
constexpr float kPrizeLookAhead = 45.0f;

// A lane change under way when sideways speed is above this.
constexpr float kChangingSpeed = 1.0f;
// The runner counts as on the ground this close above it, not rising.
constexpr float kGroundedGap = 0.1f;
constexpr float kGroundedRise = 0.5f;

// Beyond its own moves a plan plays on by reflex, as a player would: it jumps a face low enough
// to clear (a jump lifts the feet 2.8, the most it clears is a little less) when it is this many
// seconds away, and rolls under one that leaves room (a roll is 1.0 tall) when it is closer still.
// So a plan that puts the runner in a lane with barriers to jump is not judged a crash.
constexpr float kJumpLead = 0.3f;
constexpr float kReflexesAfter = 0.35f;
constexpr float kJumpableHeight = 2.5f;
constexpr float kRollLead = 0.15f;
constexpr float kRollUnderHeight = 1.05f;

constexpr Move kMoves[] = {Move::None, Move::Left, Move::Right, Move::Jump, Move::Roll};
constexpr float kSecondDelays[] = {0.1f, 0.25f, 0.4f, 0.6f, 0.85f, 1.15f, 1.5f};

int latencyFrames(Move m) {
    switch (m) {
    case Move::Left:
    case Move::Right: return kLaneLatencyFrames;
    case Move::Jump: return kJumpLatencyFrames;
    case Move::Roll: return kRollLatencyFrames;
    case Move::None: return 0;
    }
    return 0;
}

// How far apart the runner's box and a solid are: the largest gap along any axis (negative when
// they overlap). Along the track the box reaches back to where the last physics step found the
// runner: the next step sweeps it from there with the capsule it has now (a roll that ends while
// the bar is still over that place hits it).
float separation(const RunnerState& s, const Solid& b, float shift) {
    const float gapX = std::max(b.min.x - (s.x + kRadius), (s.x - kRadius) - b.max.x);
    const float top = s.top() + (s.sneakers ? kSpringRise : 0.0f);
    const float gapY = std::max(b.min.y - top, s.bottom() - b.max.y);
    const float back = std::min(s.sweptFromZ, s.z) - kRadius;
    const float gapZ = std::max(b.min.z + shift - (s.z + kRadius), back - (b.max.z + shift));
    return std::max(gapX, std::max(gapY, gapZ));
}

bool touches(const RunnerState& s, const Pickup& p) {
    return std::fabs(p.position.x - s.x) < kPickupHalfX + p.radius &&
           std::fabs(p.position.y - (s.y + kPickupCentreY)) < kPickupHalfY + p.radius &&
           std::fabs(p.position.z - s.z) < kPickupHalfZ + p.radius;
}

float prizeScore(PickupKind k) {
    switch (k) {
    case PickupKind::Coin: return kCoinScore;
    case PickupKind::Key: return kKeyScore;
    case PickupKind::PowerUp: return kPowerUpScore;
    case PickupKind::Flight: return kFlightScore;
    case PickupKind::Box: return kBoxScore;
    }
    return 0.0f;
}

// Something to collect within the reach of a plan.
bool prizesAhead(const TrackView& view) {
    const float z = view.runner().position.z;
    for (const Pickup& p : view.pickups())
        if (p.position.z > z && p.position.z < z + kPrizeLookAhead) return true;
    return false;
}

} // namespace

RunnerState Planner::startState(const TrackView& view, const Moment& moment, const RunnerModel& model) const {
    const RunnerSight& r = view.runner();
    RunnerState s;
    s.x = r.position.x;
    s.y = r.position.y;
    s.z = r.position.z;
    s.vx = r.velocity.x;
    s.vy = r.velocity.y;
    s.low = r.low;
    s.sneakers = r.sneakers;
    s.gravity = moment.gravity;
    s.rolls = moment.rolls;
    s.physicsClock = moment.physicsPhase;
    s.sweptFromZ = s.z;
    if (std::fabs(s.vx) > kChangingSpeed) {
        s.changing = true;
        // The lane the change is heading for: the next one in its direction.
        const float lanes = s.x / kLaneWidth;
        s.laneTarget = (s.vx > 0.0f ? std::floor(lanes) + 1.0f : std::ceil(lanes) - 1.0f) * kLaneWidth;
        s.laneTarget = std::clamp(s.laneTarget, -kOuterLane, kOuterLane);
    } else {
        s.vx = 0.0f;
    }
    s.grounded = s.vy <= kGroundedRise && s.bottom() - model.groundUnder(s, 0.0f) < kGroundedGap;
    s.canJump = s.grounded || !r.jumpPose;
    return s;
}

Planner::Planner() {
    chosenPath_.reserve(kMostPathFrames);
    for (std::vector<Rollout>& spine : spines_)
        spine.reserve(kMostSpineFrames);
}

Planner::Timing Planner::timing(const Plan& plan, float dt) {
    Timing t;
    t.steps = static_cast<int>(std::ceil(kHorizon / dt));
    t.firstFrame = latencyFrames(plan.first);
    t.secondFrame =
        plan.second == Move::None ? -1 : static_cast<int>(std::lround(plan.secondAt / dt)) + latencyFrames(plan.second);
    // Reflexes only once the plan's own moves are made, and not in the next moments: what must be
    // done now, the plan must do itself.
    t.reflexesFrom = std::max({t.firstFrame, t.secondFrame, static_cast<int>(std::ceil(kReflexesAfter / dt))}) + 1;
    // A reflex is a swipe like any other: it waits for the press spacing after the one before.
    t.spacingFrames = static_cast<int>(std::ceil(kPressSpacing / dt));
    t.lastPress = plan.second != Move::None  ? t.secondFrame - latencyFrames(plan.second)
                  : plan.first != Move::None ? 0
                                             : -t.spacingFrames;
    return t;
}

Planner::Rollout Planner::begin(const TrackView& view, const Moment& moment) const {
    Rollout r;
    r.s = startState(view, moment, RunnerModel(index_, moment.speed));
    r.out.valid = true;
    r.clearance = kClearanceCap;
    return r;
}

void Planner::play(Rollout& r, const TrackView& view, const Moment& moment, const Plan& plan, const Timing& when,
                   int until, std::vector<RunnerState>* path) const {
    const RunnerModel model(index_, moment.speed);
    const float dt = moment.frameTime;
    const std::span<const Pickup> pickups = view.pickups();
    RunnerState& s = r.s;
    Outcome& out = r.out;
    for (; r.frame < std::min(until, when.steps) && !r.over; ++r.frame) {
        const int i = r.frame;
        Move move = i == when.firstFrame ? plan.first : i == when.secondFrame ? plan.second : Move::None;
        if (i >= when.reflexesFrom && (move = r.reflex) != Move::None) {
            const int press = i - latencyFrames(move);
            if (press - r.lastPress < when.spacingFrames) {
                move = Move::None;
            } else {
                if (r.reflexes++ == 0) out.reflexPressFrame = press;
                r.lastPress = press;
            }
        }
        if (!model.frame(s, r.t, dt, move)) {
            out = Outcome{};
            r.over = true;
            break;
        }
        r.t += dt;
        if (path && path->size() < path->capacity()) path->push_back(s);

        // What the step passes close to, and the first head-on face ahead in the runner's lane within
        // the lead of a jump, for a reflex in the next frame: one look along the lane for both.
        // Nothing further across than the reach changes the clearance.
        const float reach = kRadius + kClearanceCap;
        const float nearFrom = s.z - reach, nearTo = s.z + reach;
        const float front = s.z + kRadius, leadTo = front + moment.speed * kJumpLead;
        const Solid* next = nullptr;
        float nextShift = 0.0f;
        index_.near(SolidIndex::Group::Hurting, s.x - reach, s.x + reach, nearFrom, std::max(nearTo, leadTo), r.t,
                    [&](const Solid& b, float shift) {
                        const float from = b.min.z + shift, to = b.max.z + shift;
                        if (to >= nearFrom && from <= nearTo) {
                            const float gap = separation(s, b, shift);
                            r.clearance = std::min(r.clearance, gap);
                            if (gap < kContactSkin) (b.kind == SolidKind::Crash ? out.crash : out.stumble) = true;
                        }
                        if (b.kind != SolidKind::Crash || b.max.x <= s.x - kRadius || b.min.x >= s.x + kRadius) return;
                        if (to < front || from > leadTo || from < front || b.max.y <= s.bottom() || b.min.y >= s.top())
                            return;
                        if (!next || from < next->min.z + nextShift) {
                            next = &b;
                            nextShift = shift;
                        }
                    });
        r.reflex = reflex(s, moment.speed, next, nextShift);
        if (out.crash || out.stumble) {
            r.over = true;
            break;
        }

        while (r.firstPickup < pickups.size() && pickups[r.firstPickup].position.z < s.z - kPickupReach)
            ++r.firstPickup;
        for (std::size_t k = r.firstPickup; k < pickups.size() && k < kMostPickups; ++k) {
            const Pickup& p = pickups[k];
            if (p.position.z > s.z + kPickupReach) break;
            if (r.taken[k] || !touches(s, p)) continue;
            r.taken[k] = true;
            r.prizes += prizeScore(p.kind);
            if (p.kind == PickupKind::Coin)
                ++out.coins;
            else
                ++out.prizes;
        }
    }
    if (r.frame >= when.steps) r.over = true;
}

Outcome Planner::finish(const Rollout& r, const TrackView& view, const Plan& plan) const {
    if (!r.out.valid) return Outcome{};
    Outcome out = r.out;
    const float t = r.t;
    out.close = r.clearance < kSafetyMargin;
    out.clearance = r.clearance;
    out.until = t;
    out.endX = r.s.x;

    out.score = r.prizes + kClearanceScore * std::max(0.0f, r.clearance);
    if (out.crash || out.stumble) {
        const float far = std::clamp((t - kSureHit) / (kHorizon - kSureHit), 0.0f, 1.0f);
        const float weight = std::pow(kFarHitWeight, far);
        const bool caught = out.crash || view.runner().officerClose;
        out.score += (caught ? kCrashScore : kStumbleScore) * weight + kLaterHitPerSecond * t;
    }
    if (out.close) out.score += kCloseScore;
    out.score -= kMoveCost * static_cast<float>((plan.first != Move::None) + (plan.second != Move::None) + r.reflexes);
    if (plan.first == Move::None && plan.second != Move::None) out.score -= kDeferCostPerSecond * plan.secondAt;
    out.score -= kOffMiddleCost * std::fabs(out.endX) / kLaneWidth;
    return out;
}

Outcome Planner::simulate(const TrackView& view, const Moment& moment, const Plan& plan,
                          std::vector<RunnerState>* path) const {
    const Timing when = timing(plan, moment.frameTime);
    Rollout r = begin(view, moment);
    r.lastPress = when.lastPress;
    play(r, view, moment, plan, when, when.steps, path);
    return finish(r, view, plan);
}

Outcome Planner::branch(const TrackView& view, const Moment& moment, const Plan& plan) {
    // Until the frame its second move starts in (or its reflexes may), the plan plays as its first
    // move alone, played once for all the plans that share it.
    const Timing when = timing(plan, moment.frameTime);
    const int from = plan.second == Move::None ? when.reflexesFrom : when.secondFrame;
    std::vector<Rollout>& spine = spines_[static_cast<std::size_t>(plan.first)];
    if (spine.empty()) {
        spine.push_back(begin(view, moment));
        spine.back().lastPress = when.lastPress;
    }
    const Plan alone{plan.first, Move::None, 0.0f};
    Timing aloneWhen = timing(alone, moment.frameTime);
    aloneWhen.reflexesFrom = aloneWhen.steps; // the spine plays no reflexes
    while (static_cast<int>(spine.size()) <= from && !spine.back().over && spine.size() < spine.capacity()) {
        Rollout next = spine.back();
        play(next, view, moment, alone, aloneWhen, next.frame + 1, nullptr);
        spine.push_back(next);
    }
    const std::size_t at = std::min(static_cast<std::size_t>(from), spine.size() - 1);
    Rollout r = spine[at];
    if (static_cast<int>(at) < from && !r.over) return simulate(view, moment, plan); // beyond the spine's room
    r.lastPress = when.lastPress;
    play(r, view, moment, plan, when, when.steps, nullptr);
    return finish(r, view, plan);
}

Move Planner::reflex(const RunnerState& s, float speed, const Solid* next, float nextShift) {
    if (!next) return Move::None;
    const float front = s.z + kRadius;
    const float distance = next->min.z + nextShift - front;
    const float ground = next->min.y - s.bottom(); // how far the face stands above the runner's feet
    if (next->max.y < s.bottom() + kJumpableHeight && s.canJump && distance <= speed * kJumpLead) return Move::Jump;
    if (ground > kRollUnderHeight && !s.low && distance <= speed * kRollLead) return Move::Roll;
    return Move::None;
}

Outcome Planner::evaluate(const TrackView& view, const Moment& moment, const Plan& plan,
                          std::vector<RunnerState>* path) {
    index_.build(view.solids());
    if (path) path->reserve(path->size() + kMostPathFrames);
    return simulate(view, moment, plan, path);
}

void Planner::tryPlan(const TrackView& view, const Moment& moment, const Plan& plan) {
    const Outcome o = branch(view, moment, plan);
    if (!o.valid || (chosen_.valid && o.score <= chosen_.score)) return;
    chosen_ = o;
    best_ = plan;
}

Plan Planner::choose(const TrackView& view, const Moment& moment, const Plan* kept, Search search) {
    index_.build(view.solids());
    for (std::vector<Rollout>& spine : spines_)
        spine.clear();
    chosen_ = Outcome{};
    best_ = Plan{};
    // What is left of the plan being followed, if it still passes cleanly and that is all that is
    // asked; otherwise that and single moves. One of them passing cleanly is the answer, unless the
    // search is thorough and there is room to gain or something to collect ahead: then timing
    // counts (a lane change made later, a jump that clears higher or catches a coin arc) and plans
    // that make their second move after running on are tried. Plans of two moves that start with a
    // move now are for when nothing else passes cleanly.
    if (kept && search == Search::KeepIfClean) {
        chosenPath_.clear();
        const Outcome o = simulate(view, moment, *kept, &chosenPath_);
        if (o.clean()) {
            chosen_ = o;
            best_ = *kept;
            return best_;
        }
    }
    if (kept) tryPlan(view, moment, *kept);
    for (const Move first : kMoves)
        tryPlan(view, moment, {first, Move::None, 0.0f});
    const bool settled = search != Search::Thorough || (chosen_.clearance >= kClearanceCap && !prizesAhead(view));
    if (!(chosen_.clean() && settled)) {
        tryPairs(view, moment, false);
        if (!chosen_.clean()) tryPairs(view, moment, true);
    }
    chosenPath_.clear();
    simulate(view, moment, best_, &chosenPath_);
    return best_;
}

void Planner::tryPairs(const TrackView& view, const Moment& moment, bool moveNow) {
    for (const Move first : kMoves) {
        if ((first != Move::None) != moveNow) continue;
        for (const Move second : kMoves) {
            if (second == Move::None) continue;
            for (const float at : kSecondDelays) {
                // Far off, jumps and rolls are the reflexes' (a plan plays on by them anyway).
                const bool lateJumpOrRoll =
                    at >= kReflexesAfter * 2.0f && (second == Move::Jump || second == Move::Roll);
                if ((first == Move::None || at >= kPressSpacing) && !lateJumpOrRoll)
                    tryPlan(view, moment, {first, second, at});
            }
        }
    }
}

} // namespace bot
