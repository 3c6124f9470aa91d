// Claims survive the game being killed at any moment: the game claims day after day through the
// calendar's buttons (a script moves the saved claim times back so each day is ready at once) and
// is killed with SIGKILL at random points. Afterwards every claim the saved calendar counts has
// given its whole reward, and no reward was given for a claim it does not count.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <fstream>
#include <random>
#include <string>

#include "core/base/Log.hpp"
#include "core/services/SavedStore.hpp"
#include "support/GameProcess.hpp"
#include "support/TempDir.hpp"

namespace {

// The calendar's days as the menu builds them: coins on 1-4, 7, 8, keys on 5, 6, a hoverboard
// on 9, headstarts on 10, the box (owed until opened) on 11.
struct Wallet {
    int coin = 0, key = 0, van = 0, fly = 0, box = 0;
    bool operator==(const Wallet&) const = default;
};
constexpr std::array<Wallet, 11> kRewards = {{{50, 0, 0, 0},
                                              {100, 0, 0, 0},
                                              {150, 0, 0, 0},
                                              {200, 0, 0, 0},
                                              {0, 1, 0, 0},
                                              {0, 2, 0, 0},
                                              {300, 0, 0, 0},
                                              {500, 0, 0, 0},
                                              {0, 0, 1, 0},
                                              {0, 0, 0, 2},
                                              {0, 0, 0, 0, 1}}};
constexpr int kDays = static_cast<int>(kRewards.size());
constexpr const char* kDayKey = "RewardCalendar.day";

// Launches cut short by the kill (each takes about a tenth of a second).
constexpr int kKills = 200;

struct Saved {
    int day = 0; // the next day to claim, from 0
    Wallet wallet;
};

Saved readSaved(const std::filesystem::path& dir) {
    const core::LogCapture quiet;
    const auto store = core::SavedStore::open(dir);
    return {store->getInt(kDayKey) % kDays,
            {store->getInt("coin"), store->getInt("key"), store->getInt("van"), store->getInt("fly"),
             store->getInt("boxowed")}};
}

// The boxes the last day gave, opened as a player would before the next launch (the menu would
// open an owed box and cover the calendar's button).
void openOwedBoxes(const std::filesystem::path& dir) {
    const core::LogCapture quiet;
    ASSERT_TRUE(core::SavedStore::open(dir)->setInt("boxowed", 0));
}

// From the menu, open the calendar, then claim day after day from `firstDay` (from 0), each made
// ready by moving the saved claim times back; the eleventh day closes the calendar, so the
// script stops there.
std::string claimScript(int firstDay, int claims) {
    std::string s = "wait-until ui.btndailyreward.active == true timeout 60\nafter 0.1 click btndailyreward\n";
    for (int i = 0; i < claims; ++i) {
        const int day = (firstDay + i) % kDays + 1;
        for (const char* key : {"lastClaim", "high", "nextForward"})
            s += std::string("set saved.RewardCalendar.") + key + " \"0\"\n";
        s += "after 0.05 click dailyday" + std::to_string(day) + "\n";
        if (day == kDays) break;
    }
    return s + "after 0.05 quit\n";
}

Wallet given(int firstDay, int claims) {
    Wallet w;
    for (int i = 0; i < claims; ++i) {
        const Wallet& r = kRewards[static_cast<std::size_t>((firstDay + i) % kDays)];
        w.coin += r.coin, w.key += r.key, w.van += r.van, w.fly += r.fly, w.box += r.box;
    }
    return w;
}

TEST(DailyRewardsKill, EveryClaimIsSavedWholeOrNotAtAll) {
    const testsupport::TempDir data;
    const std::filesystem::path script = data.path() / "claims.script";
    const std::vector<std::string> args = {"--headless", "--offline",    "--log-level",
                                           "off",        "--data-dir",   (data.path() / "save").string(),
                                           "--script",   script.string()};
    std::mt19937 random(20270104);
    int killed = 0, claimed = 0;
    for (int round = 0; killed < kKills; ++round) {
        ASSERT_LT(round, 4 * kKills) << "too few launches were cut short by the kill";
        const Saved before = readSaved(data.path() / "save");
        std::ofstream(script) << claimScript(before.day, kDays - 1);
        // A launch takes about a tenth of a second, most of it the start-up; the kill falls anywhere
        // in it, the claims included, or just after it.
        const auto at = std::chrono::microseconds(std::uniform_int_distribution<int>(20'000, 130'000)(random));
        const testsupport::GameExit exit = testsupport::runGameUntilKilled(args, at);
        if (exit.killed)
            ++killed;
        else
            ASSERT_EQ(exit.status, 0) << "the claim script failed in round " << round;

        const Saved after = readSaved(data.path() / "save");
        const int claims = (after.day - before.day + kDays) % kDays;
        const Wallet expected = given(before.day, claims);
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(claims) + " claims");
        EXPECT_EQ(after.wallet.coin - before.wallet.coin, expected.coin);
        EXPECT_EQ(after.wallet.key - before.wallet.key, expected.key);
        EXPECT_EQ(after.wallet.van - before.wallet.van, expected.van);
        EXPECT_EQ(after.wallet.fly - before.wallet.fly, expected.fly);
        EXPECT_EQ(after.wallet.box - before.wallet.box, expected.box) << "the last day's box is owed with its claim";
        openOwedBoxes(data.path() / "save");
        claimed += claims;
    }
    std::printf("daily rewards: %d kills, %d claims, each saved whole\n", killed, claimed);
}

} // namespace
