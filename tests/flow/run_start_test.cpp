// The start-up and the pace of a run: the loading text, the menu waiting for the camera intro, and
// the speed-up rule in single precision, one step a frame.

#include <string>
#include <vector>

#include "FlowScene.hpp"
#include "core/ui/Widget.hpp"
#include "run/Playermuving.hpp"

namespace flowtest {
namespace {

class RunStartTest : public FlowScene {
protected:
    std::string loadingText() { return object("slideloadingtext").get<core::Text>()->text; }
};

TEST_F(RunStartTest, LoadingCountsUpByOnePercentThenShowsTheFullBarAndTheMenuWaitsForTheIntro) {
    std::vector<std::string> shown_;
    while (shown("paneloading") && shown_.size() < 200) {
        if (shown_.empty() || shown_.back() != loadingText()) shown_.push_back(loadingText());
        frames(1);
    }
    shown_.push_back(loadingText());
    std::vector<std::string> expected;
    // The 99 % step writes its text and then, in the same step, the full bar's.
    for (int i = 0; i < 99; ++i)
        expected.push_back("LOADING..." + std::to_string(i) + "%");
    expected.push_back("LOADING...100%");
    EXPECT_EQ(shown_, expected);
    EXPECT_NEAR(scene().time().time, 5.0, 0.05) << "100 steps of 0.05 s";
    EXPECT_TRUE(flow().loadingscreenisdone);
    EXPECT_FALSE(shown("panelmain")) << "the menu waits for the camera intro";
    ASSERT_TRUE(until([&] { return shown("panelmain"); }, 300));
    EXPECT_TRUE(shown("btnplay"));
}

TEST_F(RunStartTest, SpeedUpStepsOnceAFrameInSinglePrecisionAndStopsPastOnePointOne) {
    startRun();
    frames(30);
    float& timeScale = scene().time().timeScale;
    struct Step {
        float from;
        bool steps;
    };
    // 1.0 + 0.05 + 0.05 stays at most 1.1 in single precision, so the step to 1.15 still comes.
    const Step steps[] = {{0.8f, true}, {1.0f, true},   {1.0f + 0.05f + 0.05f, true},
                          {1.1f, true}, {1.15f, false}, {1.11f, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.from);
        timeScale = s.from;
        UImanager::coinforuplv = 1; // far below the score: every threshold passed at once
        frames(1);
        EXPECT_EQ(timeScale, s.steps ? s.from + 0.05f : s.from) << "one step in a frame, at most";
        EXPECT_EQ(UImanager::coinforuplv, s.steps ? 2 : 1);
    }
}

} // namespace
} // namespace flowtest
