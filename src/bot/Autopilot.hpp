#pragma once
// A player that never tires. Before each frame it reads the scene as a player reads the screen and
// acts only through the pointer, as a finger would:
//  - on the screens it presses what a player presses: play in the menu, continue for keys when the
//    offer shows enough keys owned, past the new high score, the mystery box, "later" to the rate-us
//    request, and play again on the results;
//  - in a run it looks at what lies ahead (TrackView), tries plans on its model of the runner
//    (Planner), swipes the first move of the best and the second when it is due; when every plan
//    ends in a hit it double taps, which puts the runner on a board if one is owned. It follows a
//    plan while the run goes as planned and looks again when something changes: what hurts comes
//    within the plan's reach, the runner is not where the plan put it, a train sets off or is put
//    back, the plan counts on a reflex now due or ends in a hit, or it has been followed for a while
//    (coins switched on ahead since). A look that finds the plan still passing cleanly keeps it.
// The front ends show aim() (the lane and the move it is going for) in their overlays.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "bot/Finger.hpp"
#include "bot/Planner.hpp"
#include "bot/RunTally.hpp"
#include "bot/TrackView.hpp"
#include "core/scene/ObjectRef.hpp"

namespace core {
class Scene;
}

namespace bot {

// What the autopilot is going for, for an overlay.
struct Aim {
    std::string_view doing = "waiting"; // "menu", "running", "revive", "results", ...
    int lane = 1;                       // the lane the current plan ends in: 0 left, 1 middle, 2 right
    Move move = Move::None;             // the move it just made or makes next
    float moveIn = 0.0f;                // game seconds until that move (0: now)
    bool hitAhead = false;              // no plan it found passes cleanly
};

// The aim in a few words: "running: lane 2, jump in 0.40 s" (hit ahead: "... - no clean way").
std::string describe(const Aim& aim);

class Autopilot {
public:
    // Reads the scene and feeds the pointer for the frame about to be ticked.
    void beforeFrame(core::Scene& scene);

    const Aim& aim() const { return aim_; }
    // The last look, the plan made from it and the moment it was made at (an overlay can draw what
    // the autopilot saw and the path it planned).
    const TrackView& view() const { return view_; }
    const Plan& plan() const { return plan_; }
    const Moment& moment() const { return moment_; }
    RunTally& tally() { return tally_; }
    const RunTally& tally() const { return tally_; }

private:
    void watchRunner(const core::Scene& scene);
    bool pressScreenButton(core::Scene& scene);
    bool tapButton(core::Scene& scene, std::string_view name);
    bool enoughKeys(const core::Scene& scene) const;
    void play(core::Scene& scene);
    bool canSwipe() const;
    // What look the plan being followed calls for in this frame, age frames after it was made.
    enum class Look : std::uint8_t {
        None,    // it holds
        Refresh, // it has been followed for a while
        Check,   // something it did not see comes into reach, or the run goes otherwise than planned
        Afresh,  // there is no plan, or it ends in a hit
    };
    Look lookNeeded(const core::Scene& scene, std::int64_t age) const;
    // The runner's forward speed over the window of its places.
    float measuredSpeed() const;
    // Swipes for a move of a plan.
    void press(Move move, core::Scene& scene);

    Finger finger_;
    TrackView view_;
    Planner planner_;
    RunTally tally_;
    Aim aim_;
    Plan plan_;
    Moment moment_;

    core::ObjectRef runner_;
    core::ObjectRef keyButton_; // shown at every crash
    float runnerZ_ = 0.0f;
    float runnerY_ = 0.0f;
    bool haveRunner_ = false;
    bool advancing_ = false;
    double lastLookTime_ = 0.0;
    // The runner's place over the last frames: its forward speed, measured over a window because
    // the physics moves it in uneven steps.
    struct Stride {
        float z = 0.0f;
        double time = 0.0;
    };
    static constexpr std::size_t kStrides = 12;
    std::array<Stride, kStrides> strides_{};
    std::size_t strideNext_ = 0, strideCount_ = 0;
    float speed_ = 0.0f;          // measured as the runner was last watched
    double lastPressAt_ = -1.0e9; // game time of the last press in a run
    double lastTapAt_ = -1.0e9;   // real time of the last button tap
    // The game time from which each of the last rolls counts its half second (the end of the frame
    // it started in).
    std::array<double, movement::kMostRolls> rollsCountFrom_ = [] {
        std::array<double, movement::kMostRolls> longAgo{};
        longAgo.fill(-1.0e9);
        return longAgo;
    }();
    double boxOpenedAt_ = -1.0e9;   // real time the mystery box was last opened
    double playTappedAt_ = -1.0e9;  // real time play or play again was last tapped
    int boardsOwned_ = 0;           // as the menu last showed, less those used since
    bool following_ = false;        // a plan is being followed
    std::int64_t plannedFrame_ = 0; // the frame the plan was made in
    double plannedAt_ = 0.0;        // and its game time
    double nextInReach_ = 0.0;      // when what the look saw beyond the plan's reach comes within it
    double thoroughAt_ = -1.0e9;    // game time of the last thorough look (Planner::Search)
    int secondPressFrame_ = -1;     // its frame (from the plan's) for the second move's swipe, or -1
    std::int64_t screenFrame_ = 0;  // frames since the screens were last looked at
};

} // namespace bot
