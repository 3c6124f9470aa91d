// Once a session has warmed up, playing allocates nothing: the pieces, pickups, effects, routines
// and log lines of a run all take storage made at load, so a long session never waits on the heap
// mid-run. The autopilot plays from the menu through crashes, revives (with a few keys owned) and
// new runs; now and then it looks away, so that crashes come after the warm-up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LookingAway.hpp"
#include "bot/Autopilot.hpp"
#include "core/base/Pool.hpp"
#include "core/services/SavedStore.hpp"
#include "game/SavedKeys.hpp"
#include "support/HeadlessScene.hpp"
#include "support/HeapCounter.hpp"

namespace {

constexpr long kFps = testsupport::HeadlessScene::kFps;
constexpr long kWarmUpFrames = 60 * kFps;
constexpr long kSessionFrames = 5 * 60 * kFps;
constexpr testsupport::LookingAway kLooksAway{30 * kFps, 3 * kFps};
constexpr int kKeys = 2;

TEST(SteadyRunning, AutopilotPlayAllocatesNothingOnceWarmedUp) {
    for (const std::uint64_t seed : {7u, 3u}) {
        SCOPED_TRACE(seed);
        testsupport::HeadlessScene game(seed);
        ASSERT_TRUE(core::SavedStore::instance()->setInt(savedkey::key, kKeys));
        bot::Autopilot pilot;
        std::vector<std::string> allocatingFrames;
        std::size_t runsEndedWhenWarm = 0;
        int revivesWhenWarm = 0;
        const auto revives = [&pilot] {
            int n = 0;
            for (const bot::RunSummary& r : pilot.tally().finished())
                n += r.revives;
            return n;
        };
        for (long frame = 0; frame < kSessionFrames; ++frame) {
            if (frame == kWarmUpFrames) {
                runsEndedWhenWarm = pilot.tally().finished().size();
                revivesWhenWarm = revives();
            }
            const std::size_t heap = testsupport::heapAllocations();
            const std::size_t pool = core::Pool::heapAllocations();
            if (!kLooksAway.at(frame)) pilot.beforeFrame(game.scene());
            game.tick();
            const std::size_t grew = testsupport::heapAllocations() - heap + core::Pool::heapAllocations() - pool;
            if (frame >= kWarmUpFrames && grew > 0 && allocatingFrames.size() < 10)
                allocatingFrames.push_back("frame " + std::to_string(frame) + ": " + std::to_string(grew));
        }
        ASSERT_GT(pilot.tally().finished().size(), runsEndedWhenWarm) << "no run ended once warmed up";
        ASSERT_GT(revives(), revivesWhenWarm) << "no revive once warmed up";
        EXPECT_TRUE(allocatingFrames.empty()) << ::testing::PrintToString(allocatingFrames);
    }
}

} // namespace
