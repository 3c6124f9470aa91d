// Once a session has warmed up, playing allocates nothing: the pieces, pickups, effects, routines
// and log lines of a run all take storage made at load, so a long session never waits on the heap
// mid-run. The autopilot plays from the menu through crashes, revives and new runs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/Autopilot.hpp"
#include "core/base/Pool.hpp"
#include "support/HeadlessScene.hpp"
#include "support/HeapCounter.hpp"

namespace {

constexpr long kFps = testsupport::HeadlessScene::kFps;
constexpr long kWarmUpFrames = 60 * kFps;

TEST(SteadyRunning, AutopilotPlayAllocatesNothingOnceWarmedUp) {
    struct Case {
        std::uint64_t seed;
        long frames;
        const char* what;
    } cases[] = {
        {5, 5 * 60 * kFps, "a session whose run after the first minute has a revive (its effect) and ends"},
        {1, 5 * 60 * kFps, "a session whose first run ends after the first minute"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::HeadlessScene game(c.seed);
        bot::Autopilot pilot;
        std::vector<std::string> allocatingFrames;
        std::size_t runsEndedWhenWarm = 0;
        for (long frame = 0; frame < c.frames; ++frame) {
            if (frame == kWarmUpFrames) runsEndedWhenWarm = pilot.tally().finished().size();
            pilot.beforeFrame(game.scene());
            const std::size_t heap = testsupport::heapAllocations();
            const std::size_t pool = core::Pool::heapAllocations();
            game.tick();
            const std::size_t grew = testsupport::heapAllocations() - heap + core::Pool::heapAllocations() - pool;
            if (frame >= kWarmUpFrames && grew > 0 && allocatingFrames.size() < 10)
                allocatingFrames.push_back("frame " + std::to_string(frame) + ": " + std::to_string(grew));
        }
        ASSERT_GT(pilot.tally().finished().size(), runsEndedWhenWarm) << "no run ended once warmed up";
        EXPECT_TRUE(allocatingFrames.empty()) << ::testing::PrintToString(allocatingFrames);
    }
}

} // namespace
