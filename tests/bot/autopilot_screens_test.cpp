// The autopilot through the game's own screens, from a first start: it presses play in the menu,
// continues for keys at a crash while the offer shows enough of them, gets past the new high score
// and the results, and plays again. Now and then it looks away, so that crashes come.

#include <gtest/gtest.h>

#include "LookingAway.hpp"
#include "bot/Autopilot.hpp"
#include "core/services/SavedStore.hpp"
#include "game/SavedKeys.hpp"
#include "support/HeadlessScene.hpp"

namespace {

constexpr int kKeys = 1;
constexpr long kFps = testsupport::HeadlessScene::kFps;
// Long enough for a few runs of the autopilot on the real track.
constexpr long kMaxFrames = 30L * 60 * kFps;
constexpr testsupport::LookingAway kLooksAway{20 * kFps, 3 * kFps};

TEST(AutopilotScreens, PlaysFromTheMenuContinuesForKeysAndPlaysAgain) {
    testsupport::HeadlessScene game(1);
    ASSERT_TRUE(core::SavedStore::instance()->setInt(savedkey::key, kKeys));
    bot::Autopilot pilot;
    const auto revives = [&pilot] {
        int n = 0;
        for (const bot::RunSummary& r : pilot.tally().finished())
            n += r.revives;
        return n;
    };
    // Keys picked up on the track add to the wallet: a continue shows as a drop.
    bool paidKeys = false;
    int keys = kKeys;
    long frame = 0;
    for (; frame < kMaxFrames && (pilot.tally().finished().size() < 2 || revives() < 1); ++frame) {
        if (!kLooksAway.at(frame)) pilot.beforeFrame(game.scene());
        game.tick();
        const int now = core::SavedStore::instance()->getInt(savedkey::key, 0);
        paidKeys = paidKeys || now < keys;
        keys = now;
    }
    ASSERT_LT(frame, kMaxFrames) << "runs " << pilot.tally().finished().size() << ", revives " << revives();
    const bot::RunSummary& first = pilot.tally().finished().front();
    EXPECT_TRUE(first.over);
    EXPECT_GT(first.distance, 0.0f);
    EXPECT_GE(first.crashes, 1);
    EXPECT_TRUE(paidKeys) << "no continue was paid for with keys";
}

} // namespace
