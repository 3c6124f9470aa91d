#pragma once
// Chooses the autopilot's next move by trying plans on the runner model: a first move now and
// perhaps a second one a little later, each run through the solids and pickups of the look for two
// seconds of game time. A plan that crashes loses to one that stumbles, which loses to
// one that passes; one that passes closer than a safety margin loses to one that passes cleanly;
// after its own moves a plan plays on by reflex (jumping what can be jumped, rolling under what
// leaves room), so it is judged by where it leads rather than by the first barrier after it;
// then coins, keys and power-ups count, and every swipe costs a little, so the runner keeps still
// unless moving gains something. Replanning every frame keeps only the first move of the best.

#include <array>
#include <cstdint>
#include <vector>

#include "bot/RunnerModel.hpp"
#include "bot/TrackView.hpp"

namespace bot {

struct Plan {
    Move first = Move::None;
    Move second = Move::None;
    float secondAt = 0.0f; // game seconds from now
};

// The moment the planner plans from.
struct Moment {
    float frameTime = 1.0f / 60.0f;                  // game seconds a frame lasts at the current time scale
    float speed = 16.0f;                             // the runner's forward speed
    float gravity = -9.81f;                          // the world's gravity now (a jump changes it)
    std::array<float, movement::kMostRolls> rolls{}; // game seconds left of each roll under way
    float physicsPhase = 0.0f;                       // game time gathered toward the engine's next physics step
};

struct Outcome {
    bool valid = false;   // every move of the plan could be made
    bool crash = false;   // ends in a head-on hit
    bool stumble = false; // ends in a side hit
    bool close = false;   // passes within the safety margin of something that would hurt
    float until = 0.0f;   // game time of the hit, or the horizon
    int coins = 0;
    int prizes = 0; // keys, power-ups and boxes
    float endX = 0.0f;
    float clearance = 0.0f; // the least gap kept to anything that would hurt, up to a limit
    float score = 0.0f;

    bool clean() const { return valid && !crash && !stumble && !close; }
};

class Planner {
public:
    // The game time a plan is followed for.
    static constexpr float kHorizon = 2.0f;
    // Plans space their swipes at least this much game time apart. (Two presses within 0.2 s are a
    // double tap, which puts the runner on a board if one is owned: that only takes the next hit.)
    static constexpr float kPressSpacing = 0.22f;

    // The best plan from the runner's place in the look.
    Plan choose(const TrackView& view, const Moment& moment);
    const Outcome& chosen() const { return chosen_; }

    // One plan's outcome, and the runner's place at the end of each frame of it (an overlay can
    // draw the path; tests hold it against the game's runner).
    Outcome evaluate(const TrackView& view, const Moment& moment, const Plan& plan,
                     std::vector<core::Vec3>* path = nullptr);

private:
    RunnerState startState(const TrackView& view, const Moment& moment, const RunnerModel& model) const;
    Outcome simulate(const TrackView& view, const Moment& moment, const Plan& plan,
                     std::vector<core::Vec3>* path = nullptr) const;
    // The move a player would make here by reflex once the plan's own moves are made.
    Move reflex(const RunnerState& s, float speed, float t) const;
    // Tries a plan, keeping the best in best_ / chosen_.
    void tryPlan(const TrackView& view, const Moment& moment, const Plan& plan);

    SolidIndex index_;
    Plan best_;
    Outcome chosen_;
};

} // namespace bot
