// Around the results: play again and home, each ten times in a row with nothing left over; a
// second press of play or play again that starts nothing; and the application going to the
// background and back at every stage of the flow without losing a coin.

#include <string>

#include "FlowScene.hpp"
#include "core/routine/RoutineScheduler.hpp"
#include "game/SavedKeys.hpp"
#include "game/Vocabulary.hpp"
#include "track/emty.hpp"
#include "track/goodCPU.hpp"

namespace flowtest {
namespace {

class RestartTest : public FlowScene {
protected:
    void SetUp() override {
        FlowScene::SetUp();
        EXPECT_TRUE(saved().setInt(savedkey::coinmuving, 1000000)); // no new best: the ordinary results
    }
    // Caught a few seconds into the run; the offer runs out into the results.
    void crashIntoResults() {
        frames(150);
        emty::die = 1;
        emty::instance()->startatact();
        ASSERT_TRUE(until([&] { return shown("Playagainshowhide"); }, 900));
        frames(600); // the count-up, the effects and the officer's chase are over
    }
    struct Census {
        std::size_t objects, routines;
        bool operator==(const Census&) const = default;
    };
    Playermuving& runner() { return *Playermuving::instance(); }
    // Coins and power-ups come with the track's randomly drawn sets, so their number changes from
    // one run or load to the next: the census leaves them out.
    Census census() { return {scene().objectCount() - pickupObjects(), scene().routines().count()}; }
    std::size_t pickupObjects() {
        const std::string_view pickupTags[] = {tags::coin, tags::key, tags::iteamgiay, tags::x2coin, tags::namcham,
                                               tags::van,  tags::bay, tags::baycao,    tags::hopqua};
        std::size_t n = 0;
        scene().forEachObject([&](const core::SceneObject& o) {
            const core::SceneObject* root = &o;
            while (root->parent())
                root = root->parent();
            for (const std::string_view tag : pickupTags)
                if (root->compareTag(tag)) ++n;
        });
        return n;
    }
    void background() {
        platform().enterBackground(scene());
        frames(1);
        platform().enterForeground(scene());
        frames(1);
    }
};

TEST_F(RestartTest, PlayAgainTenTimesInARowLeavesNothingOver) {
    startRun();
    crashIntoResults();
    const Census atResults = census();
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE(round);
        const float resetAt = runner().object().position().z;
        click("Playagainshowhide");
        ASSERT_TRUE(until([&] { return Playermuving::isplay && !shown("waitblackscreen"); }, 200));
        frames(2);
        EXPECT_TRUE(goodCPU::instance()->object().collider()->enabled()) << "the culling zone works again";
        EXPECT_FLOAT_EQ(scene().time().timeScale, 0.8f);
        EXPECT_EQ(Playermuving::speedmuving, 15.0f);
        // The camera rig's start puts the runner 5 back; the score counts from where it sets off.
        EXPECT_EQ(runner().savethetranformcheckformuvingvoin, resetAt - 5.0f);
        crashIntoResults();
        EXPECT_EQ(census(), atResults);
    }
}

// The score shown after play again starts at 0 and only climbs: the player never sees it below.
TEST_F(RestartTest, AfterPlayAgainTheScoreStartsAtZeroAndNeverShowsBelowIt) {
    startRun();
    crashIntoResults();
    click("Playagainshowhide");
    ASSERT_TRUE(until([&] { return Playermuving::isplay; }, 200));
    const core::Text& shownScore = *object("cointxt").get<core::Text>();
    int last = 0;
    for (int frame = 0; frame < 120; ++frame) {
        frames(1);
        ASSERT_GE(UImanager::coinmuving, last) << "frame " << frame;
        ASSERT_EQ(shownScore.text.find('-'), std::string::npos) << shownScore.text << ", frame " << frame;
        last = UImanager::coinmuving;
    }
    EXPECT_GT(last, 0) << "the run is scoring";
}

TEST_F(RestartTest, HomeTenTimesInARowLeavesNothingOver) {
    ASSERT_TRUE(until([&] { return shown("btnplay"); }));
    const Census atMenu = census();
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE(round);
        startRun();
        crashIntoResults();
        click("btnhome");
        frames(1);
        EXPECT_TRUE(shown("paneloading")) << "home loads the scene anew";
        EXPECT_EQ(scene().time().timeScale, 1.0f);
        ASSERT_TRUE(until([&] { return shown("btnplay"); }));
        EXPECT_EQ(census(), atMenu);
    }
}

TEST_F(RestartTest, ASecondPressOfPlayOrPlayAgainReachesNothing) {
    ASSERT_TRUE(until([&] { return shown("btnplay"); }));
    click("btnplay");
    EXPECT_EQ(core::WidgetSystem::findButton(scene(), "btnplay"), nullptr) << "the menu is gone";
    ASSERT_TRUE(until([&] { return Playermuving::isplay; }));
    crashIntoResults();
    click("Playagainshowhide");
    EXPECT_EQ(core::WidgetSystem::findButton(scene(), "Playagainshowhide"), nullptr)
        << "the black screen covers the restart";
}

TEST_F(RestartTest, BackgroundAndBackAtEveryStageKeepsTheFlowAndEveryCoin) {
    background(); // loading
    ASSERT_TRUE(until([&] { return shown("btnplay"); }));
    background(); // menu
    startRun();
    frames(60);
    UImanager::coin = 7;
    emty::die = 1;
    emty::instance()->startatact();
    ASSERT_TRUE(until([&] { return shown("panelseleckey"); }, 60));
    background(); // the revive offer
    ASSERT_TRUE(until([&] { return shown("Playagainshowhide"); }, 900));
    background(); // the results
    frames(120);
    EXPECT_EQ(saved().getInt(savedkey::coin), 7);
    EXPECT_TRUE(shown("panellost"));
    EXPECT_FALSE(Playermuving::isplay);
}

} // namespace
} // namespace flowtest
