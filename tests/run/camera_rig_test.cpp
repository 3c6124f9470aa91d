// The camera rig: when it follows, the damped approach, the start routine's two cases, the shake,
// the flight dip, the aim and the effect it spawns.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "core/anim/AnimParams.hpp"
#include "core/base/Log.hpp"
#include "core/scene/Camera.hpp"
#include "core/scene/StateDump.hpp"
#include "core/services/SavedStore.hpp"
#include "flow/UImanager.hpp"
#include "run/Camerafolow.hpp"
#include "run/Manageritem.hpp"
#include "run/Perencamera.hpp"
#include "run/Playermuving.hpp"
#include "run/RigAnimation.hpp"
#include "support/HeapCounter.hpp"
#include "support/RigScene.hpp"
#include "track/emty.hpp"

namespace {

using core::Vec3;
using testsupport::RigScene;

class CameraRig : public ::testing::Test {
protected:
    RigScene world;
    core::SceneObject& rig = world.object("Perencamera");
    core::SceneObject& camera = world.object("camerafolow");
    core::SceneObject& runner = world.object("Player");

    Perencamera& perencamera() { return *rig.get<Perencamera>(); }
    Camerafolow& aim() { return *camera.get<Camerafolow>(); }

    // Holds the runner where a test puts it: no gravity, no velocity.
    void freezeRunner() {
        runner.body()->useGravity = false;
        runner.body()->velocity = Vec3(0.0f);
    }
    void startRun() {
        Playermuving::isplay = true;
        Playermuving::speedmuving = 5.0f;
        perencamera().playallgame();
    }
};

// The rig follows only once the start routine has run, and only while a run is in progress.
TEST_F(CameraRig, FollowsOnlyAfterItsStartRoutineAndDuringARun) {
    struct Case {
        bool started;
        bool playing;
        bool follows;
    };
    for (const Case c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        RigScene fresh;
        core::SceneObject& r = fresh.object("Perencamera");
        if (c.started) r.get<Perencamera>()->playallgame();
        Playermuving::isplay = c.playing;
        fresh.object("Player").setPosition(Vec3(2.5f, 0.8f, 30.0f));
        const Vec3 before = r.position();
        fresh.run(0.5f);
        EXPECT_EQ(r.position() != before, c.follows) << "started " << c.started << ", playing " << c.playing;
    }
}

// new = current + (wanted - current) * clamp01(rate * frame time), for every axis and any frame time.
TEST_F(CameraRig, ApproachesWithTheDampedRuleForAnyFrameTime) {
    Perencamera::isfolowwenstartnew = true;
    Playermuving::isplay = true;
    Playermuving::speedmuving = 0.0f;
    freezeRunner();
    Perencamera& p = perencamera();
    p.height1 = 0.7f;
    for (const float frame : {0.0f, RigScene::kFrame, 0.25f, 10.0f}) {
        for (const bool approachForward : {true, false}) {
            p.isfolowsoll = approachForward;
            runner.setPosition(Vec3(-2.5f, 0.8f, 12.0f));
            rig.setPosition(Vec3(3.0f, 9.0f, -4.0f));
            const Vec3 from = rig.position();
            world.tick(frame);
            const float dt = world.scene.time().deltaTime;
            const Vec3 t = runner.position();
            const auto approach = [dt](float current, float wanted, float rate) {
                return current + (wanted - current) * std::clamp(rate * dt, 0.0f, 1.0f);
            };
            const Vec3 at = rig.position();
            EXPECT_FLOAT_EQ(at.x, approach(from.x, t.x + p.height1, p.heightDamping1)) << frame;
            EXPECT_FLOAT_EQ(at.y, approach(from.y, t.y + Perencamera::height, Perencamera::heightDamping)) << frame;
            const float z =
                approachForward ? approach(from.z, t.z + p.height2, Perencamera::heightDamping2) : t.z - p.distance;
            EXPECT_FLOAT_EQ(at.z, z) << frame;
        }
    }
}

// Outside flights the follow height depends on the runner's height: 2 above 5, 3 from 4, else kept.
TEST_F(CameraRig, FollowHeightFollowsTheRunnersHeight) {
    struct Case {
        float runnerY;
        bool flying;
        float heightBefore;
        float heightAfter;
    };
    const Case cases[] = {
        {6.0f, false, 3.0f, 2.0f}, {5.0f, false, 1.0f, 3.0f}, {4.0f, false, 1.0f, 3.0f},
        {3.9f, false, 1.0f, 1.0f}, {6.0f, true, 3.0f, 3.0f},
    };
    Perencamera::isfolowwenstartnew = true;
    Playermuving::isplay = true;
    Playermuving::speedmuving = 0.0f;
    freezeRunner();
    for (const Case& c : cases) {
        Manageritem::baycoin = c.flying;
        Perencamera::height = c.heightBefore;
        runner.setPosition(Vec3(0.0f, c.runnerY, 20.0f));
        world.tick();
        EXPECT_EQ(Perencamera::height, c.heightAfter) << "runner at " << c.runnerY << ", flying " << c.flying;
    }
}

// From the menu the ramp takes the speed from 5 to 16 in 11 frames and the forward rate from 3 to
// 20 in 17, where the forward distance turns rigid; the run starts at 0.8 with the threshold 1000.
TEST_F(CameraRig, StartFromTheMenuRampsSpeedAndForwardRate) {
    UImanager::coinforuplv = 5000;
    startRun();
    EXPECT_FLOAT_EQ(world.scene.time().timeScale, 0.8f);
    EXPECT_EQ(UImanager::coinforuplv, 1000);
    EXPECT_TRUE(Perencamera::isfolowwenstartnew);
    EXPECT_FALSE(perencamera().alow);

    int framesToSixteen = 0;
    int framesToRigid = 0;
    for (int frame = 1; frame <= 30; ++frame) {
        world.tick();
        // A wall contact would stop the runner; the speed is what the ramp left.
        if (!framesToSixteen && Playermuving::speedmuving == 16.0f) framesToSixteen = frame;
        if (!framesToRigid && !perencamera().isfolowsoll) framesToRigid = frame;
    }
    EXPECT_EQ(framesToSixteen, 11);
    EXPECT_EQ(framesToRigid, 17);
    EXPECT_FLOAT_EQ(Playermuving::speedmuving, 16.0f);
    EXPECT_FLOAT_EQ(Perencamera::heightDamping2, 20.0f);
    EXPECT_FLOAT_EQ(perencamera().distance, 5.0f);

    // 1.5 s after the start the rig's own controller is off and a new start may run.
    world.run(1.5f);
    EXPECT_FALSE(rig.get<core::AnimParams>()->enabled());
    EXPECT_TRUE(perencamera().alow);
}

// The run starts at 0.8, or at 0.6 while the saved "hd" (tutorial done) is absent.
TEST_F(CameraRig, StartTimeScaleFollowsTheTutorialKey) {
    struct Case {
        bool store;
        bool tutorialDone;
        float timeScale;
    };
    for (const Case c : {Case{true, false, 0.6f}, Case{true, true, 0.8f}, Case{false, false, 0.8f}}) {
        RigScene fresh;
        if (!c.store) core::SavedStore::closeInstance();
        if (c.store && !c.tutorialDone) {
            EXPECT_TRUE(core::SavedStore::instance()->remove("hd"));
        }
        fresh.object("Perencamera").get<Perencamera>()->playallgame();
        EXPECT_FLOAT_EQ(fresh.scene.time().timeScale, c.timeScale) << "store " << c.store << ", hd " << c.tutorialDone;
        core::SavedStore::closeInstance();
    }
}

// Play-again from the results screen: runner 5 back, rig 7 back, the distance closes from 15 to 5
// over 100 frames, and the speed is left alone.
TEST_F(CameraRig, PlayAgainBacksOffWithoutTouchingTheSpeed) {
    freezeRunner();
    runner.setPosition(Vec3(0.0f, 0.8f, 50.0f));
    rig.setPosition(Vec3(0.0f, 3.8f, 45.0f));
    Playermuving::speedmuving = 15.0f;
    perencamera().playallgame();
    EXPECT_FLOAT_EQ(runner.position().z, 45.0f);
    EXPECT_FLOAT_EQ(rig.position().z, 38.0f);
    EXPECT_FLOAT_EQ(perencamera().distance, 15.0f);
    for (int frame = 0; frame < 100; ++frame)
        world.tick();
    EXPECT_NEAR(perencamera().distance, 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Playermuving::speedmuving, 15.0f);
}

// The dump's "rig" section follows the start routine: a start may begin until one has, and the
// forward distance is approached until the ramp makes it rigid.
TEST_F(CameraRig, TheDumpShowsTheFollowState) {
    auto section = [&] { return core::StateDump::build(world.scene).at("rig"); };
    perencamera().distance = 7.5f;
    EXPECT_EQ(section().at("distance"), 7.5f);
    EXPECT_EQ(section().at("alow"), true);
    EXPECT_EQ(section().at("isfolowsoll"), true);
    startRun();
    world.run(0.5f);
    EXPECT_EQ(section().at("alow"), false) << "a start is settling";
    EXPECT_EQ(section().at("isfolowsoll"), false) << "the ramp is over";
    EXPECT_EQ(section().at("position"), core::StateDump::vector(rig.position()));
}

// A second start while the first is still settling does nothing.
TEST_F(CameraRig, ASecondStartWithinTheSettlingTimeIsIgnored) {
    startRun();
    world.run(0.5f);
    Playermuving::speedmuving = 5.0f;
    perencamera().playallgame();
    world.run(0.5f);
    EXPECT_FLOAT_EQ(Playermuving::speedmuving, 5.0f);
}

// The shake moves out and back three times and leaves the camera exactly where it was, also at an
// awkward position and turned.
TEST_F(CameraRig, ShakeReturnsExactly) {
    camera.setPosition(Vec3(1.37f, 3.81f, -4.93f));
    camera.setEulerAngles(Vec3(12.0f, 7.0f, 0.0f));
    const Vec3 start = camera.position();
    aim().startRoutine(aim().Effect());
    EXPECT_GT(glm::length(camera.position() - start), 0.2f); // the first move happens at once
    int awayFrames = 0;
    for (int frame = 0; frame < 30; ++frame) {
        world.tick();
        if (camera.position() != start) ++awayFrames;
    }
    EXPECT_GE(awayFrames, 3);
    EXPECT_EQ(camera.position(), start);
}

// The dip lowers the camera 1.8 in 18 frames; a second one within 1 s does nothing.
TEST_F(CameraRig, FlightDipOnceASecond) {
    const float startY = camera.position().y;
    aim().startRoutine(aim().dowcamwenFly());
    for (int frame = 0; frame < 20; ++frame)
        world.tick();
    EXPECT_NEAR(camera.position().y, startY - 1.8f, 1e-4f);

    aim().startRoutine(aim().dowcamwenFly());
    world.run(0.5f);
    EXPECT_NEAR(camera.position().y, startY - 1.8f, 1e-4f);

    world.run(0.6f);
    aim().startRoutine(aim().dowcamwenFly());
    world.run(0.5f);
    EXPECT_NEAR(camera.position().y, startY - 3.6f, 1e-4f);
}

// The aim turns toward its target by speed x frame time, except before the start line and during
// the jetpack's cruise.
TEST_F(CameraRig, AimTurnsTowardTheTargetUnlessHeldStill) {
    struct Case {
        Vec3 runnerAt;
        bool jetpack;
        bool turns;
    };
    const Case cases[] = {
        {{0.0f, 0.8f, 0.0f}, false, true},
        {{0.0f, 0.8f, -2.0f}, false, false},
        {{0.0f, 12.0f, 5.0f}, true, false},
        {{0.0f, 11.9f, 5.0f}, true, true},
    };
    // In a run, so the runner may stand at a jetpack's height; the rig is not following yet.
    Playermuving::isplay = true;
    Playermuving::speedmuving = 0.0f;
    freezeRunner();
    core::SceneObject& look = world.object("TagetLockAT");
    for (const Case& c : cases) {
        Manageritem::baylongcoin = c.jetpack;
        runner.setPosition(c.runnerAt);
        camera.setRotation(core::Quat(1, 0, 0, 0));
        world.tick();
        // The look-at target moved in this frame's update; the aim turned after it.
        const bool turned = camera.rotation() != core::Quat(1, 0, 0, 0);
        EXPECT_EQ(turned, c.turns) << "runner z " << c.runnerAt.z << ", y " << c.runnerAt.y;
        if (!c.turns) continue;
        const Vec3 facing = camera.rotation() * Vec3(0, 0, 1);
        const Vec3 wanted = glm::normalize(look.position() - camera.position());
        EXPECT_GT(glm::dot(facing, wanted), glm::dot(Vec3(0, 0, 1), wanted)) << "turns toward the target";
    }
}

// While a flight is on, the aim ends it once the runner is back at roof height and falling, and
// ends the sneakers in every frame of the flight.
TEST_F(CameraRig, AimEndsAFlightWhenTheRunnerComesDown) {
    struct Case {
        float y;
        float vy;
        bool ends;
    };
    Playermuving::isplay = true;
    Playermuving::speedmuving = 0.0f;
    runner.body()->useGravity = false;
    for (const Case c : {Case{4.1f, -2.0f, true}, Case{4.2f, -2.0f, false}, Case{3.0f, -0.5f, false}}) {
        for (bool* flag : {&Manageritem::baycoin, &Manageritem::baylongcoin}) {
            Manageritem::baycoin = Manageritem::baylongcoin = false;
            *flag = true;
            Manageritem::giay = true;
            runner.setPosition(Vec3(0.0f, c.y, 5.0f));
            runner.body()->velocity = Vec3(0.0f, c.vy, 0.0f);
            // Update runs before the aim's late update, and no physics step falls in a frame this short.
            world.tick(0.001f);
            EXPECT_EQ(!*flag, c.ends) << "y " << c.y << ", vy " << c.vy;
            EXPECT_FALSE(Manageritem::giay);
        }
    }
}

// The effect appears 2 below and 5 ahead of the camera, as its child, and is gone half a second later.
TEST_F(CameraRig, EffectSpawnsInFrontOfTheCameraAndExpires) {
    camera.setPosition(Vec3(1.0f, 4.0f, 10.0f));
    aim().Intanceectff();
    core::SceneObject* effect = aim().child.get();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->parent(), &camera);
    const Vec3 at = effect->position();
    EXPECT_NEAR(at.x, 1.0f, 1e-5f);
    EXPECT_NEAR(at.y, 2.0f, 1e-5f);
    EXPECT_NEAR(at.z, 15.0f, 1e-5f);
    world.run(0.7f);
    EXPECT_FALSE(aim().child);

    // Without the prefab the aim logs and spawns nothing.
    core::LogCapture log;
    aim().Effects = "nosucheffect";
    aim().Intanceectff();
    EXPECT_FALSE(aim().child);
    EXPECT_TRUE(log.contains("nosucheffect"));
}

// Flights slow the vertical follow to 1; 2 s after a climb it becomes 5, faster than the start's 2.
TEST_F(CameraRig, FlightChangesTheVerticalFollowRate) {
    EXPECT_FLOAT_EQ(Perencamera::heightDamping, 2.0f);
    perencamera().GetItemFly();
    EXPECT_FLOAT_EQ(Perencamera::heightDamping, 1.0f);
    perencamera().DeleteIItemFly();
    world.run(1.9f);
    EXPECT_FLOAT_EQ(Perencamera::heightDamping, 1.0f);
    world.run(0.2f);
    EXPECT_FLOAT_EQ(Perencamera::heightDamping, 5.0f);
}

// The aim culls layer 10 beyond 15 units and leaves every other layer to the far clip.
TEST_F(CameraRig, PropLayerIsCulledSooner) {
    const core::Camera& cam = *camera.get<core::Camera>();
    EXPECT_FLOAT_EQ(cam.cullDistance(10), 15.0f);
    for (int layer = 0; layer < 32; ++layer) {
        if (layer == 10) continue;
        EXPECT_FLOAT_EQ(cam.cullDistance(layer), cam.farClip) << layer;
    }
}

// The menu intro runs once the loading switches the rig's controller on, then opens the menu; a run
// started from the menu hands over to the rig's start routine once the run is under way, so the
// ramp starts from the run's opening speed of 5.
TEST_F(CameraRig, IntroOpensTheMenuAndARunFromTheMenuStartsTheRig) {
    world.run(3.0f);
    EXPECT_TRUE(perencamera().camfirsttime) << "the intro waits for the loading screen";
    rig.get<core::AnimParams>()->setEnabled(true);
    world.run(RigAnimation::kIntroTime + 0.1f);
    EXPECT_FALSE(perencamera().camfirsttime);

    UImanager::instance()->play();
    world.run(0.7f);
    EXPECT_FALSE(Perencamera::isfolowwenstartnew) << "no start before the run";
    world.run(0.5f);
    EXPECT_TRUE(Perencamera::isfolowwenstartnew);
    EXPECT_FLOAT_EQ(Playermuving::speedmuving, 16.0f);
    EXPECT_FLOAT_EQ(world.scene.time().timeScale, 0.8f);
}

// A run with the rig following, the aim turning and the officer chasing allocates nothing per frame.
TEST_F(CameraRig, SteadyRunningAllocatesNothing) {
    startRun();
    emty::startAnimationrunplay();
    world.run(2.0f);
    const std::size_t before = testsupport::heapAllocations();
    world.run(3.0f);
    EXPECT_EQ(testsupport::heapAllocations() - before, 0u);
    EXPECT_TRUE(Playermuving::isplay);
    EXPECT_TRUE(world.object("emty").get<emty>()->visible());
}

} // namespace
