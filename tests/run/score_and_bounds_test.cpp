// The run score, the forward motion and the runner's bounds, frame by frame.

#include <limits>

#include "RunnerFixture.hpp"
#include "flow/UImanager.hpp"

namespace runtest {
namespace {

class ScoreTest : public RunnerScene {
protected:
    // The score one frame after the runner stands `distance` units past the score's start.
    int scoreAfter(float distance, float timeScale) {
        startRun(0.0f, 0.0f, timeScale);
        UImanager::coinforuplv = std::numeric_limits<int>::max(); // no speed-up step in between
        runner().savethetranformcheckformuvingvoin = position().z - distance;
        frames(1);
        return UImanager::coinmuving;
    }
};

struct ScoreCase {
    float timeScale;
    float distance;
    int score;
};

TEST_F(ScoreTest, IsThreeTimesDistanceTimesScalePlusPointThreeCubedInSinglePrecision) {
    // 3.993 points per unit at 0.8, 6.591 at 1.0, 7.381 at 1.05; in single precision 1000 units at
    // 1.0 are worth 6590, not the 6591 a double computation gives.
    const ScoreCase cases[] = {
        {0.8f, 1000.0f, 3993},  {0.8f, 1.0f, 3},        {1.0f, 1000.0f, 6590}, {1.0f, 10.0f, 65},
        {1.05f, 1000.0f, 7381}, {1.05f, 1234.5f, 9111}, {0.8f, 0.0f, 0},
    };
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << ", distance " << c.distance);
        EXPECT_EQ(scoreAfter(c.distance, c.timeScale), c.score);
    }
}

TEST_F(ScoreTest, IsRecomputedEveryFrameSoAScaleStepRaisesTheWholeScore) {
    EXPECT_EQ(scoreAfter(1000.0f, 1.0f), 6590);
    scene().time().timeScale = 1.05f;
    frames(1);
    EXPECT_EQ(UImanager::coinmuving, 7381);
}

TEST_F(ScoreTest, PausedRunWritesNoScoreAndDoesNotAdvance) {
    startRun(0.0f, 16.0f, 0.8f);
    UImanager::coinmuving = 42;
    runner().savethetranformcheckformuvingvoin = position().z - 100.0f;
    scene().time().timeScale = 0.0f;
    const float z = position().z;
    frames(30);
    EXPECT_EQ(UImanager::coinmuving, 42);
    EXPECT_FLOAT_EQ(position().z, z);
}

TEST_F(RunnerScene, RunMovesForwardBySpeedTimesGameTime) {
    startRun(0.0f, 16.0f, 0.8f);
    const float z0 = position().z;
    frames(60); // one real second, 0.8 s of game time
    EXPECT_NEAR(position().z - z0, 16.0f * 0.8f, 0.01f);
    EXPECT_NEAR(position().y, kStandingY, 0.02f);
}

TEST_F(RunnerScene, FramesOfZeroAndVeryLongFramesKeepTheRunnerOnTheTrack) {
    startRun(0.0f, 16.0f, 1.0f);
    const float z0 = position().z;
    frames(20, 0.0f);
    EXPECT_FLOAT_EQ(position().z, z0);
    // The loop clamps a frame to 1/3 s: five 10-second frames move the runner 5 x 16/3 units, on
    // the ground, never through it.
    frames(5, 10.0f);
    EXPECT_NEAR(position().z - z0, 5.0f * 16.0f / 3.0f, 0.05f);
    EXPECT_GT(position().y, 0.5f);
    EXPECT_LT(position().y, 1.0f);
}

struct BoundsCase {
    const char* what;
    bool run;
    bool flight;
    core::Vec3 placed;
    core::Vec3 expected;
};

TEST_F(RunnerScene, BoundsDependOnTheRunAndTheHeight) {
    const BoundsCase cases[] = {
        {"menu: loose lateral bounds", false, false, {4.5f, 0.8f, 3.0f}, {4.5f, 0.8f, 3.0f}},
        {"menu: x clamped to -3", false, false, {-4.0f, 0.8f, 3.0f}, {-3.0f, 0.8f, 3.0f}},
        {"run: x clamped to 3.5", true, false, {4.5f, 0.8f, 3.0f}, {3.5f, 0.8f, 3.0f}},
        {"run above 9: outer lanes", true, false, {3.0f, 12.0f, 3.0f}, {2.5f, 12.0f, 3.0f}},
        {"run in a flight: outer lanes and 15", true, true, {-3.2f, 20.0f, 3.0f}, {-2.5f, 15.0f, 3.0f}},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.what);
        scene().time().timeScale = 1.0f;
        Playermuving::isplay = c.run;
        Playermuving::speedmuving = 0.0f;
        Manageritem::baycoin = c.flight;
        runner().rb->useGravity = false;
        runner().object().setPosition(c.placed);
        runner().rb->velocity = core::Vec3(0.0f);
        scene().tick(0.0f); // a frame with no time: only the update's clamps act
        EXPECT_NEAR(position().x, c.expected.x, 1e-4f);
        EXPECT_NEAR(position().y, c.expected.y, 1e-4f);
        runner().rb->useGravity = true;
        Manageritem::baycoin = false;
    }
}

TEST_F(RunnerScene, MenuRunnerReturnsToTheMenuPoseEveryTwentySeconds) {
    core::SceneObject* model = runner().playermodol.get();
    ASSERT_NE(model, nullptr);
    scene().time().timeScale = 1.0f;
    model->setPosition(core::Vec3(3.0f, 3.0f, 3.0f));
    gameSeconds(19.9f);
    EXPECT_FLOAT_EQ(model->position().x, 3.0f);
    gameSeconds(0.2f);
    EXPECT_NEAR(model->position().x, -1.25f, 1e-5f);
    EXPECT_NEAR(model->position().z, -7.0f, 1e-5f);
}

} // namespace
} // namespace runtest
