// The power-up timer bars: a bar lasts level x 3 + 10 s of game time, a second pickup restarts it
// from empty, a crash switches every bar off, and the jetpack ends 3 s after its bar is full.

#include "FlowScene.hpp"
#include "core/ui/Widget.hpp"
#include "game/SavedKeys.hpp"
#include "run/Manageritem.hpp"

namespace flowtest {
namespace {

class BarsTest : public FlowScene {
protected:
    void SetUp() override {
        FlowScene::SetUp();
        startRun();
        frames(60);
    }
    // Game seconds from now until `flag` is cleared (the bar ran out); -1 when it never was.
    float lastsFor(const bool& flag, float atMost) {
        const double start = scene().time().time;
        while (flag && scene().time().time - start < atMost)
            frames(1);
        return flag ? -1.0f : static_cast<float>(scene().time().time - start);
    }
    core::Slider& bar(std::string_view name) { return *scene().findIncludingInactive(name)->get<core::Slider>(); }
};

TEST_F(BarsTest, ABarLastsTenSecondsPlusThreePerLevelOfGameTime) {
    struct Case {
        std::string_view levelKey;
        int level;
        core::Routine (UImanager::*start)(int);
        const bool* flag;
        std::string_view bar;
    };
    const Case cases[] = {
        {savedkey::magnet, 0, &UImanager::delayslideritemhut, &Manageritem::hutcoin, "timeriteamhut"},
        {savedkey::magnet, 3, &UImanager::delayslideritemhut, &Manageritem::hutcoin, "timeriteamhut"},
        {savedkey::x2, 5, &UImanager::delayslideritemx2, &Manageritem::x2coin, "timeriteamx2"},
        {savedkey::giay, 1, &UImanager::delayslideritemgiay, &Manageritem::giay, "timeriteamgiay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.levelKey << " level " << c.level);
        EXPECT_TRUE(saved().setInt(c.levelKey, c.level));
        flow().startRoutine((flow().*c.start)(0));
        EXPECT_TRUE(*c.flag);
        EXPECT_EQ(bar(c.bar).maxValue(), static_cast<float>(c.level * 30 + 100));
        const float expected = 10.0f + 3.0f * static_cast<float>(c.level);
        EXPECT_NEAR(lastsFor(*c.flag, expected + 2.0f), expected, 0.1f);
        EXPECT_FALSE(shown(c.bar));
    }
}

TEST_F(BarsTest, ASecondPickupRestartsTheBarFromEmpty) {
    flow().startRoutine(flow().delayslideritemhut(0));
    const double start = scene().time().time;
    while (scene().time().time - start < 8.0)
        frames(1);
    flow().startRoutine(flow().delayslideritemhut(0)); // a second magnet at 8 s
    EXPECT_FALSE(Manageritem::hutcoin);
    ASSERT_TRUE(until([&] { return Manageritem::hutcoin; }, 60));
    EXPECT_LE(bar("timeriteamhut").value(), 1.0f) << "the new bar starts from empty";
    EXPECT_NEAR(lastsFor(Manageritem::hutcoin, 12.0f), 10.0f, 0.1f);
}

TEST_F(BarsTest, ACrashSwitchesTheBarsOffUntilTheirNextTick) {
    flow().startRoutine(flow().delayslideritemgiay(0));
    flow().DeleteAllSlider();
    EXPECT_FALSE(bar("timeriteamgiay").enabled());
    frames(10);
    EXPECT_TRUE(bar("timeriteamgiay").enabled()) << "a running bar enables its widget again";
}

} // namespace
} // namespace flowtest
