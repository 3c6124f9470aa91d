// The daily rewards on the menu, pressed as a player would: the button's label ("reward is ready"
// or the countdown) and its backgrounds, the calendar's days and what each gives with its notice,
// the coin-and-key bar refreshed where the day asks, day 11 closing the calendar and opening the
// mystery box, and a clock the player moves back or forward.

#include <gtest/gtest.h>

#include <cstdint>

#include "core/base/Log.hpp"
#include "core/services/RewardCalendar.hpp"
#include "core/ui/Widget.hpp"
#include "economy/DailyRewardsPopup.hpp"
#include "economy/MyNewJson.hpp"
#include "economy/mDailyRewards.hpp"
#include "flow/FlowScene.hpp"

namespace {

constexpr std::int64_t kDay = core::RewardCalendarSetup::kDay;
constexpr std::int64_t kStart = 1'800'000'000; // a wall-clock time in 2027

std::int64_t now = kStart;

class DailyRewards : public flowtest::FlowScene {
protected:
    void SetUp() override {
        now = kStart;
        DailyRewardsPopup::wallClock = [] { return now; };
        FlowScene::SetUp();
        ASSERT_TRUE(until([&] { return shown("btndailyreward"); }));
        frames(1);
    }
    void TearDown() override {
        FlowScene::TearDown();
        DailyRewardsPopup::wallClock = core::RewardCalendar::systemClock;
    }

    std::string label() { return object("ButtontextTimer").get<core::Text>()->text; }
    core::PicturePtr background() { return object("bgtimer").get<core::Image>()->picture; }
    std::string notice() { return object("calendarInformation").get<core::Text>()->text; }
    std::string barCoins() { return object("Coin").get<core::Text>()->text; }
    mDailyRewards& rewards() { return *object("btndailyreward").get<mDailyRewards>(); }
    DailyRewardsPopup& popup() { return *object("dailyrewards").get<DailyRewardsPopup>(); }

    // Opens the calendar and claims the day that is ready, through the pointer.
    void claimThroughTheCalendar() {
        click("btndailyreward");
        const int day = popup().calendar().currentDay();
        click("dailyday" + std::to_string(day));
    }
    void closeTheCalendar() {
        if (!shown("dailyrewards")) return;
        click("dailyclose");
        realSeconds(DailyRewardsPopup::kCloseSeconds + DailyRewardsPopup::kRemoveAfterClose + 0.05f);
    }
    // Claims days until `day` is the one to claim next, a day apart.
    void advanceTo(int day) {
        while (popup().calendar().currentDay() != day) {
            ASSERT_TRUE(popup().calendar().claim());
            now += kDay;
        }
    }
};

TEST_F(DailyRewards, TheButtonReadsReadyThenCountsDownWithinAFewFramesOfAClaim) {
    EXPECT_EQ(label(), "reward is ready");
    EXPECT_EQ(background(), rewards().climebg);
    claimThroughTheCalendar();
    now += 3 * 3600 + 25 * 60 + 7;
    realSeconds(mDailyRewards::refreshTime + 0.05f);
    EXPECT_EQ(label(), "20:34:53");
    EXPECT_EQ(background(), rewards().timerbg);
}

TEST_F(DailyRewards, EachDayGivesItsRewardWithItsNotice) {
    struct Case {
        int day;
        int amount;
        const char* notice;
        const char* savedKey;
        bool barRefreshed;
    };
    const Case cases[] = {
        {3, 150, "Get 150 Coins", "coin", true},
        {5, 1, "Get 1 Keys", "key", true},
        {9, 1, "Get 1 Hoverboard", "van", true},
        {10, 2, "Get 2 Fly", "fly", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        advanceTo(c.day);
        const int before = saved().getInt(c.savedKey);
        object("Coin").get<core::Text>()->text = "stale";
        {
            const core::LogCapture log;
            claimThroughTheCalendar();
            EXPECT_TRUE(log.contains("click " + std::to_string(c.day) + " - " + std::to_string(c.amount)));
        }
        EXPECT_EQ(saved().getInt(c.savedKey), before + c.amount);
        EXPECT_EQ(notice(), c.notice);
        EXPECT_TRUE(shown("calendarNotiInfo"));
        EXPECT_EQ(barCoins() != "stale", c.barRefreshed);
        closeTheCalendar();
        EXPECT_FALSE(shown("dailyrewards"));
        now += kDay;
    }
}

TEST_F(DailyRewards, TheEleventhDayClosesTheCalendarAndOpensTheMysteryBox) {
    advanceTo(11);
    claimThroughTheCalendar();
    EXPECT_FALSE(shown("calendarNotiInfo")) << "no notice for the box";
    realSeconds(DailyRewardsPopup::kCloseSeconds + DailyRewardsPopup::kRemoveAfterClose + 0.05f);
    EXPECT_FALSE(shown("dailyrewards"));
    EXPECT_TRUE(flow().buyitemboxintheshop) << "the box opens as one bought in the store";
    EXPECT_EQ(saved().getInt("boxowed"), 1) << "owed, with the claim, until it is opened";
    EXPECT_EQ(popup().calendar().currentDay(), 1) << "the calendar starts again";
}

TEST_F(DailyRewards, AMovedClockNeverGivesASecondClaimForOnePeriodNorLocksTheCalendarForLonger) {
    const auto ready = [&](std::int64_t at) {
        now = at;
        realSeconds(mDailyRewards::refreshTime + 0.05f);
        return label() == "reward is ready";
    };
    claimThroughTheCalendar(); // day 1, at kStart
    closeTheCalendar();
    const std::int64_t month = 30 * kDay;
    EXPECT_FALSE(ready(kStart - month)) << "set back a month";
    EXPECT_FALSE(ready(kStart)) << "and forward again";
    EXPECT_FALSE(ready(kStart - month + kDay - 1));
    EXPECT_TRUE(ready(kStart - month + kDay)) << "a period after the clock went back: not a month";
    claimThroughTheCalendar(); // day 2, a day after the clock went back
    closeTheCalendar();
    EXPECT_FALSE(ready(kStart + kDay - 1)) << "forward again, a day after the first claim";
    EXPECT_FALSE(ready(kStart + 2 * kDay - 1)) << "the day spent set back counts for the second claim";
    EXPECT_TRUE(ready(kStart + 2 * kDay));
    EXPECT_EQ(popup().calendar().currentDay(), 3);
}

} // namespace
