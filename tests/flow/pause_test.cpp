// The pause and the resume countdown in the whole scene: a pause freezes the game and stops the
// music, the countdown counts 3, 2, 1 a real second each while the time scale stays 0 and then
// gives back exactly the time scale from before the pause; pauses at the wrong moment are refused.

#include <string>
#include <vector>

#include "core/audio/AudioSource.hpp"
#include "core/ui/Widget.hpp"
#include "flow/Delaystart.hpp"
#include "flow/FlowScene.hpp"
#include "flow/Soundmanager.hpp"
#include "flow/inthepanelpause.hpp"
#include "game/Vocabulary.hpp"
#include "run/Manageritem.hpp"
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
    EXPECT_FALSE(object("panelpause").child(names::Window)->activeInHierarchy())
        << "the panel's dimming fades after it";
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
    EXPECT_FALSE(shown("panelpause"));
    frames(181 - frame);
    EXPECT_EQ(timeScale(), kThreeStepsUp);
    EXPECT_FALSE(shown("showtextwhait"));
    EXPECT_EQ(Delaystart::delaysecons, 3);
}

// Through the countdown the runner stands still; at its end it sets off at 15, whatever it ran at
// before the pause (16 after the start), or at 28 while the jetpack is on (30 before).
struct PauseOnTheJetpack : PauseTest, ::testing::WithParamInterface<bool> {};

TEST_P(PauseOnTheJetpack, TheCountdownHoldsTheRunnerStillThenSetsItOffAtTheResumeSpeed) {
    const bool jetpack = GetParam();
    startRun();
    ASSERT_TRUE(until([&] { return Playermuving::speedmuving == 16.0f; }));
    realSeconds(3.0f); // past the camera rig's start
    if (jetpack) {
        const core::Vec3 ahead = Playermuving::instance()->object().position() + core::Vec3(0.0f, 0.0f, 4.0f);
        scene().instantiate("makeitembaylong", ahead, core::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        ASSERT_TRUE(until([&] { return Manageritem::baylongcoin && Playermuving::speedmuving == 30.0f; }, 120));
    }
    const float before = timeScale();
    panel().pause();
    realSeconds(1.0f);
    click("btnresume");
    int counting = 0;
    while (shown("showtextwhait")) {
        EXPECT_EQ(Playermuving::speedmuving, 0.0f) << "frame " << counting;
        frames(1);
        ASSERT_LT(++counting, 240) << "the countdown never ended";
    }
    EXPECT_EQ(timeScale(), before);
    EXPECT_EQ(Playermuving::speedmuving, jetpack ? 28.0f : 15.0f);
    EXPECT_EQ(Manageritem::baylongcoin, jetpack);
    const float z = Playermuving::instance()->object().position().z;
    frames(10);
    EXPECT_GT(Playermuving::instance()->object().position().z, z) << "the run goes on";
}

INSTANTIATE_TEST_SUITE_P(Resume, PauseOnTheJetpack, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? std::string("OnTheJetpack") : std::string("Running");
});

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

TEST_F(PauseTest, APressOnAHiddenOrDisabledPauseOrResumeButtonDoesNothing) {
    ASSERT_TRUE(until([&] { return shown("btnplay"); }));
    tapOn("BtnPause"); // in the menu the pause button is hidden
    tapOn("btnresume");
    EXPECT_FALSE(shown("panelpause"));
    EXPECT_FALSE(shown("showtextwhait"));
    EXPECT_EQ(timeScale(), 1.0f);

    startRun();
    ASSERT_TRUE(until([&] { return Playermuving::speedmuving > 10.0f; }));
    const float scale = timeScale();
    auto& button = *object("BtnPause").get<core::Button>();
    button.interactable = false;
    tapOn("BtnPause");
    EXPECT_FALSE(shown("panelpause"));
    EXPECT_EQ(timeScale(), scale);
    button.interactable = true;
    click("BtnPause");
    EXPECT_TRUE(shown("panelpause"));
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(inthepanelpause::datatime, scale);
}

TEST_F(PauseTest, GoingToTheBackgroundAndBackDuringAPauseOrTheCountdownLeavesItConsistent) {
    startRun();
    ASSERT_TRUE(until([&] { return Playermuving::speedmuving > 10.0f; }));
    const float scale = timeScale();
    const auto awayAndBack = [&] {
        scene().notifyApplicationPause(true);
        frames(1);
        scene().notifyApplicationPause(false);
        frames(1);
    };
    awayAndBack(); // a run going to the background pauses
    EXPECT_TRUE(shown("panelpause"));
    EXPECT_EQ(timeScale(), 0.0f);
    awayAndBack(); // and again while paused: the time scale from before the first pause stays
    EXPECT_EQ(inthepanelpause::datatime, scale);
    EXPECT_TRUE(shown("panelpause"));

    click("btnresume");
    int at = 1;                             // frames since the click's frame
    for (const int frame : {30, 90, 150}) { // through the countdown: nothing changes it
        frames(frame - at);
        awayAndBack();
        at = frame + 2;
        EXPECT_FALSE(shown("panelpause")) << frame;
        EXPECT_EQ(timeScale(), 0.0f) << frame;
    }
    frames(181 - at);
    EXPECT_FALSE(shown("showtextwhait"));
    EXPECT_EQ(timeScale(), scale);
    EXPECT_EQ(Delaystart::delaysecons, 3);
}

TEST_F(PauseTest, TheScaledTimeResumeHoldsTheRunnerThroughItsCountThenSetsItOff) {
    startRun();
    ASSERT_TRUE(until([&] { return Playermuving::speedmuving == 16.0f; }));
    realSeconds(5.0f); // the camera rig's start ramp is over
    const double started = scene().time().time;
    panel().startRoutine(panel().delayforBack());
    EXPECT_FALSE(panel().isclic);
    EXPECT_TRUE(shown("showtextwhait"));
    std::string seen = digit();
    std::vector<double> steps; // game seconds at each step of the count
    while (shown("showtextwhait")) {
        frames(1);
        const double elapsed = scene().time().time - started;
        // From the first tick of 0.05 s on the runner stands still.
        if (shown("showtextwhait") && elapsed > 0.05) {
            EXPECT_EQ(Playermuving::speedmuving, 0.0f);
        }
        if (digit() != std::string(1, seen.back())) {
            seen += digit();
            steps.push_back(elapsed);
        }
    }
    EXPECT_EQ(seen, "3210");
    const double total = scene().time().time - started;
    EXPECT_NEAR(total, 1.5, 0.06); // 30 ticks of 0.05 s
    // The count steps at the ends of the 11th, 21st and 30th ticks.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_NEAR(steps[0] / total, 11.0 / 30.0, 0.01);
    EXPECT_NEAR(steps[1] / total, 21.0 / 30.0, 0.01);
    EXPECT_NEAR(steps[2] / total, 30.0 / 30.0, 0.01);
    EXPECT_EQ(Delaystart::delaysecons, 3); // the real-time countdown did not run
    EXPECT_EQ(Playermuving::speedmuving, 15.0f);
    EXPECT_FALSE(panel().isclic);
    ASSERT_TRUE(until([&] { return panel().isclic; }, 60));
}

} // namespace
