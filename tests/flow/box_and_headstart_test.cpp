// The mystery box after a run and from the store, with its guards, and the headstart button of a
// run's first seconds.

#include <map>

#include "FlowScene.hpp"
#include "core/ui/Widget.hpp"
#include "economy/managerdata.hpp"
#include "game/SavedKeys.hpp"
#include "run/Manageritem.hpp"
#include "track/emty.hpp"

namespace flowtest {
namespace {

class BoxTest : public FlowScene {
protected:
    // Coins, boards and keys together: one reward changes exactly one of them.
    std::array<int, 3> wallet() {
        return {saved().getInt(savedkey::coin), saved().getInt(savedkey::van), saved().getInt(savedkey::key)};
    }
    std::string rewardText() { return object("yourrandumitembox").get<core::Text>()->text; }
};

TEST_F(BoxTest, ARunWithABoxOpensItBeforeTheResultsAndItGivesOneRewardPerOpening) {
    EXPECT_TRUE(saved().setInt(savedkey::coinmuving, 1000000)); // no new best: the ordinary results follow
    startRun();
    frames(60);
    Manageritem::box = true;
    emty::die = 1;
    emty::instance()->startatact(); // caught
    ASSERT_TRUE(until([&] { return shown("panelbox"); }, 600));
    EXPECT_FALSE(shown("panellost"));
    EXPECT_FALSE(Manageritem::box);

    const auto before = wallet();
    click("btnopenbox");
    const auto after = wallet();
    int changed = 0;
    for (int i = 0; i < 3; ++i)
        changed += after[i] != before[i];
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(shown("yourrandumitembox"));
    // Tapping the opened box again, soon or after the 5 s guard, pays nothing more.
    for (const float wait : {0.5f, 6.0f}) {
        realSeconds(wait);
        click("btnopenbox");
        EXPECT_EQ(wallet(), after) << "after " << wait << " s";
    }
    // A tap to close within 1 s of a tap on the box is ignored.
    click("btnclosebox");
    EXPECT_TRUE(shown("panelbox"));
    realSeconds(1.1f);
    click("btnclosebox");
    EXPECT_TRUE(until([&] { return !shown("panelbox"); }, 60));
    ASSERT_TRUE(until([&] { return shown("panellost"); }, 120));
}

TEST_F(BoxTest, TheFourRewardsComeWithEqualChance) {
    const std::map<std::string, std::array<int, 3>> rewards = {
        {"Get 500 coin", {500, 0, 0}},
        {"Get 1000 coin", {1000, 0, 0}},
        {"x3 skateboard", {0, 3, 0}},
        {"x1 Key revival", {0, 0, 1}},
    };
    std::map<std::string, int> seen;
    constexpr int kOpenings = 400;
    for (int i = 0; i < kOpenings; ++i) {
        const auto before = wallet();
        flow().randumiteminthebox();
        const auto after = wallet();
        const auto it = rewards.find(rewardText());
        ASSERT_NE(it, rewards.end()) << rewardText();
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(after[k] - before[k], it->second[k]) << rewardText();
        ++seen[rewardText()];
    }
    for (const auto& [text, count] : seen)
        EXPECT_NEAR(count, kOpenings / 4, kOpenings / 10) << text;
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(BoxTest, ABoxFromTheStoreClosesBackToWhereItWas) {
    ASSERT_TRUE(managerdata::instance()->giveMysteryBox());
    flow().openMysteryBox();
    click("btnopenbox");
    realSeconds(1.1f);
    click("btnclosebox");
    frames(70);
    EXPECT_FALSE(shown("panelbox"));
    EXPECT_FALSE(shown("panellost"));
    EXPECT_FALSE(shown("newcoinmaxmung"));
    EXPECT_FALSE(flow().buyitemboxintheshop);
}

class HeadstartTest : public FlowScene {
protected:
    int headstarts() { return saved().getInt(savedkey::fly); }
};

TEST_F(HeadstartTest, UsedInTheFirstSecondsItStartsTheJetpackAndSpendsOneEvenWhenPressedTwice) {
    EXPECT_TRUE(saved().setInt(savedkey::fly, 2));
    startRun();
    ASSERT_TRUE(until([&] { return core::WidgetSystem::findButton(scene(), "btnitemfly") != nullptr; }, 200));
    EXPECT_EQ(object("CountItemFly").get<core::Text>()->text, "2");
    click("btnitemfly");
    tapOn("btnitemfly"); // within 1 s of the first
    EXPECT_EQ(headstarts(), 1);
    EXPECT_TRUE(Manageritem::baylongcoin);
    EXPECT_TRUE(Manageritem::usingbayitembuy);
    EXPECT_EQ(object("CountItemFly").get<core::Text>()->text, "1");
    // The button goes 3 s of game time after it was offered (5 s of real time at the first run's 0.6).
    realSeconds(5.1f);
    EXPECT_FALSE(shown("btnitemfly"));
}

TEST_F(HeadstartTest, PressedBeforeTheRunPlaysItSpendsNothing) {
    EXPECT_TRUE(saved().setInt(savedkey::fly, 1));
    flow().ClicOnFly();
    EXPECT_EQ(headstarts(), 1);
    EXPECT_FALSE(Manageritem::baylongcoin);
}

TEST_F(HeadstartTest, WithoutAHeadstartTheButtonIsNeverOffered) {
    EXPECT_TRUE(saved().setInt(savedkey::fly, 0));
    startRun();
    for (int i = 0; i < 300; ++i) {
        frames(1);
        ASSERT_FALSE(shown("btnitemfly"));
    }
}

} // namespace
} // namespace flowtest
