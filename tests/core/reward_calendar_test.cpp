// The reward calendar on a clock the test moves: claims only after the waiting time, the
// remaining-time text, the popup's buttons, and progress that survives a restart.

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/base/Log.hpp"
#include "core/services/RewardCalendar.hpp"
#include "core/services/SavedStore.hpp"
#include "support/TempDir.hpp"

namespace {

using core::RewardCalendar;
using core::RewardCalendarSetup;
using State = RewardCalendar::DayState;

// Each test builds a calendar over a real save file in a temporary folder and moves time by
// assigning to the fixture's clock. Claims pass through the calendar to the store and then to a
// listener, which records the day and amount given. A restart is played by opening the store again
// on the same folder and building a new calendar on it, while the clock and the recorded claims
// carry on.
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kWait = 24 * kHour;
constexpr std::int64_t kStart = 1'900'000'000; // past 2038's 32-bit limit on purpose

// The three amounts differ, so a recorded claim shows which day was paid, and only day 1 has a
// picture.
RewardCalendarSetup threeDays() {
    RewardCalendarSetup s;
    auto picture = std::make_shared<core::Picture>();
    picture->width = 1;
    s.days = {{100, picture}, {5, nullptr}, {300, nullptr}};
    s.waitSeconds = kWait;
    return s;
}

struct Claim {
    int day;
    int amount;
    bool operator==(const Claim&) const = default;
};

struct RewardCalendarTest : ::testing::Test {
    testsupport::TempDir temp;
    // Declared after temp, so the folder exists before the store opens in it and is still there
    // when the store closes.
    std::unique_ptr<core::SavedStore> store = core::SavedStore::open(temp.path());
    std::int64_t now = kStart;
    std::vector<Claim> claims;

    // Both lambdas capture the fixture rather than the local calendar, so they stay valid once it
    // is returned. The calendar reads the clock through the first one, so a change to now is seen
    // without rebuilding it. After store is replaced, the tests go on with a new calendar.
    RewardCalendar calendar() {
        RewardCalendar c(*store, threeDays(), [this] { return now; });
        c.setClaimListener([this](int day, int amount, const core::PicturePtr&) { claims.push_back({day, amount}); });
        return c;
    }
    std::vector<State> states(const RewardCalendar& c) const {
        std::vector<State> out;
        for (const auto& b : c.buttons())
            out.push_back(b.state);
        return out;
    }
};

TEST_F(RewardCalendarTest, ClaimsOnlyOnceTheWaitingTimeIsOver) {
    RewardCalendar c = calendar();
    EXPECT_TRUE(c.canClaim()) << "the first day is ready at once";
    EXPECT_EQ(states(c), (std::vector<State>{State::Ready, State::Locked, State::Locked}));
    EXPECT_FALSE(c.pressDay(2)) << "only the current day's button claims";
    EXPECT_TRUE(c.pressDay(1));
    EXPECT_EQ(c.currentDay(), 2);
    EXPECT_EQ(states(c), (std::vector<State>{State::Claimed, State::Waiting, State::Locked}));

    // 86,399 seconds after the claim is still too early by either route; the single second added
    // below makes it exactly 86,400, which is enough.
    now += kWait - 1;
    EXPECT_FALSE(c.claim());
    EXPECT_FALSE(c.pressDay(2));
    now += 1;
    EXPECT_TRUE(c.claim());
    // Each wait runs from the claim before it, so one more full period is needed every time.
    now += kWait;
    EXPECT_TRUE(c.claim());
    now += kWait;
    EXPECT_EQ(c.currentDay(), 1) << "after the last day the calendar starts again";
    EXPECT_TRUE(c.claim());
    // The refused presses and claims left no entry, and the fourth claim pays day 1's amount
    // again.
    EXPECT_EQ(claims, (std::vector<Claim>{{1, 100}, {2, 5}, {3, 300}, {1, 100}}));
}

TEST_F(RewardCalendarTest, TheListenerSeesTheDayAlreadySaved) {
    RewardCalendar c = calendar();
    // No real day is -1, so the check at the end also fails if the listener is never called.
    int savedDayWhenTold = -1;
    c.setClaimListener([&](int, int, const core::PicturePtr& picture) {
        // Read inside the callback, so the value must already be stored by then. It is the day
        // just claimed, 1, and not the next one.
        savedDayWhenTold = store->getInt(c.dayKey());
        EXPECT_TRUE(picture) << "day 1 carries its picture";
    });
    ASSERT_TRUE(c.claim());
    EXPECT_EQ(savedDayWhenTold, 1);
}

// A claim made while another program holds the save file is given at once and saved, all of its
// values together, once the file is free again: the player is never told to claim twice.
TEST_F(RewardCalendarTest, AClaimMadeWhileTheFileIsHeldIsGivenAndSavedOnceItIsFree) {
    RewardCalendar c = calendar();
    // Day 1 is saved before the file is held, so only day 2's claim has to be kept back.
    ASSERT_TRUE(c.claim());
    now += kWait;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((temp.path() / core::SavedStore::kFileName).c_str(), &other), SQLITE_OK);
    // The exclusive transaction keeps other connections from writing until the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        core::LogCapture log;
        EXPECT_TRUE(c.claim());
        // One line for the whole claim, not one for each value it saves.
        EXPECT_EQ(log.count("cannot take writes now"), 1u);
    }
    EXPECT_EQ(claims, (std::vector<Claim>{{1, 100}, {2, 5}}));
    // The calendar has moved on and started a new wait although the file does not hold the claim
    // yet, so the same day cannot be claimed twice meanwhile.
    EXPECT_EQ(c.currentDay(), 3);
    EXPECT_FALSE(c.canClaim());
    EXPECT_GT(store->keptWrites(), 0u) << "the claim is kept for later";

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Polling lets the store try its kept writes again; 100 rounds of 50 ms give it about 5
    // seconds.
    for (int tries = 0; tries < 100 && store->keptWrites() > 0; ++tries) {
        ::usleep(50'000);
        store->poll();
    }
    EXPECT_EQ(store->keptWrites(), 0u);
    // The game closes and starts again: the claim is there.
    store = core::SavedStore::open(temp.path());
    RewardCalendar again = calendar();
    EXPECT_EQ(again.currentDay(), 3);
    EXPECT_FALSE(again.canClaim());
}

TEST_F(RewardCalendarTest, RemainingTimeReadsAsHoursMinutesSeconds) {
    RewardCalendar c = calendar();
    EXPECT_EQ(c.remainingTimeText(), "00:00:00");
    ASSERT_TRUE(c.claim());
    // The third row leaves 9 x 3600 + 5 x 60 + 7 = 32,707 seconds, which checks that every field
    // is padded to two digits. A full wait reads 24:00:00, as hours do not roll over into days.
    struct Case {
        std::int64_t after;
        const char* text;
    } cases[] = {{0, "24:00:00"},         {1, "23:59:59"},     {kWait - (9 * kHour + 5 * 60 + 7), "09:05:07"},
                 {kWait - 1, "00:00:01"}, {kWait, "00:00:00"}, {3 * kWait, "00:00:00"},
                 {-kHour, "24:00:00"}}; // the clock set back: one whole wait, not more
    for (const Case& k : cases) {
        // Set from kStart, the moment of the claim, so the rows do not add up.
        now = kStart + k.after;
        EXPECT_EQ(c.remainingTimeText(), k.text) << "after " << k.after << " s";
    }
}

TEST_F(RewardCalendarTest, AClockMovedBackAndForthNeitherLocksNorGivesMore) {
    RewardCalendar c = calendar();
    ASSERT_TRUE(c.claim());
    const std::int64_t month = 30 * 24 * kHour;
    // The rows run in order on one calendar, and each depends on what the earlier ones left
    // behind. Claiming at -month + kWait uses up the period that ends at kWait, so the next claim
    // comes only at 2 x kWait: three claims in all with the clock no further than two periods on.
    struct Step {
        std::int64_t at; // from the first claim
        bool claims;
        const char* what;
    } steps[] = {{-month, false, "set back a month"},
                 {0, false, "forward again to the claim"},
                 {-month + kWait - 1, false, "back, a second short of a period"},
                 {-month + kWait, true, "back, a period after it was set back"},
                 {kWait, false, "forward: the day spent set back is owed"},
                 {2 * kWait - 1, false, "a second short"},
                 {2 * kWait, true, "forward, two periods after the first claim"}};
    for (const Step& s : steps) {
        now = kStart + s.at;
        // Asked before the claim: even with the clock a month back, the player is never told to
        // wait longer than one period.
        EXPECT_LE(c.remainingSeconds(), kWait) << s.what;
        EXPECT_EQ(c.claim(), s.claims) << s.what;
    }
    EXPECT_EQ(claims, (std::vector<Claim>{{1, 100}, {2, 5}, {3, 300}}));
}

TEST_F(RewardCalendarTest, ProgressSurvivesARestart) {
    ASSERT_TRUE(calendar().claim());
    now += kWait;
    // This is a second calendar on the same store, so it can only know from the saved values that
    // day 2 is next.
    ASSERT_TRUE(calendar().claim());
    now += kHour;
    // The game closes and starts again: a fresh store on the same file, a fresh calendar.
    store = core::SavedStore::open(temp.path());
    RewardCalendar c = calendar();
    EXPECT_EQ(c.currentDay(), 3);
    EXPECT_FALSE(c.canClaim());
    // One hour of the 24 had passed before the restart, so the wait goes on from the saved claim
    // time and does not start over.
    EXPECT_EQ(c.remainingTimeText(), "23:00:00");
    now += 23 * kHour;
    EXPECT_TRUE(c.claim());
    EXPECT_EQ(claims.back(), (Claim{3, 300}));
}

TEST_F(RewardCalendarTest, DamagedProgressFallsBackToAUsableState) {
    // Written before the calendar is built, so it meets these values as it would at launch.
    ASSERT_TRUE(store->setInt("RewardCalendar.day", 7));               // from a longer calendar
    ASSERT_TRUE(store->setString("RewardCalendar.lastClaim", "soon")); // not a time
    RewardCalendar c = calendar();
    // The saved day is the last one claimed. Counting 7 round three days lands on day 1, which
    // makes day 2 the next.
    EXPECT_EQ(c.currentDay(), 2);
    // A claim time that cannot be read counts as no wait, so the player is not locked out.
    EXPECT_TRUE(c.canClaim());
}

} // namespace
