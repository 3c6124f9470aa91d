#pragma once
// The autopilot's idea of how the runner moves, as a player learns it by playing: lane changes
// at a fixed sideways speed, jumps and rolls of fixed shape, gravity, landing on whatever lies
// under the feet, and the capsule the obstacles are touched with. All in game time (scaled), so
// the model holds at every speed-up step; only the reaction time, counted in frames, grows with
// the time scale.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "bot/TrackView.hpp"

namespace bot {

enum class Move : std::uint8_t { None, Left, Right, Jump, Roll };

const char* moveName(Move move);

namespace movement {
inline constexpr float kLaneWidth = 2.5f;
inline constexpr float kOuterLane = 2.5f;
inline constexpr float kLaneSpeed = 15.0f; // sideways speed of a lane change
inline constexpr float kStartStep = 0.2f;  // lane changes and jumps start a little further on
inline constexpr float kJumpSpeed = 15.0f;
inline constexpr float kJumpGravity = -40.0f;
inline constexpr float kSneakersJumpSpeed = 27.0f;
inline constexpr float kSneakersJumpGravity = -90.0f;
inline constexpr float kSneakersCutHeight = 7.0f; // a sneakers jump stops rising here...
inline constexpr float kSneakersFallGravity = -9.8f;
inline constexpr float kRollSeconds = 0.5f;
// Rolls swiped half a second apart or closer are under way together (presses come at least a
// fifth of a second apart).
inline constexpr std::size_t kMostRolls = 4;
inline constexpr float kRollPush = -10.0f;
inline constexpr float kSneakersRollPush = -15.0f;
// A lane change on a train roof hops; higher up it sinks.
inline constexpr float kRoofHopMinY = 3.9f, kRoofHopMaxY = 4.3f;
inline constexpr float kRoofHopSpeed = 5.0f;
inline constexpr float kHighSinkSpeed = -3.5f;
// The capsule against the runner's origin: standing and low (a roll, or the sneakers' size).
inline constexpr float kRadius = 0.46f;
inline constexpr float kStandingBottom = -0.965f, kStandingTop = 0.805f;
inline constexpr float kLowBottom = -0.95f, kLowTop = 0.05f;
// The frame (counted from the press, 0) in whose update a swipe's move starts: the swipe is
// recognised in the frame of the release, which starts a jump or a roll; a lane change starts a
// frame later (its routine waits a frame). From the next frame on, the physics moves the runner.
inline constexpr int kJumpLatencyFrames = 1;
inline constexpr int kRollLatencyFrames = 1;
inline constexpr int kLaneLatencyFrames = 2;
// The physics moves the runner in fixed steps of game time, as the engine does; forward motion
// is the game's own, once a frame.
inline constexpr float kPhysicsStep = 0.02f;
} // namespace movement

// The runner as the model steps it.
struct RunnerState {
    float x = 0.0f, y = 0.8f, z = 0.0f;
    float vx = 0.0f, vy = 0.0f;
    float laneTarget = 0.0f; // where a lane change under way ends
    bool changing = false;
    bool grounded = true;
    bool canJump = true; // it has landed since its last jump (a jump may start, even in the air)
    bool low = false;
    bool sneakers = false;
    bool sneakersRise = false; // a sneakers jump still rising toward its cut height
    // Game seconds left of each roll under way (0: none). Each stands the runner up when it ends, so
    // a roll swiped during another ends with the first one, and one swiped after that with the
    // second.
    std::array<float, movement::kMostRolls> rolls{};
    float gravity = -9.81f;
    float physicsClock = 0.0f; // game time gathered toward the next physics step
    float sweptFromZ = 0.0f;   // where the last physics step found it: the next one sweeps from there

    float bottom() const { return y + (low ? movement::kLowBottom : movement::kStandingBottom); }
    float top() const { return y + (low ? movement::kLowTop : movement::kStandingTop); }
    // Until the runner next stands up (0: no roll under way).
    float rollLeft() const;
};

// The solids of a look, indexed for the model's queries by what they do to the runner, by lane and
// along z: a query near the runner visits the solids of its own lane (and those across lanes, such
// as the ground) that start close to it, not every solid of the look.
class SolidIndex {
public:
    enum class Group : std::uint8_t {
        Ground,  // what the feet stand on
        Hurting, // fronts and sides
    };

    // Room for every solid a look keeps, so building the index in play allocates nothing.
    SolidIndex();
    void build(std::span<const Solid> solids);
    // Calls visit(solid, shiftZ) for every solid of the group that may overlap [xMin, xMax] across
    // and [zMin, zMax] along the track at game time t from the look; shiftZ is how far the solid has
    // moved by then. Each solid is visited once.
    template <class Visit>
    void near(Group group, float xMin, float xMax, float zMin, float zMax, float t, Visit&& visit) const;
    // The same for every solid, whatever it does and wherever it is across the track.
    template <class Visit> void near(float zMin, float zMax, float t, Visit&& visit) const;

private:
    // The lanes, and what spans more than one of them.
    static constexpr std::size_t kColumns = 4;
    static constexpr std::size_t kAcross = 3;
    struct Bucket {
        std::vector<std::uint16_t> still; // short ones that stand still, by the front
        std::vector<float> fronts;        // their fronts (min z), for the search
        std::vector<std::uint16_t> longs, moving;
        float longestStill = 0.0f;
    };

    static std::size_t column(const Solid& s);
    template <class Visit> void visitBucket(const Bucket& b, float zMin, float zMax, float t, Visit& visit) const;

    std::span<const Solid> solids_;
    std::array<std::array<Bucket, kColumns>, 2> buckets_; // by group, then by column
};

// Steps the runner through the solids: moves, gravity, landing and climbing.
class RunnerModel {
public:
    RunnerModel(const SolidIndex& index, float speed) : index_(index), speed_(speed) {}

    // One frame of dt game seconds, as the engine runs it: the physics steps it allows, then the
    // frame's update, which starts `move` and runs forward; t is the game time from the look at
    // the frame's start. False when the move cannot be made from there (a second jump before a
    // landing, a lane change off the track).
    bool frame(RunnerState& s, float t, float dt, Move move = Move::None) const;
    // The highest top of the ground under the runner that its feet can reach at time t, or a
    // very low value over nothing.
    float groundUnder(const RunnerState& s, float t) const;

private:
    bool start(RunnerState& s, Move move) const;
    void physicsStep(RunnerState& s, float t) const;
    static void land(RunnerState& s, float ground, float feetOffset);

    const SolidIndex& index_;
    float speed_;
};

template <class Visit>
void SolidIndex::visitBucket(const Bucket& b, float zMin, float zMax, float t, Visit& visit) const {
    for (const std::uint16_t i : b.longs) {
        const Solid& s = solids_[i];
        if (s.max.z >= zMin && s.min.z <= zMax) visit(s, 0.0f);
    }
    for (const std::uint16_t i : b.moving) {
        const Solid& s = solids_[i];
        const float shift = s.speedZ * t;
        if (s.max.z + shift >= zMin && s.min.z + shift <= zMax) visit(s, shift);
    }
    // Short still solids start no earlier than zMin minus the longest of them.
    const auto first = std::lower_bound(b.fronts.begin(), b.fronts.end(), zMin - b.longestStill);
    for (auto k = static_cast<std::size_t>(first - b.fronts.begin()); k < b.still.size(); ++k) {
        if (b.fronts[k] > zMax) break;
        const Solid& s = solids_[b.still[k]];
        if (s.max.z >= zMin) visit(s, 0.0f);
    }
}

template <class Visit>
void SolidIndex::near(Group group, float xMin, float xMax, float zMin, float zMax, float t, Visit&& visit) const {
    const auto& columns = buckets_[static_cast<std::size_t>(group)];
    visitBucket(columns[kAcross], zMin, zMax, t, visit);
    const float edge = movement::kLaneWidth * 0.5f; // between the middle lane and an outer one
    if (xMin <= -edge) visitBucket(columns[0], zMin, zMax, t, visit);
    if (xMax >= -edge && xMin <= edge) visitBucket(columns[1], zMin, zMax, t, visit);
    if (xMax >= edge) visitBucket(columns[2], zMin, zMax, t, visit);
}

template <class Visit> void SolidIndex::near(float zMin, float zMax, float t, Visit&& visit) const {
    for (const auto& columns : buckets_)
        for (const Bucket& b : columns)
            visitBucket(b, zMin, zMax, t, visit);
}

} // namespace bot
