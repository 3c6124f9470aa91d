// The results: the count-up's steps and its exact end, the best score replaced only by a greater
// one, and the rate-us request's counter.

#include <string>
#include <vector>

#include "FlowScene.hpp"
#include "core/ui/Widget.hpp"
#include "economy/managerdata.hpp"
#include "game/SavedKeys.hpp"

namespace flowtest {
namespace {

// Calls the results code of the flow directly instead of playing a run to its end, and reads what
// it leaves behind in labels, flags, saved values and opened links. Inputs are planted first, in
// the saved store or in the static score, and the flow object is kept from case to case, so each
// case resets what the last one changed. Labels are looked up among inactive objects too, so a
// results panel need not be on screen to be read.
class ResultsTest : public FlowScene {
protected:
    std::string textOf(std::string_view name) { return scene().findIncludingInactive(name)->get<core::Text>()->text; }
};

TEST_F(ResultsTest, CountUpStepsByTwentiethsAndEndsOnTheExactValues) {
    struct Case {
        int score, coins;
        std::vector<std::string> changes; // the score texts shown, in order
    };
    std::vector<std::string> thousand;
    // For 1000 a twentieth is 50, giving 50 to 950 here and then the exact total. For 19 a
    // twentieth is 0 in whole numbers, so the label stays at 0 until the last step writes 19.
    for (int k = 1; k < 20; ++k)
        thousand.push_back(std::to_string(50 * k));
    thousand.push_back("1000");
    for (const Case& c : {Case{19, 3, {"19"}}, Case{1000, 41, thousand}}) {
        SCOPED_TRACE(c.score);
        scene().findIncludingInactive("yourcoinmuvingnow")->get<core::Text>()->text = "0";
        const double start = scene().time().time;
        flow().startRoutine(flow().delayforcoinmuving(c.score, c.coins));
        std::vector<std::string> changes;
        double lastChange = 0.0;
        for (int frame = 0; frame < 180; ++frame) {
            frames(1);
            const std::string now = textOf("yourcoinmuvingnow");
            // Keeps a text only when it differs from the one before, so frames between steps add
            // nothing; the first is compared with the "0" planted above.
            if (now != (changes.empty() ? "0" : changes.back())) {
                changes.push_back(now);
                lastChange = scene().time().time - start;
            }
        }
        EXPECT_EQ(changes, c.changes);
        // Twenty steps of 0.06 s are 1.2 s of game time; the small margin absorbs rounding in the
        // summed time.
        EXPECT_GE(lastChange, 20 * 0.06 - 1e-6) << "the exact value comes with the twentieth step";
        EXPECT_EQ(textOf("yourcoinnow"), std::to_string(c.coins));
    }
}

TEST_F(ResultsTest, OnlyAGreaterScoreIsANewBest) {
    struct Case {
        int best, score;
        bool newBest;
    };
    for (const Case& c : {Case{500, 499, false}, Case{500, 500, false}, Case{500, 501, true}}) {
        SCOPED_TRACE(c.score);
        EXPECT_TRUE(saved().setInt(savedkey::coinmuving, c.best));
        flow().showthenewsocore = false;
        flow().alowcall = false; // bookkeeping only: no revive offer
        // The static coinmuving is the score of the run, while the saved key of the same name
        // holds the best score it is compared with.
        UImanager::coinmuving = c.score;
        flow().Lost();
        EXPECT_EQ(flow().showthenewsocore, c.newBest);
        EXPECT_EQ(saved().getInt(savedkey::coinmuving), c.newBest ? c.score : c.best);
    }
}

TEST_F(ResultsTest, RateUsComesAtTheFourthNewBestContinueAndNeverAfterRating) {
    struct Case {
        int israting, before;
        bool asked;
        int after;
    };
    // The counter goes up by one per continue; at 3 the request appears and it returns to 0. Once
    // israting is 1 the counter stands still, even at 3.
    const Case cases[] = {
        {0, 0, false, 1}, {0, 2, false, 3}, {0, 3, true, 0}, {0, -11, false, -10}, {1, 3, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "israting " << c.israting << ", counter " << c.before);
        EXPECT_TRUE(saved().setInt(savedkey::israting, c.israting));
        EXPECT_TRUE(saved().setInt(savedkey::canshowrateus, c.before));
        // The case that asks leaves the panel open, which would make the next one look as if it
        // had asked too.
        scene().findIncludingInactive("prateus")->setActive(false);
        flow().tabtabcontinued();
        EXPECT_EQ(shown("prateus"), c.asked);
        EXPECT_EQ(saved().getInt(savedkey::canshowrateus), c.after);
    }
}

TEST_F(ResultsTest, ClosingTheRequestPutsTheCounterBackAndRatingOpensTheStorePage) {
    flow().showprateus();
    click("btncloserateus");
    ASSERT_TRUE(until([&] { return !shown("prateus"); }, 60));
    // From -11 it takes 14 continues to reach 3, and the fifteenth asks again.
    EXPECT_EQ(saved().getInt(savedkey::canshowrateus), -11);
    flow().showprateus();
    click("btnrateus");
    EXPECT_EQ(saved().getInt(savedkey::israting), 1);
    // Comparing the whole list also proves that closing the request opened no page.
    EXPECT_EQ(platform().openedUrls(), std::vector<std::string>{std::string("market://details?id=") + kPackage});
}

} // namespace
} // namespace flowtest
