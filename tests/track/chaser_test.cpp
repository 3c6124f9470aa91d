// The police officer: his run-up and drop-back, the stumble count and the catch (through the
// runner's real contacts), the resets, the hands, the follower, and a missing officer.

#include <cmath>

#include <gtest/gtest.h>

#include "core/anim/AnimParams.hpp"
#include "core/scene/StateDump.hpp"
#include "core/services/SavedStore.hpp"
#include "economy/managerdata.hpp"
#include "flow/UImanager.hpp"
#include "run/IKanimation.hpp"
#include "run/Manageritem.hpp"
#include "run/Playermuving.hpp"
#include "run/folow.hpp"
#include "support/RigScene.hpp"
#include "track/IkEmty.hpp"
#include "track/emty.hpp"

namespace {

using core::Vec3;
using testsupport::RigScene;

class Chaser : public ::testing::Test {
protected:
    RigScene world;
    core::SceneObject& officer = world.object("emty");
    core::SceneObject& runner = world.object("Player");

    emty& chaser() { return *officer.get<emty>(); }
    core::AnimParams& controller() { return *officer.get<core::AnimParams>(); }
    bool caught() const { return !Playermuving::isplay; }

    // A run under way in the middle lane, standing still so nothing but the test touches it.
    void startStandingRun() {
        Playermuving::isplay = true;
        Playermuving::speedmuving = 0.0f;
    }
    // Runs frames until the officer is close (his run-up is over); returns the frames taken.
    int runUp() {
        int frames = 0;
        while (folow::distance > 2.0f && frames < 200) {
            world.tick();
            ++frames;
        }
        return frames;
    }
    // One side contact: a lane change toward the right wall from the right lane.
    void swipeIntoTheRightWall() {
        Playermuving& p = *runner.get<Playermuving>();
        p.startRoutine(p.Muvingleft());
        world.run(0.3f);
    }
};

// After a stumble the officer closes in 0.2 per frame, stays close for 32 waits of 0.2 s and only
// then clears the count; his model goes after the drop-back, while the run goes on.
TEST_F(Chaser, RunsUpAndDropsBackAfter32WaitsOf0_2s) {
    startStandingRun();
    folow::distance = 10.0f;
    emty::die = 1;
    emty::startAnimationrunplay();
    EXPECT_TRUE(chaser().visible());
    // 0.2 a frame in floats: 40 steps leave 2.0000052, so the 41st brings him within 2.
    EXPECT_EQ(runUp(), 41);
    EXPECT_TRUE(controller().getBool("play"));

    const double closeAt = world.scene.time().time;
    while (emty::die == 1 && world.scene.time().time < closeAt + 10.0)
        world.tick();
    const double stayed = world.scene.time().time - closeAt;
    // 32 waits of 0.2 s, each ending on the first frame at or after its end.
    EXPECT_GE(stayed, 6.4 - 1e-6);
    EXPECT_LT(stayed, 6.4 + 32 * RigScene::kFrame);
    EXPECT_EQ(emty::die, 0);
    EXPECT_TRUE(chaser().visible());

    world.run(4.0f);
    EXPECT_FALSE(chaser().visible());
    EXPECT_TRUE(Playermuving::isplay);
}

// When the run is not playing at the last wait, the count keeps its value and the model stays.
TEST_F(Chaser, NoDropBackWhileNoRunIsPlaying) {
    folow::distance = 2.0f;
    emty::die = 1;
    emty::startAnimationrunplay();
    world.run(8.0f);
    EXPECT_EQ(emty::die, 1);
    EXPECT_TRUE(chaser().visible());
}

// The stumble count through the runner's own side contacts.
TEST_F(Chaser, SecondStumbleWhileCloseIsACatch) {
    struct Case {
        const char* name;
        int countBefore;
        bool catches; // the catch animation plays
        bool runEnds;
        int countAfter;
    };
    const Case cases[] = {
        {"opening chase: one stumble is a catch", 1, true, true, 0},
        {"after a drop-back: one stumble is not", 0, false, false, 1},
    };
    for (const Case& c : cases) {
        RigScene fresh;
        core::SceneObject& player = fresh.object("Player");
        player.setPosition(Vec3(2.5f, 0.8f, 0.0f));
        Playermuving::isplay = true;
        Playermuving::speedmuving = 15.0f;
        emty::die = c.countBefore;
        Playermuving& p = *player.get<Playermuving>();
        p.startRoutine(p.Muvingleft());
        fresh.run(0.3f);
        const emty& officer = *fresh.object("emty").get<emty>();
        EXPECT_EQ(fresh.object("emty").get<core::AnimParams>()->getBool("cut"), c.catches) << c.name;
        EXPECT_EQ(!Playermuving::isplay, c.runEnds) << c.name;
        EXPECT_EQ(emty::die, c.countAfter) << c.name;
        EXPECT_TRUE(officer.visible()) << c.name << ": the officer runs up";
    }
}

// Two stumbles: the first brings the officer close, the second (after the 0.1 s lock) catches.
TEST_F(Chaser, TwoStumblesWithinTheChaseCatch) {
    runner.setPosition(Vec3(2.5f, 0.8f, 0.0f));
    Playermuving::isplay = true;
    Playermuving::speedmuving = 15.0f;
    emty::die = 0;
    swipeIntoTheRightWall();
    ASSERT_EQ(emty::die, 1);
    ASSERT_TRUE(Playermuving::isplay);
    world.run(1.0f);
    swipeIntoTheRightWall();
    EXPECT_FALSE(Playermuving::isplay);
    EXPECT_EQ(emty::die, 0);
    EXPECT_TRUE(controller().getBool("cut"));
    EXPECT_EQ(UImanager::instance()->checkthedie, 1);
}

// Counting a stumble directly: the catch's pose depends on the lane, the board keeps the run going.
TEST_F(Chaser, CatchPoseByLaneAndBoard) {
    struct Case {
        float runnerX;
        bool board;
        float yaw;
        float lateral;
        bool leftHand;
        bool runEnds;
    };
    const Case cases[] = {
        {0.0f, false, 120.0f, -1.3f, true, true},
        {2.5f, false, 120.0f, -1.3f, true, true},
        {-2.5f, false, 200.0f, 0.5f, false, true}, // -160 degrees
        {0.0f, true, 120.0f, -1.3f, true, false},
    };
    for (const Case& c : cases) {
        RigScene fresh;
        fresh.object("Player").setPosition(Vec3(c.runnerX, 0.8f, 0.0f));
        Playermuving::isplay = true;
        Manageritem::van = c.board;
        emty::die = 1;
        emty& officer = *fresh.object("emty").get<emty>();
        officer.startatact();
        EXPECT_EQ(emty::die, 0);
        EXPECT_NEAR(fresh.object("emty").eulerAngles().y, c.yaw, 1e-3f) << c.runnerX;
        EXPECT_FLOAT_EQ(folow::height1, c.lateral) << c.runnerX;
        EXPECT_FLOAT_EQ(folow::distance, 0.5f);
        EXPECT_FLOAT_EQ(IkEmty::iklegth, c.leftHand ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(IkEmty::iklegth1, c.leftHand ? 0.0f : 1.0f);
        EXPECT_EQ(!Playermuving::isplay, c.runEnds) << "board " << c.board;
    }
}

// Stumbles within 0.1 s of a counted one are not counted.
TEST_F(Chaser, StumbleLockLastsATenthOfASecond) {
    emty::startAlowcalltheactact();
    EXPECT_FALSE(emty::alowcallhere);
    world.run(0.08f);
    EXPECT_FALSE(emty::alowcallhere);
    world.run(0.05f);
    EXPECT_TRUE(emty::alowcallhere);
}

// The resets after a catch, for the next run and at a flight's start.
TEST_F(Chaser, Resets) {
    emty& e = chaser();
    Playermuving::isplay = true;
    emty::die = 1;
    e.startatact();
    ASSERT_TRUE(controller().getBool("cut"));

    e.ResutTranformemty();
    EXPECT_FLOAT_EQ(folow::distance, 10.0f);
    EXPECT_FLOAT_EQ(folow::height1, 0.0f);
    EXPECT_FLOAT_EQ(IkEmty::iklegth, 0.0f);
    EXPECT_FLOAT_EQ(IkEmty::iklegth1, 0.0f);
    EXPECT_NEAR(glm::length(officer.eulerAngles() - Vec3(0.0f)), 0.0f, 1e-4f);
    EXPECT_FALSE(controller().getBool("cut"));

    const float z = officer.position().z;
    emty::alowcallhere = false;
    e.Agan();
    EXPECT_FLOAT_EQ(officer.position().z, z - 10.0f);
    EXPECT_TRUE(emty::isactac);
    EXPECT_TRUE(emty::alowcallhere);
    EXPECT_EQ(emty::die, 1);

    emty::startIntheplay();
    EXPECT_TRUE(e.visible());
    e.exittheactack();
    EXPECT_EQ(emty::die, 0);
    EXPECT_FALSE(e.visible());
}

// The start approach shows the officer, sets him running and brings him from 20 to 2 behind; with
// the runner started he stops running once he reaches the start mark.
TEST_F(Chaser, StartApproachReachesTheMark) {
    EXPECT_FLOAT_EQ(folow::distance, 20.0f);
    emty::startIntheplay();
    EXPECT_TRUE(chaser().visible());
    EXPECT_TRUE(controller().getBool("play"));
    EXPECT_EQ(runUp(), 90);
    chaser().actac();
    world.run(1.0f);
    EXPECT_FALSE(emty::isactac);
    EXPECT_FALSE(controller().getBool("play"));
}

// The follower: sideways and up it eases toward its offsets, its height kept within [-1, 7]; along
// the track it keeps the distance exactly.
TEST_F(Chaser, FollowerTrailsTheRunner) {
    runner.body()->useGravity = false;
    Playermuving::isplay = true;
    Playermuving::speedmuving = 0.0f;
    folow::distance = 3.0f;
    for (const float y : {0.8f, 20.0f}) {
        runner.setPosition(Vec3(2.5f, y, 40.0f));
        world.run(5.0f);
        const Vec3 at = officer.position();
        EXPECT_NEAR(at.x, runner.position().x, 1e-3f);
        EXPECT_NEAR(at.y, std::min(runner.position().y, 7.0f), 1e-3f);
        EXPECT_FLOAT_EQ(at.z, runner.position().z - 3.0f);
    }
}

// The officer's hands reach for the grab point during a catch; the runner's flight reach clears
// except the magnet's hand.
TEST_F(Chaser, HandsFollowTheReachWeights) {
    Playermuving::isplay = true;
    emty::die = 1;
    chaser().startatact();
    world.tick();
    const core::AnimParams& c = controller();
    EXPECT_FLOAT_EQ(c.ikPositionWeight(core::IKGoal::LeftHand), 1.0f);
    EXPECT_FLOAT_EQ(c.ikPositionWeight(core::IKGoal::RightHand), 0.0f);

    const core::SceneObject* grab = officer.get<IkEmty>()->maintaget.get();
    ASSERT_NE(grab, nullptr);
    EXPECT_EQ(c.ikPosition(core::IKGoal::LeftHand), grab->position());

    for (const bool magnet : {false, true}) {
        Manageritem::hutcoin = magnet;
        IKanimation::iklegth = IKanimation::iklegth1 = 1.0f;
        IKanimation::Deleteikbay();
        EXPECT_FLOAT_EQ(IKanimation::iklegth1, 0.0f);
        EXPECT_FLOAT_EQ(IKanimation::iklegth, magnet ? 1.0f : 0.0f);
    }
}

// The dump's "chaser" section (where he is, how he is turned, his controller's parameters); with
// no officer in the scene it says so instead of failing.
TEST_F(Chaser, DumpSection) {
    emty::startIntheplay();
    world.tick();
    const nlohmann::json dump = core::StateDump::build(world.scene);
    const Vec3 at = officer.position();
    EXPECT_EQ(dump["chaser"]["position"], nlohmann::json::array({at.x, at.y, at.z}));
    EXPECT_EQ(dump["chaser"]["visible"], true);
    EXPECT_EQ(dump["chaser"]["die"], emty::die);
    EXPECT_EQ(dump["chaser"]["state"], "running up");
    EXPECT_EQ(dump["chaser"]["anim"]["play"], true) << "the run-up's controller parameter";
    officer.setEulerAngles(Vec3(0.0f, 180.0f, 0.0f));
    EXPECT_NEAR(core::StateDump::build(world.scene)["chaser"]["rotation"][1].get<float>(), 180.0f, 1e-3f);

    RigScene noOfficer(false);
    const nlohmann::json empty = core::StateDump::build(noOfficer.scene);
    EXPECT_TRUE(empty["chaser"]["position"].is_null());
    EXPECT_TRUE(empty["chaser"]["rotation"].is_null());
    EXPECT_EQ(empty["chaser"]["visible"], false);
    EXPECT_EQ(empty["chaser"]["state"], "absent");
}

// Without an officer (never built, or destroyed mid-run) stumbles, crashes and run starts carry on.
TEST_F(Chaser, MissingOfficerIsSkipped) {
    for (const bool destroyMidRun : {false, true}) {
        RigScene fresh(/*withChaser=*/destroyMidRun);
        if (destroyMidRun) {
            fresh.scene.destroy(fresh.object("emty"));
            fresh.tick();
        }
        ASSERT_EQ(emty::instance(), nullptr);
        fresh.object("Player").setPosition(Vec3(2.5f, 0.8f, 0.0f));
        Playermuving::isplay = true;
        Playermuving::speedmuving = 15.0f;
        emty::startIntheplay();
        emty::startAnimationrunplay();
        emty::startAlowcalltheactact();
        Playermuving& p = *fresh.object("Player").get<Playermuving>();
        p.startRoutine(p.Muvingleft());
        fresh.run(0.5f);
        EXPECT_TRUE(Playermuving::isplay) << "a side contact without an officer is no catch";
    }
}

// Frames of no time and overlong frames neither crash nor break the chase: a zero frame stands
// still, a long one is clamped to a third of a second.
TEST_F(Chaser, ZeroAndLongFrames) {
    startStandingRun();
    folow::distance = 10.0f;
    emty::startAnimationrunplay();
    const float before = folow::distance;
    for (int i = 0; i < 10; ++i)
        world.tick(0.0f);
    EXPECT_FLOAT_EQ(folow::distance, before);
    // Each wait lasts one such frame: 41 for the run-up, 32 for the chase period.
    for (int i = 0; i < 100; ++i)
        world.tick(5.0f);
    EXPECT_LE(folow::distance, 2.0f);
    EXPECT_EQ(emty::die, 0) << "the chase period passed in long frames";
    EXPECT_TRUE(std::isfinite(officer.position().z));
}

// The officer's hands reach for a point on the character being played; any other character keeps
// the previous point.
TEST_F(Chaser, HandTargetFollowsTheCurrentCharacter) {
    core::SavedStore::openInMemoryInstance();
    world.scene.build([&] { world.scene.create("managerdata").add<managerdata>(); });
    IkEmty& hands = *officer.get<IkEmty>();
    struct Case {
        const char* character;
        core::ObjectRef IkEmty::*expected;
    };
    const Case cases[] = {
        {"nvgirl", &IkEmty::positionmangnetlgirl},
        {"nobody", &IkEmty::positionmangnetlgirl}, // a name of no character keeps the last one's
        {"santa", &IkEmty::positionmangnetlsanta},
        {"nvgau", &IkEmty::positionmangnetlgau},
        {"nvchinh", &IkEmty::positionmangnetl},
    };
    for (const Case& c : cases) {
        managerdata::instance()->Setnowcharacter(c.character);
        hands.sEttaget();
        EXPECT_TRUE(hands.maintaget);
        EXPECT_EQ(hands.maintaget, hands.*c.expected) << c.character;
    }
    core::SavedStore::closeInstance();
}

} // namespace
