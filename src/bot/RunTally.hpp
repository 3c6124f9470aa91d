#pragma once
// Keeps the score of the autopilot's runs as a spectator would: a run starts when the runner sets
// off after a press of play (or play again), a crash is the key-continue button coming up, a
// revive is the runner setting off again without a new press of play, and the run is over when
// play is pressed again or the session ends. The score and the coins of a run are read at each
// crash from the run counters the state dump shows.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace core {
class Scene;
}

namespace bot {

struct RunSummary {
    int number = 0;
    float distance = 0.0f; // units run forward, over every stretch between crashes
    int score = 0;
    int coins = 0;
    int crashes = 0;
    int revives = 0;
    double seconds = 0.0;           // real simulated time from the start to the last crash (or the end)
    double firstCrashSeconds = 0.0; // from the start to the first crash; 0 without one
    float timeScale = 0.0f;         // at the last crash (or the end)
    bool over = false;              // ended by a crash; false when the session ended first
    std::size_t objects = 0;        // live scene objects when the run ended
    long residentKb = 0;            // the process's resident memory then
};

class RunTally {
public:
    RunTally();

    // Once a frame, before the autopilot acts: where the runner is, whether it ran forward since
    // the last frame, and whether the key-continue button is up.
    void observe(const core::Scene& scene, float runnerZ, bool advancing, bool crashShown);
    // The autopilot pressed play or play again: the run under way (if any) is over.
    void playPressed(const core::Scene& scene);
    // The session is ending: the run under way is counted as it stands.
    void endSession(const core::Scene& scene);

    // The finished runs not handed out yet, oldest first; null when there are none.
    const RunSummary* nextFinished();
    const std::vector<RunSummary>& finished() const { return finished_; }
    // A run is under way (from setting off to the play that ends it).
    bool inRun() const { return inRun_; }
    // Game time and frames seen, for the final line.
    double gameSeconds() const { return gameSeconds_; }
    double realSeconds() const { return realSeconds_; }

private:
    void close(const core::Scene& scene, bool over);
    void readCounters(RunSummary& run) const;

    // Room for the runs of an hour's session at the autopilot's shortest runs (about half a
    // minute each), so that ending a run allocates nothing.
    static constexpr std::size_t kRunsReserved = 128;
    std::vector<RunSummary> finished_;
    std::size_t handedOut_ = 0;
    RunSummary current_;
    bool inRun_ = false;
    bool playPending_ = false;
    bool wasAdvancing_ = false;
    bool crashWasShown_ = false;
    bool crashedSinceResume_ = false;
    double startedAt_ = 0.0;
    float stretchStartZ_ = 0.0f;
    float lastZ_ = 0.0f;     // at the last frame the runner advanced
    float previousZ_ = 0.0f; // at the frame before this one
    float closedDistance_ = 0.0f;
    double gameSeconds_ = 0.0, realSeconds_ = 0.0;
};

// "run 3: distance 812.4  score 5120  coins 143  crashes 2  revives 1  time 41.2 s  scale 0.90"
std::string summaryLine(const RunSummary& run);
// "autopilot: 5 runs in 60.0 s (game 55.1 s): median distance ... best score ..."
std::string finalLine(const RunTally& tally);
// The process's resident memory now, in kilobytes (0 where it cannot be read).
long residentKilobytes();

} // namespace bot
