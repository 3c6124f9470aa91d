// The autopilot's tally of runs, crashes and revives, as a spectator keeps it: only the runner
// setting off again after a crash is a revive, a press of play ends the run under way, and the
// score and coins are those the run counters show at the crash.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/RunTally.hpp"
#include "content/MainScene.hpp"
#include "core/scene/Scene.hpp"
#include "flow/UImanager.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Plays a run's story to the tally, one letter a frame: P play pressed (the runner stands), a the
// runner advancing one unit, s standing without a crash (a pause), c standing with the crash's
// continue offer up, b the runner put 5 back (as a revive or play again does) while it stands.
// The session ends after the last letter.
std::vector<bot::RunSummary> tally(const std::string& story) {
    core::Scene scene;
    bot::RunTally tally;
    float z = 0.0f;
    for (const char frame : story) {
        if (frame == 'P') tally.playPressed(scene);
        if (frame == 'a') z += 1.0f;
        if (frame == 'b') z -= 5.0f;
        scene.tick(kFrame);
        tally.observe(scene, z, frame == 'a', frame == 'c');
    }
    tally.endSession(scene);
    return tally.finished();
}

TEST(RunTally, CountsRunsCrashesAndRevivesAsASpectatorWould) {
    struct Run {
        int crashes, revives;
        float distance;
        bool over;
    };
    struct Case {
        const char* what;
        const char* story;
        std::vector<Run> runs;
    } cases[] = {
        {"a pause in a run is neither a crash nor a revive", "Paaaasssaaa", {{0, 0, 7.0f, false}}},
        {"a crash and the runner setting off again is a revive", "Paaaaccccaaa", {{1, 1, 7.0f, false}}},
        {"two crashes, one revive, the session ends on the offer", "Paaccaaacc", {{2, 1, 5.0f, true}}},
        {"play again ends the run: a new run, no revive", "PaaaccPaa", {{1, 0, 3.0f, true}, {0, 0, 2.0f, false}}},
        {"the run's distance leaves out the runner put back", "Paaaaccbbaaa", {{1, 1, 7.0f, false}}},
        {"before play nothing counts", "aaassPaa", {{0, 0, 2.0f, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<bot::RunSummary> runs = tally(c.story);
        ASSERT_EQ(runs.size(), c.runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].number, static_cast<int>(i) + 1);
            EXPECT_EQ(runs[i].crashes, c.runs[i].crashes) << "run " << i + 1;
            EXPECT_EQ(runs[i].revives, c.runs[i].revives) << "run " << i + 1;
            EXPECT_FLOAT_EQ(runs[i].distance, c.runs[i].distance) << "run " << i + 1;
            EXPECT_EQ(runs[i].over, c.runs[i].over) << "run " << i + 1;
        }
    }
}

TEST(RunTally, TheScoreAndCoinsAreThoseShownAtTheLastCrash) {
    content::registerGame(); // the run counters the tally reads
    core::Scene scene;
    bot::RunTally tally;
    tally.playPressed(scene);
    float z = 0.0f;
    const auto frames = [&](int n, bool advancing, bool crash) {
        for (int i = 0; i < n; ++i) {
            z += advancing ? 1.0f : 0.0f;
            scene.tick(kFrame);
            tally.observe(scene, z, advancing, crash);
        }
    };
    frames(30, true, false);
    UImanager::coinmuving = 640;
    UImanager::coin = 12;
    frames(5, false, true);
    // the results zero the counters before the next press of play
    UImanager::coinmuving = UImanager::coin = 0;
    frames(5, false, false);
    tally.playPressed(scene);
    ASSERT_EQ(tally.finished().size(), 1u);
    const bot::RunSummary& run = tally.finished()[0];
    EXPECT_EQ(run.score, 640);
    EXPECT_EQ(run.coins, 12);
    EXPECT_NEAR(run.seconds, 30 * kFrame, 1e-6) << "from the first step to the crash";
    EXPECT_DOUBLE_EQ(run.firstCrashSeconds, run.seconds);
    EXPECT_NE(bot::summaryLine(run).find("score 640  coins 12  crashes 1  revives 0"), std::string::npos)
        << bot::summaryLine(run);
}

} // namespace
