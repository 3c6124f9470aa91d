// The autopilot's model of the runner against the game's runner: a swipe made through the pointer
// moves the real runner along the path the model predicted for it, frame by frame, so the planner
// plans with the game's own lane changes, jumps and rolls.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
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
    float at = 0.0f; // game seconds from the look to the swipe: 0 swipes at once, more as a plan's second move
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
    std::vector<bot::RunnerState> path;
    const bot::Plan plan =
        c.at > 0.0f ? bot::Plan{bot::Move::None, c.move, c.at} : bot::Plan{c.move, bot::Move::None, 0.0f};
    const int pressAt = static_cast<int>(std::lround(c.at / moment.frameTime));
    const bot::Outcome outcome = planner.evaluate(view, moment, plan, &path);
    ASSERT_TRUE(outcome.valid);
    ASSERT_GE(path.size(), static_cast<std::size_t>(kFrames));

    bot::Finger finger;
    float highest = 0.0f;
    for (int i = 0; i < kFrames; ++i) {
        if (i == pressAt) {
            ASSERT_TRUE(finger.swipe(c.swipe, course.rig.scene.input()));
        }
        finger.feed(course.rig.scene.input());
        course.rig.tick();
        const core::Vec3 p = course.runner().position();
        highest = std::max(highest, p.y);
        EXPECT_NEAR(p.x, path[i].x, kTolerance) << "frame " << i;
        EXPECT_NEAR(p.y, path[i].y, kTolerance) << "frame " << i;
        EXPECT_NEAR(p.z, path[i].z, kTolerance) << "frame " << i;
        EXPECT_EQ(course.runner().collider(0)->height() < 1.4f, path[i].low) << "frame " << i;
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
    {"LaneChangeAsASecondMove", bot::Move::Right, bot::Swipe::Right, nullptr, 0.4f},
    {"JumpAsASecondMove", bot::Move::Jump, bot::Swipe::Up, nullptr, 0.25f},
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

// Each roll stands the runner up when its own half second is over, whatever was swiped since: a
// roll swiped during another ends with the first one, and a roll swiped after that one has ended,
// while the second is still under way, ends with the second. The game and the model agree frame by
// frame on when the runner is low.
TEST(RunnerModelFollowsTheGame, RollsSwipedDuringOthersEndWhenTheEarlierOnesDo) {
    constexpr int kFramesWatched = 120;
    struct Case {
        const char* what;
        float timeScale;
        std::vector<int> presses; // frames of the swipes down
    } cases[] = {
        {"a roll during a roll", BotCourse::kTimeScale, {0, 16}},
        {"a roll after the first of two has ended", BotCourse::kTimeScale, {0, 28, 44}},
        // Half a second is a whole number of frames: each roll ends just as its frame time reaches it.
        {"at full speed, a roll during a roll", 1.0f, {0, 16}},
        {"at full speed, a roll after the first of two has ended", 1.0f, {0, 20, 35}},
        {"at full speed, a roll that starts as the one before ends", 1.0f, {0, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BotCourse course;
        course.rig.scene.time().timeScale = c.timeScale;
        for (int i = 0; i < 5; ++i)
            course.rig.tick();
        const auto low = [&course] { return course.runner().collider(0)->height() < 1.4f; };
        const auto pressed = [&c](int frame) {
            return std::find(c.presses.begin(), c.presses.end(), frame) != c.presses.end();
        };

        bot::Finger finger;
        std::string game, model;
        for (int frame = 0; frame < kFramesWatched; ++frame) {
            if (pressed(frame)) {
                ASSERT_TRUE(finger.swipe(bot::Swipe::Down, course.rig.scene.input()));
            }
            finger.feed(course.rig.scene.input());
            course.rig.tick();
            game += low() ? 'L' : '-';
        }

        bot::SolidIndex nothing;
        nothing.build({});
        const bot::RunnerModel runnerModel(nothing, BotCourse::kRunSpeed);
        bot::RunnerState s;
        const float dt = RigScene::kFrame * c.timeScale;
        for (int frame = 0; frame < kFramesWatched; ++frame) {
            const bool rollStarts = pressed(frame - bot::movement::kRollLatencyFrames);
            ASSERT_TRUE(runnerModel.frame(s, static_cast<float>(frame) * dt, dt,
                                          rollStarts ? bot::Move::Roll : bot::Move::None));
            model += s.low ? 'L' : '-';
        }
        EXPECT_EQ(model, game);
    }
}

// A plan made while a roll of the autopilot's is under way starts from the game's own timing of it:
// from the moment a plan starts from, the model stands the runner up in the frame the game does.
TEST(RunnerModelFollowsTheGame, PlansMadeDuringARollKnowWhenTheRunnerStandsUp) {
    constexpr float kRow = 30.0f;
    constexpr int kMostFrames = 300;
    for (const float timeScale : {BotCourse::kTimeScale, 1.0f}) {
        SCOPED_TRACE(timeScale);
        BotCourse course;
        course.rig.scene.time().timeScale = timeScale;
        // Faces from 1.0 up to the roofs across the track: too high to jump, only a roll gets under.
        for (int lane = 0; lane < 3; ++lane)
            course.barrier(lane, kRow, 4.0f, 1.0f);
        // A train far ahead that sets off as the roll starts, so that the autopilot looks again then.
        core::SceneObject& train = course.car(2, kRow + 60.0f);
        bool setOff = false;
        const auto low = [&course] { return course.runner().collider(0)->height() < 1.4f; };
        const float dt = RigScene::kFrame * timeScale;
        bot::SolidIndex nothing;
        nothing.build({});
        const bot::RunnerModel model(nothing, BotCourse::kRunSpeed);

        std::vector<bool> lowAfter;  // the runner after each frame
        std::vector<int> standsUpAt; // the frame each plan made during a roll has it stand up in
        std::vector<int> plannedAt;
        std::array<float, bot::movement::kMostRolls> lastRolls{};
        for (int frame = 0; frame < kMostFrames && course.running(); ++frame) {
            course.frame();
            lowAfter.push_back(low());
            if (low() && !setOff) {
                course.moving(train, -12.0f);
                setOff = true;
            }
            const auto& rolls = course.pilot.moment().rolls;
            if (rolls == lastRolls) continue;
            lastRolls = rolls;
            bot::RunnerState s;
            s.rolls = rolls;
            s.low = true;
            // The frame of the plan is the model's first.
            int standing = frame - 1;
            for (int i = 0; i < kMostFrames && s.low; ++i, ++standing)
                ASSERT_TRUE(model.frame(s, static_cast<float>(i) * dt, dt));
            if (s.low) continue; // no roll under way
            plannedAt.push_back(frame);
            standsUpAt.push_back(standing);
        }
        ASSERT_TRUE(course.running()) << "crashed at z " << course.runner().position().z;
        ASSERT_FALSE(plannedAt.empty()) << "no plan was made during a roll";
        for (std::size_t k = 0; k < plannedAt.size(); ++k) {
            int observed = plannedAt[k];
            while (observed < static_cast<int>(lowAfter.size()) && lowAfter[observed])
                ++observed;
            EXPECT_EQ(standsUpAt[k], observed) << "plan made in frame " << plannedAt[k];
        }
    }
}

} // namespace
