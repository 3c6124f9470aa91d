// The revive offer: what a revive costs within a run and in the next, the countdown that stands
// still while the not-enough-keys popup is open, and a pay button pressed twice that pays once.

#include "FlowScene.hpp"
#include "core/ui/Widget.hpp"
#include "game/SavedKeys.hpp"
#include "game/Vocabulary.hpp"
#include "run/Playermuving.hpp"
#include "track/emty.hpp"

namespace flowtest {
namespace {

TEST(KeyCost, OneThenTwoThenTwoToThePowerOfTheCrashCount) {
    const int expected[] = {1, 2, 8, 16, 32, 64, 1024};
    const int crashes[] = {1, 2, 3, 4, 5, 6, 10};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(UImanager::keysForCrash(crashes[i]), expected[i]) << "crash " << crashes[i];
    EXPECT_EQ(UImanager::keysForCrash(30), 1 << 30);
    EXPECT_EQ(UImanager::keysForCrash(31), std::numeric_limits<int>::max()) << "past what a count of keys holds";
}

class ReviveOfferTest : public FlowScene {
protected:
    // A crash during the run: the officer's catch hands it over.
    void crash() {
        emty::die = 1;
        if (emty* chaser = emty::instance()) chaser->startatact();
        ASSERT_TRUE(until([&] { return shown("panelseleckey"); }, 60));
    }
    float ring() { return scene().findIncludingInactive("testmslider")->get<core::FillImage>()->fillAmount(); }
    int keys() { return saved().getInt(savedkey::key); }
    // Pays and waits until the runner runs on.
    void payAndRunOn() {
        click("savemekeybtn");
        ASSERT_TRUE(until([&] { return !shown("panelseleckey") && Playermuving::isplay; }, 120));
        frames(90); // the offer settles
    }
};

TEST_F(ReviveOfferTest, KeysCostOneTwoThenEightWithinARunAndOneInTheNext) {
    EXPECT_TRUE(saved().setInt(savedkey::key, 20));
    startRun();
    for (const int cost : {1, 2, 8}) {
        SCOPED_TRACE(cost);
        crash();
        EXPECT_EQ(scene().findIncludingInactive("yourkeyneed")->get<core::Text>()->text, std::to_string(cost));
        const int before = keys();
        payAndRunOn();
        EXPECT_EQ(keys(), before - cost);
    }
    // The fourth offer runs out: the run is over and the next run's first crash costs 1.
    crash();
    ASSERT_TRUE(until([&] { return !shown("panelseleckey"); }, 400));
    EXPECT_EQ(flow().checkthedie, 0);
    EXPECT_EQ(flow().needkey, 0);
    EXPECT_EQ(UImanager::keysForCrash(flow().checkthedie + 1), 1);
}

TEST_F(ReviveOfferTest, TooFewKeysFreezeTheCountdownUntilThePopupCloses) {
    EXPECT_TRUE(saved().setInt(savedkey::key, 0));
    startRun();
    crash();
    frames(20);
    click("savemekeybtn");
    ASSERT_TRUE(until([&] { return shown("notinapkey"); }, 5));
    const float frozen = ring();
    frames(400); // far longer than the whole offer
    EXPECT_EQ(ring(), frozen);
    EXPECT_TRUE(shown("panelseleckey"));
    EXPECT_EQ(keys(), 0);
    click("btnclosenotinapkey");
    frames(2);
    EXPECT_LT(ring(), frozen) << "the countdown goes on from where it stood";
    ASSERT_TRUE(until([&] { return !shown("panelseleckey"); }, 400));
    EXPECT_FALSE(Playermuving::isplay);
}

TEST_F(ReviveOfferTest, ThePayButtonPressedTwicePaysOnce) {
    EXPECT_TRUE(saved().setInt(savedkey::key, 5));
    startRun();
    crash();
    click("savemekeybtn");
    tapOn("savemekeybtn"); // the offer may already be gone: then the press reaches nothing
    frames(120);
    EXPECT_EQ(keys(), 4);
    EXPECT_TRUE(Playermuving::isplay);
}

TEST_F(ReviveOfferTest, AnUnpaidOfferRunsOutAfterTwoHundredTicksOfOneFrame) {
    startRun();
    crash();
    int ticks = 0;
    // The offer's window goes at once when it runs out; its dimming fades after it.
    const core::SceneObject& offer = *object("panelseleckey").child(names::Window);
    while (offer.activeInHierarchy() && ticks < 1000) {
        frames(1);
        ++ticks;
    }
    // The panel shows in a frame; each of the next 200 frames is one countdown tick, and the last
    // ends the run.
    EXPECT_EQ(ticks, 200);
    EXPECT_FALSE(Playermuving::isplay);
    EXPECT_EQ(ring(), 1.0f) << "refilled for the next offer";
}

TEST_F(ReviveOfferTest, AFinishedVideoRevivesForFree) {
    EXPECT_TRUE(saved().setInt(savedkey::key, 0));
    startRun();
    crash();
    flow().ontheselectvideo();
    ASSERT_TRUE(until([&] { return !shown("panelseleckey") && Playermuving::isplay; }, 60));
    EXPECT_EQ(keys(), 0);
    EXPECT_FALSE(UImanager::selectvideo);
}

} // namespace
} // namespace flowtest
