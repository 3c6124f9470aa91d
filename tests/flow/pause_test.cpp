// The pause and the resume countdown in the whole scene: a pause freezes the game and stops the
// music, the countdown counts 3, 2, 1 a real second each while the time scale stays 0 and then
// gives back exactly the time scale from before the pause; pauses at the wrong moment are refused.

#include <string>

#include "core/audio/AudioSource.hpp"
#include "core/ui/Widget.hpp"
#include "flow/Delaystart.hpp"
#include "flow/FlowScene.hpp"
#include "flow/Soundmanager.hpp"
#include "flow/inthepanelpause.hpp"
#include "run/Playermuving.hpp"

namespace {

// Three speed-up steps from the usual start, in the game's single precision.
const float kThreeStepsUp = 0.8f + 0.05f + 0.05f + 0.05f;

struct PauseTest : flowtest::FlowScene {
    inthepanelpause& panel() { return *inthepanelpause::instance(); }
    void running(float scale) {
        Playermuving::speedmuving = 16.0f;
        scene().time().timeScale = scale;
    }
    std::string digit() { return object("delaysecon").get<core::Text>()->text; }
    bool musicPlaying() { return object("backgroud").get<core::AudioSource>()->isPlaying(); }
};

TEST_F(PauseTest, ResumeCountsDownOneCountARealSecondAndRestoresTheExactTimeScale) {
    Soundmanager::PlayBackgroudSound();
    running(kThreeStepsUp);
    panel().pause();
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(shown("panelpause"));
    EXPECT_FALSE(musicPlaying());
    EXPECT_EQ(inthepanelpause::datatime, kThreeStepsUp);
    realSeconds(5.0f);
    EXPECT_EQ(timeScale(), 0.0f);

    click("btnresume"); // the click lands in the release frame, the countdown's first
    EXPECT_FALSE(shown("panelpause"));
    EXPECT_TRUE(shown("showtextwhait"));
    EXPECT_TRUE(musicPlaying());
    // Frames since the click's frame: the digit changes at each real second, the time stands still.
    const struct {
        int frame;
        const char* digit;
    } counts[] = {{1, "3"}, {59, "3"}, {61, "2"}, {119, "2"}, {121, "1"}, {179, "1"}};
    int frame = 1;
    for (const auto& c : counts) {
        frames(c.frame - frame);
        frame = c.frame;
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(digit(), c.digit);
        EXPECT_EQ(timeScale(), 0.0f);
        EXPECT_TRUE(shown("showtextwhait"));
    }
    frames(181 - frame);
    EXPECT_EQ(timeScale(), kThreeStepsUp);
    EXPECT_FALSE(shown("showtextwhait"));
    EXPECT_EQ(Delaystart::delaysecons, 3);
}

TEST_F(PauseTest, APauseIsRefusedBelowRunningSpeedAndWhileTheCountdownRuns) {
    for (const float speed : {5.0f, 10.0f}) { // the run-in, and not above running speed
        running(0.8f);
        Playermuving::speedmuving = speed;
        panel().pause();
        EXPECT_EQ(timeScale(), 0.8f) << speed;
        EXPECT_FALSE(shown("panelpause")) << speed;
    }

    running(0.8f);
    panel().pause();
    click("btnresume");
    for (const int atFrame : {30, 90}) { // in the first second (the count still reads 3), and later
        frames(atFrame - (atFrame == 30 ? 1 : 30));
        panel().pause();
        EXPECT_FALSE(shown("panelpause")) << atFrame;
    }
    frames(181 - 90);
    EXPECT_EQ(timeScale(), 0.8f);
    EXPECT_FALSE(shown("panelpause"));
}

TEST_F(PauseTest, EveryPauseGetsItsOwnCountdownAndAPauseWhilePausedKeepsTheFirstTimeScale) {
    for (const float scale : {0.8f, kThreeStepsUp}) {
        running(scale);
        panel().pause();
        panel().pause(); // the application suspended while paused
        EXPECT_EQ(inthepanelpause::datatime, scale);
        click("btnresume");
        realSeconds(3.1f);
        EXPECT_EQ(timeScale(), scale);
        EXPECT_FALSE(shown("showtextwhait"));
    }
}

TEST_F(PauseTest, TheResumeButtonOnlyWorksWhileThePanelIsShown) {
    running(0.8f);
    tapOn("btnresume"); // hidden: nothing happens
    EXPECT_FALSE(shown("showtextwhait"));
    EXPECT_EQ(timeScale(), 0.8f);
}

} // namespace
