// The planner's choices where more than getting through is at stake: coins are worth a swipe, but
// never a hit.

#include <gtest/gtest.h>

#include <cmath>

#include "BotCourse.hpp"
#include "bot/Planner.hpp"
#include "bot/TrackView.hpp"
#include "core/physics/PhysicsWorld.hpp"
#include "run/Manageritem.hpp"

namespace {

using testsupport::BotCourse;

struct Looked {
    bot::Plan plan;
    bot::Outcome outcome;
};

// The course a few frames on, as the planner sees it.
struct Sight {
    bot::TrackView view;
    bot::Moment moment;

    explicit Sight(BotCourse& course) {
        for (int i = 0; i < 5; ++i)
            course.rig.tick();
        view.look(course.rig.scene, 70.0f);
        moment.frameTime = testsupport::RigScene::kFrame * BotCourse::kTimeScale;
        moment.speed = BotCourse::kRunSpeed;
        moment.gravity = core::PhysicsWorld::gravity.y;
        moment.physicsPhase = static_cast<float>(std::fmod(course.rig.scene.time().time, 0.02));
    }
};

Looked plan(BotCourse& course) {
    const Sight sight(course);
    bot::Planner planner;
    const bot::Plan p = planner.choose(sight.view, sight.moment);
    return {p, planner.chosen()};
}

TEST(Planner, FollowsACoinLineIntoAnOpenLane) {
    BotCourse course;
    for (float z = 20.0f; z < 36.0f; z += 2.0f)
        course.coin(0, z);
    const Looked l = plan(course);
    EXPECT_EQ(l.plan.first, bot::Move::Left);
    EXPECT_GE(l.outcome.coins, 5);
    EXPECT_TRUE(l.outcome.clean());
}

TEST(Planner, TakesNoCoinThatCostsAHit) {
    BotCourse course;
    course.tallBarrier(0, 24.0f);
    for (float z = 24.4f; z < 34.0f; z += 1.0f)
        course.coin(0, z, 2.0f); // just behind the barrier, too close to get round it
    const Looked l = plan(course);
    EXPECT_TRUE(l.outcome.clean());
    EXPECT_EQ(l.plan.first, bot::Move::None);
}

TEST(Planner, JumpsCoinsOffTheAir) {
    BotCourse course;
    for (float z = 22.0f; z < 30.0f; z += 1.5f)
        course.coin(1, z, 3.0f); // an arc of coins over the middle lane
    const Looked l = plan(course);
    EXPECT_TRUE(l.plan.first == bot::Move::Jump || l.plan.second == bot::Move::Jump);
    EXPECT_GE(l.outcome.coins, 3);
}

// A plan plays on by reflex only as a player could: a reflex swipe waits for the press spacing
// after the plan's own last swipe, like any other. Here the lane change comes too late for the
// jump over the barrier behind it.
TEST(Planner, AReflexWaitsForThePressSpacing) {
    BotCourse course;
    course.lowBarrier(0, BotCourse::kRunStartZ + 11.0f);
    const Sight sight(course);
    bot::Planner planner;
    const bot::Outcome late = planner.evaluate(sight.view, sight.moment, {bot::Move::None, bot::Move::Left, 0.25f});
    ASSERT_TRUE(late.valid);
    EXPECT_TRUE(late.crash || late.stumble) << "a reflex jumped within the press spacing of the lane change";
    // Changing lanes at once leaves time for the jump.
    const bot::Outcome early = planner.evaluate(sight.view, sight.moment, {bot::Move::Left, bot::Move::None, 0.0f});
    EXPECT_TRUE(early.clean());
}

// With the sneakers on, the spring may bounce the runner off the ground at any moment: a roll under
// a barrier that leaves room for a roll is a hit however it is timed, and the plan jumps it instead.
TEST(Planner, WithTheSneakersOnItJumpsWhatItWouldRollUnder) {
    for (const bool sneakers : {false, true}) {
        SCOPED_TRACE(sneakers ? "sneakers" : "no sneakers");
        BotCourse course;
        if (sneakers) {
            Manageritem::giay = true;
            course.rig.object(names::Player).get<Playermuving>()->GetGiay();
        }
        for (int lane = 0; lane < 3; ++lane)
            course.highBarrier(lane, BotCourse::kRunStartZ + 8.0f);
        const Sight sight(course);
        bot::Planner planner;
        const bot::Outcome roll = planner.evaluate(sight.view, sight.moment, {bot::Move::Roll, bot::Move::None, 0.0f});
        ASSERT_TRUE(roll.valid);
        EXPECT_EQ(roll.clean(), !sneakers);
        if (sneakers) {
            const bot::Plan chosen = planner.choose(sight.view, sight.moment);
            EXPECT_TRUE(planner.chosen().clean());
            EXPECT_TRUE(chosen.first == bot::Move::Jump || chosen.second == bot::Move::Jump);
        }
    }
}

} // namespace
