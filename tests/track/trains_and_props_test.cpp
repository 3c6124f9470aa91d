// The track's small self-running pieces: the moving train's window and snap-back, the intro's
// engines and gate, the parked-train builder, the pole's lamp, the paint can, the spinners and the
// visibility hook. Each in a scene of its own, driven frame by frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/GameStart.hpp"
#include "content/IntroContent.hpp"
#include "content/PickupContent.hpp"
#include "core/base/Log.hpp"
#include "core/scene/Scene.hpp"
#include "economy/CanvatbuyshopNew.hpp"
#include "game/Vocabulary.hpp"
#include "run/Playermuving.hpp"
#include "support/TestServices.hpp"
#include "track/Cotdien.hpp"
#include "track/Makeship.hpp"
#include "track/ShipMuvinginItro.hpp"
#include "track/Shipmuving.hpp"
#include "track/Showhide.hpp"
#include "track/mapitro.hpp"
#include "track/paintcans.hpp"
#include "track/quaydoituong.hpp"
#include "track/rotaychilditem.hpp"

namespace {

using core::SceneObject;
using core::Vec3;

constexpr float kFrame = 1.0f / 60.0f;

class Props : public ::testing::Test {
protected:
    Props() {
        testsupport::openTestServices();
        content::startGame(scene, {.build = [](core::Scene&) {}}); // each test makes what it needs
    }

    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            scene.tick(dt);
    }
    // Frames until `seconds` of game time have passed.
    void gameSeconds(float seconds, float dt = kFrame) {
        const double until = scene.time().time + seconds - 1e-6;
        while (scene.time().time < until)
            scene.tick(dt);
    }
    template <class Build> SceneObject& make(Build&& build) {
        SceneObject* made = nullptr;
        scene.build([&] { made = &build(); });
        return *made;
    }
    // The runner as the train sees it: an object the runner's statics point at.
    SceneObject& runnerAt(float z) {
        SceneObject& r = make([&]() -> SceneObject& { return scene.create(names::Player); });
        r.setPosition(Vec3(0.0f, 0.8f, z));
        Playermuving::player = &r;
        return r;
    }

    core::Scene scene{3};
};

// --- the moving train ----------------------------------------------------------------------------

class MovingTrain : public Props {
protected:
    static constexpr float kAnchorZ = 100.0f;

    SceneObject& train(const Vec3& euler = Vec3(0.0f)) {
        SceneObject& root = make([&]() -> SceneObject& {
            SceneObject& o = scene.create("makeemtyshipdiemuving", nullptr, Vec3(0.0f, 1.6f, kAnchorZ));
            o.setLocalEulerAngles(euler);
            scene.create(names::tauchetdi, &o);
            o.add<Shipmuving>();
            return o;
        });
        frames(1); // started
        return root;
    }
    static SceneObject& car(const SceneObject& root) { return *root.child(names::tauchetdi); }
    static float travelled(const SceneObject& root) { return glm::distance(root.position(), car(root).position()); }
};

// The car drives only while the runner is strictly inside (anchor - 50, anchor + 80), runs faster
// than 10 and the run is playing; it drives backwards along the train's own axis at 10 a second.
TEST_F(MovingTrain, DrivesOnlyWhileTheRunnerIsInsideItsWindowAtSpeed) {
    struct Case {
        float runnerZ;
        float speed;
        bool playing;
        bool drives;
    };
    const Case cases[] = {
        {kAnchorZ - 50.0f, 16.0f, true, false}, {kAnchorZ - 49.9f, 16.0f, true, true},
        {kAnchorZ, 16.0f, true, true},          {kAnchorZ + 77.0f, 16.0f, true, true},
        {kAnchorZ + 80.0f, 16.0f, true, false}, {kAnchorZ + 81.0f, 16.0f, true, false},
        {kAnchorZ, 10.0f, true, false},         {kAnchorZ, 10.5f, true, true},
        {kAnchorZ, 5.0f, true, false},          {kAnchorZ, 16.0f, false, false},
    };
    SceneObject& root = train();
    SceneObject& runner = runnerAt(0.0f);
    for (const Case& c : cases) {
        car(root).setLocalPosition(Vec3(0.0f));
        runner.setPosition(Vec3(0.0f, 0.8f, c.runnerZ));
        Playermuving::speedmuving = c.speed;
        Playermuving::isplay = c.playing;
        frames(1);
        const float expected = c.drives ? Shipmuving::kCarSpeed * scene.time().deltaTime : 0.0f;
        EXPECT_NEAR(car(root).position().z, kAnchorZ - expected, 1e-4f)
            << "runner at " << c.runnerZ << ", speed " << c.speed;
    }
    // Without a runner nothing moves.
    Playermuving::player.reset();
    Playermuving::isplay = true;
    frames(1);
    EXPECT_FLOAT_EQ(car(root).position().z, kAnchorZ);
}

// A train turned to face the other way drives the other way: always backwards along its own axis.
TEST_F(MovingTrain, DrivesBackwardsAlongItsOwnAxis) {
    SceneObject& root = train(Vec3(0.0f, 90.0f, 0.0f)); // its forward axis is +x
    runnerAt(kAnchorZ);
    Playermuving::speedmuving = 16.0f;
    Playermuving::isplay = true;
    frames(6);
    EXPECT_NEAR(car(root).position().x, -6.0f * Shipmuving::kCarSpeed * kFrame, 1e-4f);
    EXPECT_NEAR(car(root).position().z, kAnchorZ, 1e-4f);
}

// A car that keeps driving is put back on its anchor the frame it gets more than 45 away (after
// 4.5 s) and sets off again while the runner is still inside the window.
TEST_F(MovingTrain, SnapsBackAfter45AndSetsOffAgain) {
    SceneObject& root = train();
    runnerAt(kAnchorZ - 20.0f);
    Playermuving::speedmuving = 16.0f;
    Playermuving::isplay = true;
    float farthest = 0.0f;
    const double start = scene.time().time;
    frames(1);
    while (travelled(root) > 0.0f && scene.time().time < start + 10.0) {
        farthest = std::max(farthest, travelled(root));
        frames(1);
    }
    EXPECT_NEAR(scene.time().time - start, 4.5, 2.0 * kFrame);
    EXPECT_LE(farthest, Shipmuving::kMaxTravel);
    EXPECT_GT(farthest, Shipmuving::kMaxTravel - 2.0f * Shipmuving::kCarSpeed * kFrame);
    frames(1);
    EXPECT_GT(travelled(root), 0.0f);
}

// With the runner between 78 and 80 past the anchor (bounds excluded) a car that is out stands on
// its anchor again, wherever it was; the run need not be at speed.
TEST_F(MovingTrain, StandsOnItsAnchorOnceTheRunnerIsWellPast) {
    struct Case {
        float past;
        bool back;
    };
    const Case cases[] = {{77.9f, false}, {78.0f, false}, {78.1f, true}, {79.9f, true}, {80.0f, false}};
    SceneObject& root = train();
    SceneObject& runner = runnerAt(0.0f);
    Playermuving::speedmuving = 5.0f;
    Playermuving::isplay = true;
    for (const Case& c : cases) {
        car(root).setLocalPosition(Vec3(0.0f, 0.0f, -20.0f));
        runner.setPosition(Vec3(0.0f, 0.8f, kAnchorZ + c.past));
        frames(1);
        EXPECT_EQ(travelled(root) == 0.0f, c.back) << c.past << " past";
    }
}

// A train switched off while its car was out (passed and culled, or cleared away) is laid again
// with the car on its anchor, so the runner meets it where the set puts it.
TEST_F(MovingTrain, IsLaidAgainWithTheCarOnItsAnchor) {
    SceneObject& root = train();
    car(root).setLocalPosition(Vec3(0.0f, 0.0f, -30.0f));
    root.setActive(false);
    root.setPosition(Vec3(0.0f, 1.6f, kAnchorZ + 400.0f));
    root.setActive(true);
    EXPECT_EQ(travelled(root), 0.0f);
}

// --- the intro ------------------------------------------------------------------------------------

class Intro : public Props {
protected:
    Intro() {
        content::registerPickupPrefabs(scene);
        scene.build([&] { content::buildIntro(scene); });
        frames(1);
    }
    SceneObject& named(std::string_view name) { return *scene.findIncludingInactive(name); }
};

// The engines stand still until a run starts. Then the gate goes, and each engine drives off along
// its own axis by its name: the one named to back up goes right and comes round again 100 back
// from x = 10; the other goes left for as long as it runs.
TEST_F(Intro, ARunStartDrivesTheEnginesOffAndTakesTheGateDown) {
    SceneObject& right = named(names::Shipmuvingright);
    SceneObject& left = named(names::Shipmuvingleft);
    const Vec3 rightAt = right.position();
    const Vec3 leftAt = left.position();
    frames(30);
    EXPECT_EQ(right.position(), rightAt);
    EXPECT_EQ(left.position(), leftAt);
    ASSERT_NE(mapitro::live(), nullptr);
    EXPECT_TRUE(named("CSSidie").activeSelf());

    mapitro::live()->Muvingship();
    EXPECT_FALSE(named("CSSidie").activeSelf());
    frames(1);
    EXPECT_FLOAT_EQ(right.get<ShipMuvinginItro>()->speed, -ShipMuvinginItro::kSpeed);
    EXPECT_FLOAT_EQ(left.get<ShipMuvinginItro>()->speed, ShipMuvinginItro::kSpeed);
    EXPECT_GT(right.position().x, rightAt.x);
    EXPECT_LT(left.position().x, leftAt.x);

    // The right engine reaches x = 10 after a second and jumps to x = -90, keeping its height and z.
    float lowest = right.position().x;
    for (int i = 0; i < 70; ++i) {
        frames(1);
        lowest = std::min(lowest, right.position().x);
        EXPECT_LT(right.position().x, ShipMuvinginItro::kWrapX);
    }
    EXPECT_NEAR(lowest, ShipMuvinginItro::kWrapX - ShipMuvinginItro::kWrapBack,
                2.0f * ShipMuvinginItro::kSpeed * kFrame);
    EXPECT_EQ(right.position().y, rightAt.y);
    EXPECT_EQ(right.position().z, rightAt.z);
    gameSeconds(20.0f);
    EXPECT_LT(left.position().x, -200.0f);
}

// Any other name keeps the forward speed of 10.
TEST_F(Intro, AnEngineOfAnotherNameDrivesForward) {
    SceneObject& engine = make([&]() -> SceneObject& {
        SceneObject& o = scene.create("shunter", nullptr, Vec3(-50.0f, 0.0f, 0.0f));
        o.setLocalEulerAngles(Vec3(0.0f, 90.0f, 0.0f)); // facing +x
        o.add<ShipMuvinginItro>();
        return o;
    });
    frames(6);
    EXPECT_FLOAT_EQ(engine.get<ShipMuvinginItro>()->speed, ShipMuvinginItro::kSpeed);
    EXPECT_NEAR(engine.position().x, -50.0f + 6.0f * ShipMuvinginItro::kSpeed * kFrame, 1e-4f);
}

// The camera rig's request hides the whole intro scenery.
TEST_F(Intro, HidingTheIntroHidesItsScenery) {
    mapitro::live()->HidemapItro();
    EXPECT_FALSE(named("mapitroativer").activeInHierarchy());
    EXPECT_FALSE(named(names::Shipmuvingleft).activeInHierarchy());
}

// The paint can sprays while the left engine's painted side passes it, and stops once it has
// gone; an object of another name, even tagged "pain", leaves the spray alone.
TEST_F(Intro, ThePaintCanSpraysThePassingEngine) {
    SceneObject& spray = named("PHUN");
    mapitro::live()->Muvingship();
    bool sprayed = false;
    for (int i = 0; i < 150; ++i) {
        frames(1);
        sprayed = sprayed || spray.activeSelf();
    }
    EXPECT_TRUE(sprayed);
    EXPECT_FALSE(spray.activeSelf());

    SceneObject& can = named("paintcan");
    SceneObject& brush = make([&]() -> SceneObject& {
        SceneObject& o = scene.create("brush", nullptr, can.position() + Vec3(0.0f, 0.6f, 0.0f));
        o.setTag(names::pain);
        o.addBody().kinematic = true;
        o.addBox(Vec3(0.0f), Vec3(0.5f), true);
        return o;
    });
    frames(3);
    EXPECT_FALSE(spray.activeSelf());
    scene.destroy(brush);
    SceneObject& painter = make([&]() -> SceneObject& {
        SceneObject& o = scene.create(names::pain, nullptr, can.position() + Vec3(0.0f, 0.6f, 0.0f));
        o.addBody().kinematic = true;
        o.addBox(Vec3(0.0f), Vec3(0.5f), true);
        return o;
    });
    frames(3);
    EXPECT_TRUE(spray.activeSelf());
    painter.translateWorld(Vec3(0.0f, 0.0f, 5.0f));
    frames(3);
    EXPECT_FALSE(spray.activeSelf());
}

// --- the parked-train builder ---------------------------------------------------------------------

// A second after it starts, the builder lays seven groups of one, three or five trains at steps
// 0, 5, 10, 15, 20, 25 and 29 of 8 along the stretch, each group in one lane, 8 apart, at height
// 1.6, turned as the builder is; it logs each group's size.
TEST_F(Props, ParkedTrainsAreLaidInSevenGroupsAlongTheStretch) {
    constexpr float kStretch = 300.0f;
    std::vector<core::ObjectRef> laid;
    scene.registerPrefab("parkedtrain", [](SceneObject&) {});
    core::LogCapture log;
    Makeship* builder = nullptr;
    make([&]() -> SceneObject& {
        SceneObject& o = scene.create("Makeship");
        o.setLocalEulerAngles(Vec3(0.0f, 180.0f, 0.0f));
        builder = &o.add<Makeship>();
        builder->ship = "parkedtrain";
        builder->datalocation = kStretch;
        return o;
    });
    const auto trains = [&] {
        std::vector<const SceneObject*> found;
        scene.forEachObject([&](const SceneObject& o) {
            if (o.name() == "parkedtrain") found.push_back(&o);
        });
        return found;
    };
    gameSeconds(0.95f);
    EXPECT_TRUE(trains().empty());
    gameSeconds(1.0f);

    const std::vector<const SceneObject*> all = trains();
    const std::vector<std::string> lines = log.lines();
    std::vector<int> sizes;
    for (const std::string& line : lines)
        if (line.rfind("cho ra ", 0) == 0) sizes.push_back(line.back() - '0');
    ASSERT_EQ(sizes.size(), 7u);
    const int groupSteps[] = {0, 5, 10, 15, 20, 25, 29};
    std::size_t next = 0;
    for (std::size_t g = 0; g < sizes.size(); ++g) {
        const int count = 1 + 2 * sizes[g];
        ASSERT_LE(next + static_cast<std::size_t>(count), all.size());
        const float laneX = all[next]->position().x;
        EXPECT_TRUE(laneX == 0.0f || laneX == -2.5f || laneX == 2.5f) << laneX;
        for (int k = 0; k < count; ++k) {
            const SceneObject& t = *all[next + static_cast<std::size_t>(k)];
            EXPECT_FLOAT_EQ(t.position().z, kStretch + 8.0f * static_cast<float>(groupSteps[g] + k)) << "group " << g;
            EXPECT_EQ(t.position().x, laneX);
            EXPECT_FLOAT_EQ(t.position().y, Makeship::kHeight);
            EXPECT_NEAR(std::fabs(glm::dot(t.rotation(), builder->object().rotation())), 1.0f, 1e-5f);
            EXPECT_EQ(t.parent(), nullptr);
        }
        next += static_cast<std::size_t>(count);
    }
    EXPECT_EQ(next, all.size());
    // It runs once.
    gameSeconds(3.0f);
    EXPECT_EQ(trains().size(), all.size());
}

// --- the pole's lamp --------------------------------------------------------------------------------

// The lamp keeps its scene state for the first half second, then is off for half a second, on for
// half a second, and so on; a frame longer than half a second switches it once; its phase
// survives the pole being switched off.
TEST_F(Props, ThePolesLampBlinksEveryHalfSecond) {
    SceneObject& pole = make([&]() -> SceneObject& {
        SceneObject& o = scene.create("cotdien");
        scene.create(names::cd, &o);
        o.add<Cotdien>();
        return o;
    });
    SceneObject& lamp = *pole.child(names::cd);
    Cotdien& blink = *pole.get<Cotdien>();
    gameSeconds(0.45f);
    EXPECT_TRUE(lamp.activeSelf());
    gameSeconds(0.1f);
    EXPECT_FALSE(lamp.activeSelf());
    gameSeconds(0.5f);
    EXPECT_TRUE(lamp.activeSelf());

    // One frame of 0.9 s of game time (the loop's longest real frame at a time scale of 2.7).
    scene.time().timeScale = 2.7f;
    frames(1, core::Time::kMaxFrameTime);
    scene.time().timeScale = 1.0f;
    EXPECT_FALSE(lamp.activeSelf());
    EXPECT_FLOAT_EQ(blink.time, 0.0f);

    pole.setActive(false);
    pole.setActive(true);
    gameSeconds(0.55f);
    EXPECT_TRUE(lamp.activeSelf());
}

// --- spinners and the visibility hook ---------------------------------------------------------------

// The prop spinner turns 50 degrees a second of game time about its own upright axis, at any frame
// rate; the shop entry turns its model a fixed step a frame about the model's own z axis while it
// is the centre entry: 1.5 degrees on the characters' tab, 4 on the boards', so twice the frame
// rate turns it twice as fast.
TEST_F(Props, SpinnersTurnByTimeOrByFrame) {
    for (const float dt : {kFrame, kFrame * 0.5f}) {
        SceneObject& prop = make([&]() -> SceneObject& {
            SceneObject& o = scene.create("signcoin");
            o.add<quaydoituong>();
            return o;
        });
        gameSeconds(1.0f, dt);
        EXPECT_NEAR(glm::degrees(glm::angle(prop.localRotation())), quaydoituong::kSpinRate, 0.5f) << dt;
        EXPECT_NEAR(std::fabs(glm::axis(prop.localRotation()).y), 1.0f, 1e-4f);
        scene.destroy(prop);
    }

    struct Case {
        bool centre;
        bool characters;
        float degreesPerFrame;
    };
    const Case cases[] = {{true, true, 1.5f}, {true, false, 4.0f}, {false, true, 0.0f}};
    for (const Case& c : cases) {
        SceneObject& entry = make([&]() -> SceneObject& {
            SceneObject& o = scene.create("entry");
            scene.create(names::item, &o);
            o.add<rotaychilditem>();
            return o;
        });
        frames(1);
        entry.get<rotaychilditem>()->istrue = c.centre;
        CanvatbuyshopNew::openshopcharacter = c.characters;
        for (const float dt : {kFrame, kFrame * 0.5f}) {
            const core::Quat before = entry.child(names::item)->localRotation();
            frames(10, dt);
            const core::Quat turn = glm::inverse(before) * entry.child(names::item)->localRotation();
            EXPECT_NEAR(glm::degrees(glm::angle(turn)), 10.0f * c.degreesPerFrame, 1e-3f) << c.degreesPerFrame;
            if (c.centre) {
                EXPECT_NEAR(std::fabs(glm::axis(turn).z), 1.0f, 1e-4f);
            }
        }
        scene.destroy(entry);
        frames(1);
    }
    CanvatbuyshopNew::openshopcharacter = false;
}

// Seen by a camera, the hook logs "lock here" and switches itself on; unseen, it switches off.
TEST_F(Props, TheVisibilityHookFollowsTheCamera) {
    SceneObject& sign = make([&]() -> SceneObject& {
        SceneObject& o = scene.create("signcoin");
        o.add<Showhide>().setEnabled(false);
        return o;
    });
    Showhide& hook = *sign.get<Showhide>();
    core::LogCapture log;
    hook.OnBecameVisible();
    EXPECT_TRUE(hook.enabled());
    EXPECT_EQ(log.count("lock here"), 1u);
    hook.OnBecameInvisible();
    EXPECT_FALSE(hook.enabled());
}

} // namespace
