// The autopilot's model of the runner against the game's runner: a swipe made through the pointer
// moves the real runner along the path the model predicted for it, frame by frame, so the planner
// plans with the game's own lane changes, jumps and rolls.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "BotCourse.hpp"
#include "bot/Finger.hpp"
#include "bot/Planner.hpp"
#include "bot/RunnerModel.hpp"
#include "bot/TrackView.hpp"
#include "core/physics/PhysicsWorld.hpp"
#include "run/Manageritem.hpp"

namespace {

using testsupport::BotCourse;
using testsupport::RigScene;

struct MoveCase {
    const char* name;
    bot::Move move;
    bot::Swipe swipe;
    std::function<void(BotCourse&)> setUp;
};

// The model steps the physics as the engine does; what is left is float rounding and the ground's
// exact height.
constexpr float kTolerance = 0.02f;
constexpr int kFrames = 90; // a jump, its landing and what follows

class RunnerModelFollowsTheGame : public ::testing::TestWithParam<MoveCase> {};

TEST_P(RunnerModelFollowsTheGame, FrameByFrame) {
    const MoveCase& c = GetParam();
    BotCourse course;
    if (c.setUp) c.setUp(course);
    for (int i = 0; i < 5; ++i)
        course.rig.tick(); // settled on the ground at full speed

    bot::TrackView view;
    view.look(course.rig.scene, 70.0f);
    bot::Moment moment;
    moment.frameTime = RigScene::kFrame * BotCourse::kTimeScale;
    moment.speed = BotCourse::kRunSpeed;
    moment.gravity = core::PhysicsWorld::gravity.y;
    moment.physicsPhase = static_cast<float>(std::fmod(course.rig.scene.time().time, 0.02));
    bot::Planner planner;
    std::vector<core::Vec3> path;
    const bot::Outcome outcome = planner.evaluate(view, moment, {c.move, bot::Move::None, 0.0f}, &path);
    ASSERT_TRUE(outcome.valid);
    ASSERT_GE(path.size(), static_cast<std::size_t>(kFrames));

    bot::Finger finger;
    ASSERT_TRUE(finger.swipe(c.swipe, course.rig.scene.input()));
    float highest = 0.0f;
    for (int i = 0; i < kFrames; ++i) {
        finger.feed(course.rig.scene.input());
        course.rig.tick();
        const core::Vec3 p = course.runner().position();
        highest = std::max(highest, p.y);
        EXPECT_NEAR(p.x, path[i].x, kTolerance) << "frame " << i;
        EXPECT_NEAR(p.y, path[i].y, kTolerance) << "frame " << i;
        EXPECT_NEAR(p.z, path[i].z, kTolerance) << "frame " << i;
    }
    // The move did happen (the comparison is not between two runners standing still).
    const core::Vec3 end = course.runner().position();
    if (c.move == bot::Move::Right) {
        EXPECT_NEAR(end.x, 2.5f, 0.01f);
    }
    if (c.move == bot::Move::Jump) {
        EXPECT_GT(highest, 3.0f);
    }
}

const MoveCase kMoves[] = {
    {"LaneChange", bot::Move::Right, bot::Swipe::Right, nullptr},
    {"Jump", bot::Move::Jump, bot::Swipe::Up, nullptr},
    {"Roll", bot::Move::Roll, bot::Swipe::Down, nullptr},
    {"SneakersJump", bot::Move::Jump, bot::Swipe::Up,
     [](BotCourse& b) {
         // As the sneakers pickup does: the low capsule, the sneakers shown and their spring.
         Manageritem::giay = true;
         b.rig.object(names::Player).get<Playermuving>()->GetGiay();
     }},
};

INSTANTIATE_TEST_SUITE_P(Moves, RunnerModelFollowsTheGame, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

// A roll swiped during another does not make it longer: the first one stands the runner up when
// its half second is over, in the game and in the model alike.
TEST(RunnerModelFollowsTheGame, ARollDuringARollEndsWithTheFirst) {
    constexpr int kSecondRollAfter = 15; // frames into the first roll
    constexpr int kMostFrames = 120;
    BotCourse course;
    for (int i = 0; i < 5; ++i)
        course.rig.tick();
    const auto low = [&course] { return course.runner().collider(0)->height() < 1.4f; };

    bot::Finger finger;
    ASSERT_TRUE(finger.swipe(bot::Swipe::Down, course.rig.scene.input()));
    int lowFrames = 0, frame = 0, firstLow = -1;
    for (; frame < kMostFrames && (firstLow < 0 || low()); ++frame) {
        if (firstLow >= 0 && frame == firstLow + kSecondRollAfter) {
            ASSERT_TRUE(finger.swipe(bot::Swipe::Down, course.rig.scene.input()));
        }
        finger.feed(course.rig.scene.input());
        course.rig.tick();
        if (low()) {
            if (firstLow < 0) firstLow = frame;
            ++lowFrames;
        }
    }
    ASSERT_GT(lowFrames, kSecondRollAfter) << "the runner never rolled";

    bot::SolidIndex nothing;
    nothing.build({});
    const bot::RunnerModel model(nothing, BotCourse::kRunSpeed);
    bot::RunnerState s;
    const float dt = RigScene::kFrame * BotCourse::kTimeScale;
    int modelLowFrames = 0;
    for (int i = 0; i < kMostFrames; ++i) {
        const bot::Move move = i == 0 || i == kSecondRollAfter ? bot::Move::Roll : bot::Move::None;
        ASSERT_TRUE(model.frame(s, static_cast<float>(i) * dt, dt, move));
        if (!s.low) break;
        ++modelLowFrames;
    }
    EXPECT_NEAR(modelLowFrames, lowFrames, 1);
}

} // namespace
