// Lane changes through real swipes and real physics: one lane over in about 0.17 s of game time,
// snapped; the lane snapping rule; blocked changes; quick double swipes.

#include <cmath>

#include "RunnerFixture.hpp"

namespace runtest {
namespace {

struct LaneCase {
    float from;
    bool right; // a right swipe moves toward +x
    float to;
};

TEST_F(RunnerScene, LaneChangeEndsExactlyOneLaneOverInAboutASixthOfASecondAndSnaps) {
    const LaneCase cases[] = {{0.0f, true, 2.5f}, {0.0f, false, -2.5f}, {-2.5f, true, 0.0f}, {2.5f, false, 0.0f}};
    for (const LaneCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << (c.right ? " right" : " left"));
        startRun(c.from);
        if (c.right)
            swipeRight();
        else
            swipeLeft();
        // From the moment the lane velocity is given until the change has stopped on the lane.
        ASSERT_TRUE(until([&] { return std::fabs(velocity().x) > 1.0f; }));
        const double began = scene().time().time;
        ASSERT_TRUE(until([&] { return velocity().x == 0.0f && position().x == c.to; }));
        const double took = scene().time().time - began;
        EXPECT_GT(took, 0.15);
        EXPECT_LT(took, 0.22);
        EXPECT_FLOAT_EQ(runner().poinstart, c.from);
        EXPECT_FLOAT_EQ(runner().lastvectoryx, c.right ? 15.0f : -15.0f);
        frames(30);
        EXPECT_EQ(position().x, c.to) << "the runner stays on the lane";
    }
}

TEST_F(RunnerScene, SnappingGoesToTheNearestLaneWithTiesToTheFirst) {
    const std::pair<float, float> cases[] = {{-1.25f, -2.5f}, {1.25f, 0.0f}, {1.26f, 2.5f}, {-1.24f, 0.0f},
                                             {0.4f, 0.0f},    {3.4f, 2.5f},  {-3.0f, -2.5f}};
    for (const auto& [x, lane] : cases) {
        SCOPED_TRACE(x);
        startRun(x, 0.0f, 1.0f);
        runner().startRoutine(runner().backtotruposison());
        frames(3);
        EXPECT_EQ(position().x, lane);
    }
}

TEST_F(RunnerScene, SnapWaitsWhileTheRunnerStillMovesSideways) {
    startRun(0.6f, 0.0f, 1.0f);
    runner().rb->useGravity = false;
    runner().rb->velocity = core::Vec3(2.0f, 0.0f, 0.0f);
    runner().startRoutine(runner().backtotruposison());
    frames(5);
    EXPECT_GT(position().x, 0.6f) << "no snap while |vx| > 1";
    runner().rb->velocity = core::Vec3(0.5f, 0.0f, 0.0f);
    frames(3);
    EXPECT_NEAR(position().x, 0.0f, 0.05f) << "snapped once |vx| <= 1 (and drifting on at 0.5)";
}

// An untagged block in the right lane stops a change toward it; the change re-applies its velocity
// for 20 settling passes (0.02 s each, two frames at time scale 0.8) and then gives up.
TEST_F(RunnerScene, BlockedChangeEndsAfterTwentyPassesWithoutASnap) {
    struct Case {
        float clearAfter; // game seconds after the swipe the block is removed
        bool reachesLane;
    };
    for (const Case c : {Case{0.3f, true}, Case{0.7f, false}}) {
        SCOPED_TRACE(c.clearAfter);
        startRun(0.0f);
        core::SceneObject& block = box("", {2.5f, 1.0f, 100.0f}, {2.0f, 4.0f, 400.0f});
        swipeRight();
        gameSeconds(c.clearAfter);
        const float blockedX = position().x;
        EXPECT_GT(blockedX, 0.3f);
        EXPECT_LT(blockedX, 1.1f) << "held by the block";
        scene().destroy(block);
        frames(40);
        if (c.reachesLane) {
            EXPECT_EQ(position().x, 2.5f);
        } else {
            EXPECT_NEAR(position().x, blockedX, 0.01f) << "the change has ended: nothing moves the runner on";
            EXPECT_NE(position().x, 0.0f) << "and nothing snapped it";
        }
    }
}

TEST_F(RunnerScene, TwoQuickSwipesMoveTwoLanesOneAfterTheOther) {
    startRun(-2.5f);
    swipeRight();
    swipeRight(); // while the first change is still moving
    bool secondBeganOnTheMiddleLane = false;
    ASSERT_TRUE(until([&] {
        secondBeganOnTheMiddleLane = secondBeganOnTheMiddleLane || runner().poinstart == 0.0f;
        return position().x == 2.5f && velocity().x == 0.0f;
    }));
    EXPECT_TRUE(secondBeganOnTheMiddleLane) << "the second change waited for the first to stop on the middle lane";
    frames(30);
    EXPECT_EQ(position().x, 2.5f);
}

TEST_F(RunnerScene, LaneChangeIsRefusedWhileTheRunIsSlow) {
    startRun(0.0f, 10.0f);
    runner().startRoutine(runner().Muvingleft());
    frames(20);
    EXPECT_EQ(position().x, 0.0f);
    EXPECT_EQ(velocity().x, 0.0f);
}

TEST_F(RunnerScene, AfterAFlightAChangeTowardTheOutsideOfAnOuterLaneIsIgnored) {
    startRun(2.5f);
    runner().delayleftright = true;
    runner().object().setPosition({2.5f, 6.0f, 5.0f}); // still above the track: no contact clears it
    runner().rb->useGravity = false;
    runner().startRoutine(runner().Muvingleft());
    frames(10);
    EXPECT_EQ(position().x, 2.5f);
    EXPECT_EQ(runner().lastvectoryx, 0.0f);
}

TEST_F(RunnerScene, LaneChangeOnATrainRoofHops) {
    // A roof at 3.2: the runner rides at about 4.17, inside the hop band. The runner is placed
    // above it first: its moves are swept, so it must not pass through the roof.
    startRun(0.0f);
    runner().object().setPosition({0.0f, 4.2f, 5.0f});
    frames(1);
    box("mai", {1.25f, 1.6f, 100.0f}, {6.0f, 3.2f, 400.0f});
    frames(10);
    ASSERT_NEAR(position().y, 4.165f, 0.02f);
    swipeRight();
    ASSERT_TRUE(until([&] { return std::fabs(velocity().x) > 1.0f; }));
    EXPECT_GT(velocity().y, 0.0f) << "the change starts with a small hop";
    ASSERT_TRUE(until([&] { return position().x == 2.5f && velocity().x == 0.0f; }));
}

} // namespace
} // namespace runtest
