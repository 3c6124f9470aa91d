// Jumps and rolls through real swipes and real physics.

#include <algorithm>

#include "RunnerFixture.hpp"
#include "game/Vocabulary.hpp"

namespace runtest {
namespace {

class JumpTest : public RunnerScene {
protected:
    // The highest point of the runner over the next `frameCount` frames.
    float apexOver(int frameCount) {
        float apex = position().y;
        for (int i = 0; i < frameCount; ++i) {
            frames(1);
            apex = std::max(apex, position().y);
        }
        return apex;
    }
    float gravityY() const { return core::PhysicsWorld::gravity.y; }
};

TEST_F(JumpTest, JumpRisesToItsApexAndIsRefusedInTheAir) {
    startRun(0.0f);
    swipeUp();
    EXPECT_EQ(gravityY(), -40.0f);
    EXPECT_TRUE(runner().anim(anim::jump));
    EXPECT_FALSE(runner().alowjupm);
    // 15 up against -40: 15^2 / 80 = 2.81 above the standing height in continuous time, 2.66 with
    // the physics' steps of 0.02 s.
    const float apex = apexOver(40);
    EXPECT_GT(apex, kStandingY + 2.6f);
    EXPECT_LT(apex, kStandingY + 2.85f);
    // Near the top a second up swipe is refused: the climb is not renewed.
    swipeUp();
    EXPECT_LT(velocity().y, 0.0f);
    EXPECT_LT(apexOver(60), apex + 0.01f);
    // Landed: "jump" ends and a jump may start again.
    ASSERT_TRUE(until([&] { return !runner().anim(anim::jump); }));
    EXPECT_TRUE(runner().alowjupm);
    EXPECT_NEAR(position().y, kStandingY, 0.02f);
    swipeUp();
    EXPECT_GT(apexOver(20), kStandingY + 2.5f);
}

TEST_F(JumpTest, JumpDuringALaneChangeStillEndsOneLaneOver) {
    startRun(0.0f);
    swipeRight();
    swipeUp();
    EXPECT_TRUE(runner().anim(anim::jump));
    ASSERT_TRUE(until([&] { return position().x == 2.5f && velocity().x == 0.0f; }));
    frames(60);
    EXPECT_EQ(position().x, 2.5f);
}

struct SneakersCase {
    const char* what;
    float roofTop; // 0: no roof, the ground
    float gravityAfter;
    float apexMin, apexMax;
};

TEST_F(JumpTest, SneakersJumpHigherAndAreCutAtHeightSeven) {
    const SneakersCase cases[] = {
        // 27 up against -90 gives 4.05 above (3.78 in steps of 0.02 s): from the ground it never
        // reaches 7, so gravity stays -90.
        {"from the ground", 0.0f, -90.0f, kStandingY + 3.7f, kStandingY + 4.1f},
        // From a roof (runner at 4.17) it passes 7: stopped there, then falls under -9.8.
        {"from a train roof", 3.2f, -9.8f, 7.0f, 7.6f},
    };
    for (const SneakersCase& c : cases) {
        SCOPED_TRACE(c.what);
        build({});
        startRun(0.0f);
        if (c.roofTop > 0.0f) {
            // Placed above first: a move of the runner is swept, so it must not pass through the roof.
            runner().object().setPosition({0.0f, c.roofTop + 1.0f, 5.0f});
            frames(1);
            box("mai", {0.0f, c.roofTop * 0.5f, 100.0f}, {2.3f, c.roofTop, 400.0f});
            frames(10);
        }
        Manageritem::giay = true;
        swipeUp();
        EXPECT_EQ(gravityY(), -90.0f);
        const float apex = apexOver(60);
        EXPECT_GT(apex, c.apexMin);
        EXPECT_LT(apex, c.apexMax);
        frames(200); // the height checks are over
        EXPECT_EQ(gravityY(), c.gravityAfter);
    }
}

TEST_F(RunnerScene, RollShrinksTheCapsuleAndStandsUpAfterHalfASecond) {
    struct Case {
        bool sneakers;
        float heightAfter;
    };
    for (const Case c : {Case{false, 1.77f}, Case{true, 1.0f}}) {
        SCOPED_TRACE(c.sneakers ? "with sneakers" : "without sneakers");
        startRun(0.0f);
        Manageritem::giay = c.sneakers;
        const core::Collider& capsule = *runner().object().collider(0);
        swipeDown();
        EXPECT_TRUE(runner().anim(anim::nam));
        EXPECT_EQ(capsule.centre(), core::Vec3(0.0f, -0.45f, 0.0f));
        EXPECT_EQ(capsule.radius(), 0.46f);
        EXPECT_EQ(capsule.height(), 1.0f);
        gameSeconds(0.45f);
        EXPECT_TRUE(runner().anim(anim::nam)) << "still rolling before 0.5 s";
        gameSeconds(0.1f);
        EXPECT_FALSE(runner().anim(anim::nam));
        EXPECT_EQ(capsule.height(), c.heightAfter);
        EXPECT_EQ(capsule.centre().y, c.sneakers ? -0.45f : -0.08f);
        Manageritem::giay = false;
        frames(30);
    }
}

TEST_F(RunnerScene, RollInTheAirSlamsTheRunnerDown) {
    struct Case {
        bool sneakers;
        float push;
    };
    for (const Case c : {Case{false, -10.0f}, Case{true, -15.0f}}) {
        SCOPED_TRACE(c.push);
        startRun(0.0f);
        swipeUp();
        frames(6);
        ASSERT_GT(velocity().y, 0.0f);
        Manageritem::giay = c.sneakers;
        runner().startRoutine(runner().Muvingdow());
        EXPECT_EQ(velocity().y, c.push);
        ASSERT_TRUE(until([&] { return runner().alowjupm; }, 60));
        Manageritem::giay = false;
        frames(40);
    }
}

TEST_F(RunnerScene, NoJumpNorRollDuringAFlight) {
    startRun(0.0f);
    Manageritem::baylongcoin = true;
    runner().Jump();
    runner().startRoutine(runner().Muvingdow());
    EXPECT_FALSE(runner().anim(anim::jump));
    EXPECT_FALSE(runner().anim(anim::nam));
    EXPECT_EQ(runner().object().collider(0)->height(), 1.77f);
}

} // namespace
} // namespace runtest
