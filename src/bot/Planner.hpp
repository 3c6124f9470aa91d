#pragma once
// Chooses the autopilot's next moves by trying plans on the runner model: a first move now and
// perhaps a second one a little later, each run through the solids and pickups of the look for two
// seconds of game time. A plan that crashes loses to one that stumbles, which loses to
// one that passes; one that passes closer than a safety margin loses to one that passes cleanly;
// after its own moves a plan plays on by reflex (jumping what can be jumped, rolling under what
// leaves room), so it is judged by where it leads rather than by the first barrier after it;
// then coins, keys and power-ups count, and every swipe costs a little, so the runner keeps still
// unless moving gains something. The best plan comes with the path it leads the runner along, so
// the autopilot can follow it while the run goes as planned. Plans that begin alike are played
// alike only once: each plan of two moves goes on from its first move played alone.

#include <array>
#include <bitset>
#include <cstddef>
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
    // The frame (counted from the plan's first) in which a player presses for the first reflex the
    // plan plays on by, or -1: the plan holds only until then.
    int reflexPressFrame = -1;

    bool clean() const { return valid && !crash && !stumble && !close; }
};

class Planner {
public:
    // The game time a plan is followed for.
    static constexpr float kHorizon = 2.0f;
    // Plans space their swipes at least this much game time apart. (Two presses within 0.2 s are a
    // double tap, which puts the runner on a board if one is owned: that only takes the next hit.)
    static constexpr float kPressSpacing = 0.22f;

    Planner();

    // How far a choice searches.
    enum class Search : std::uint8_t {
        KeepIfClean, // what is left of the plan being followed, if it still passes cleanly; else Quick
        Quick,       // that against single moves now; plans of two moves when none passes cleanly
        Thorough,    // and plans that make a later second move, unless one passes with room to spare
                     // and there is nothing to collect ahead
    };

    // The best plan from the runner's place in the look. `kept` is what is left of the plan being
    // followed (if any). Plans of two moves that start with a move now are tried only when nothing
    // else passes cleanly.
    Plan choose(const TrackView& view, const Moment& moment, const Plan* kept = nullptr,
                Search search = Search::Thorough);
    const Outcome& chosen() const { return chosen_; }
    // The runner at the end of each frame of the best plan.
    const std::vector<RunnerState>& chosenPath() const { return chosenPath_; }

    // One plan's outcome, and the runner at the end of each frame of it (an overlay can draw the
    // path; tests hold it against the game's runner).
    Outcome evaluate(const TrackView& view, const Moment& moment, const Plan& plan,
                     std::vector<RunnerState>* path = nullptr);

private:
    // A path keeps at most the horizon at 240 frames a second.
    static constexpr std::size_t kMostPathFrames = 480;
    // Pickups a plan can count.
    static constexpr std::size_t kMostPickups = 512;
    // A first move played alone is kept frame by frame up to the latest second move (1.5 s and its
    // latency) at 240 frames a second.
    static constexpr std::size_t kMostSpineFrames = 370;

    // The frames a plan's moves fall in.
    struct Timing {
        int steps = 0; // frames in the horizon
        int firstFrame = 0, secondFrame = -1, reflexesFrom = 0, spacingFrames = 0;
        int lastPress = 0; // the frame of the plan's last own swipe
    };
    // A plan played out on the model frame by frame, as far as it has got: it can be copied before
    // any frame, so plans that start alike play that part once.
    struct Rollout {
        RunnerState s;
        Outcome out; // the hits, pickups and first reflex so far
        std::bitset<kMostPickups> taken;
        std::size_t firstPickup = 0;
        float prizes = 0.0f, clearance = 0.0f, t = 0.0f; // clearance: the least gap kept so far
        int frame = 0, reflexes = 0, lastPress = 0;
        Move reflex = Move::None; // the reflex the next frame would make
        bool over = false;        // a hit, a move that cannot be made, or the horizon
    };

    static Timing timing(const Plan& plan, float dt);
    RunnerState startState(const TrackView& view, const Moment& moment, const RunnerModel& model) const;
    Rollout begin(const TrackView& view, const Moment& moment) const;
    // Plays the plan's frames from where the rollout is up to `until` (or its end).
    void play(Rollout& r, const TrackView& view, const Moment& moment, const Plan& plan, const Timing& when, int until,
              std::vector<RunnerState>* path) const;
    Outcome finish(const Rollout& r, const TrackView& view, const Plan& plan) const;
    Outcome simulate(const TrackView& view, const Moment& moment, const Plan& plan,
                     std::vector<RunnerState>* path = nullptr) const;
    // The same outcome, played on from what the plan shares with its first move alone.
    Outcome branch(const TrackView& view, const Moment& moment, const Plan& plan);
    // The move a player would make here by reflex once the plan's own moves are made, meeting the
    // head-on face `next` (moved by `nextShift` by now; null: none ahead).
    static Move reflex(const RunnerState& s, float speed, const Solid* next, float nextShift);
    // Tries a plan, keeping the best in best_ / chosen_.
    void tryPlan(const TrackView& view, const Moment& moment, const Plan& plan);
    // Tries every plan of two moves that starts with a move now (moveNow), or with running on.
    void tryPairs(const TrackView& view, const Moment& moment, bool moveNow);

    SolidIndex index_;
    std::array<std::vector<Rollout>, 5> spines_; // by first move
    Plan best_;
    Outcome chosen_;
    std::vector<RunnerState> chosenPath_;
};

} // namespace bot
