// The pickups on the track and the zones that travel with the runner: what enters ahead is
// switched on and shown, what is passed is removed or switched off, the magnet pulls the coins
// around the runner, and a long run recycles its pickups without allocating. Real scene content,
// the real runner, real physics and triggers.

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "content/PickupContent.hpp"
#include "core/scene/Camera.hpp"
#include "game/Vocabulary.hpp"
#include "run/Camerafolow.hpp"
#include "run/RunnerFixture.hpp"
#include "support/HeapCounter.hpp"
#include "track/Chekdestroi.hpp"
#include "track/HidecoinEffct.hpp"
#include "track/Intheitem.hpp"
#include "track/goodCPU.hpp"

namespace {

using core::SceneObject;
using core::Vec3;
using runtest::kFrame;

constexpr float kLeftLane = -Playermuving::kLaneWidth;
constexpr float kRightLane = Playermuving::kLaneWidth;
constexpr float kPowerUpY = 0.7f;
constexpr float kCoinY = 0.5f;
// A runner at 16 units per second, time scale 0.8, covers 0.32 between two physics steps, and the
// zones follow it one frame late: a change is seen within this distance of where the rule puts it.
constexpr float kStepTolerance = 0.7f;

class Pickups : public runtest::RunnerScene {
protected:
    void SetUp() override { build({.chaser = false, .cameraRig = true, .pickups = true}); }

    SceneObject& spawn(std::string_view prefab, const Vec3& at) {
        return scene().instantiate(prefab, at, core::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    static bool modelShown(const SceneObject& pickup) {
        const SceneObject* model = pickup.child(names::conitem);
        return model && model->activeSelf();
    }
    static bool switchedOn(const SceneObject& pickup) {
        if (const auto* checks = pickup.get<Chekdestroi>()) return checks->enabled();
        const auto* item = pickup.get<Intheitem>();
        return item && item->enabled();
    }
    // The runner stands still in the middle lane at `z`, with the zones riding on it.
    void standAt(float z) {
        startRun(0.0f, 0.0f);
        scene().physics().teleport(runner().object(), Vec3(0.0f, runtest::kStandingY, z));
        frames(2);
    }
};

// Where along the run each change was first seen: shown, switched on, removed.
struct Seen {
    std::optional<float> shown, on, gone;
};

// Every pickup kind passes the runner one lane over. Power-ups come into view 60 ahead, are
// switched on 20 ahead and are removed 10 behind; coins are switched on and removed alike; double
// coins are shown but neither switched on nor removed.
TEST_F(Pickups, PickupsAreShownAndSwitchedOnAheadAndRemovedBehind) {
    struct Case {
        std::string_view prefab;
        float halfLength; // of the pickup's trigger along the track
        bool culled;
    };
    const std::vector<Case> cases = {
        {content::pickups::makeitemcoin, 0.6f, true}, {content::pickups::makeitemx2coin, 0.5f, false},
        {content::pickups::makeitemnhay, 0.5f, true}, {content::pickups::makeitemhutcoin, 0.5f, true},
        {content::pickups::makeitembay, 0.5f, true},  {content::pickups::makeitembaylong, 0.5f, true},
        {content::pickups::makeitemkey, 0.5f, true},  {content::pickups::makeitembox, 0.5f, true},
        {content::pickups::makeitemvan, 0.5f, true},
    };
    constexpr float kAt = 100.0f;
    startRun(kLeftLane);
    std::vector<core::ObjectRef> laid;
    std::vector<Seen> seen(cases.size());
    for (const Case& c : cases) {
        const bool isCoin = c.prefab == content::pickups::makeitemcoin;
        SceneObject& pickup = spawn(c.prefab, Vec3(kRightLane, isCoin ? kCoinY : kPowerUpY, kAt));
        EXPECT_FALSE(switchedOn(pickup)) << c.prefab;
        if (!isCoin) {
            EXPECT_FALSE(modelShown(pickup)) << c.prefab;
        }
        laid.push_back(&pickup);
    }
    while (position().z < kAt + content::kZoneBehind + 5.0f) {
        frames(1);
        const float z = position().z;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const SceneObject* pickup = laid[i].get();
            if (!pickup && !seen[i].gone) seen[i].gone = z;
            if (!pickup) continue;
            if (modelShown(*pickup) && !seen[i].shown) seen[i].shown = z;
            if (switchedOn(*pickup) && !seen[i].on) seen[i].on = z;
        }
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const bool isCoin = c.prefab == content::pickups::makeitemcoin;
        if (!isCoin) {
            ASSERT_TRUE(seen[i].shown) << c.prefab;
            EXPECT_NEAR(*seen[i].shown, kAt - c.halfLength - content::kShowZoneAhead, kStepTolerance) << c.prefab;
        }
        if (c.culled) {
            ASSERT_TRUE(seen[i].on) << c.prefab;
            EXPECT_NEAR(*seen[i].on, kAt - c.halfLength - content::kCullingZoneAhead, kStepTolerance) << c.prefab;
            ASSERT_TRUE(seen[i].gone) << c.prefab;
            EXPECT_NEAR(*seen[i].gone, kAt + c.halfLength + content::kZoneBehind, kStepTolerance) << c.prefab;
        } else {
            EXPECT_FALSE(seen[i].on) << c.prefab;
            EXPECT_FALSE(seen[i].gone) << c.prefab;
        }
    }
}

// Obstacles passed one lane over: any obstacle face switches its whole obstacle off once it is 10
// behind, unless the obstacle belongs to the scene's own track pieces, and nothing is switched
// off before the runner is 30 along. Faces with other tags change nothing.
TEST_F(Pickups, PassedObstaclesAreSwitchedOffUnlessTheyBelongToTheTrack) {
    struct Case {
        std::string_view root;
        std::string_view faceTag;
        float z;
        bool switchedOff;
    };
    const std::vector<Case> cases = {
        {"obstacle", tags::die, 60.0f, true},        {"obstacle", tags::ship, 60.0f, true},
        {"obstacle", tags::shipnotdie, 60.0f, true}, {"obstacle", tags::thanhchan, 60.0f, true},
        {"obstacle", tags::cau, 60.0f, true},        {"obstacle", tags::taucat, 60.0f, true},
        {names::map4, tags::die, 60.0f, false},      {names::mainmap, tags::ship, 60.0f, false},
        {names::maphd, tags::cau, 60.0f, false},     {"obstacle", tags::wall, 60.0f, false},
        {"obstacle", tags::mai, 60.0f, false},       {"obstacle", tags::die, 12.0f, false},
    };
    std::vector<core::ObjectRef> roots;
    scene().build([&] {
        for (const Case& c : cases) {
            SceneObject& root = scene().create(c.root, nullptr, Vec3(kRightLane, 1.0f, c.z));
            // The face sits two levels down, as on a train's car.
            SceneObject& car = scene().create("car", &root);
            SceneObject& face = scene().create("face", &car);
            face.setTag(c.faceTag);
            face.addBox(Vec3(0.0f), Vec3(2.0f, 2.0f, 2.0f));
            roots.push_back(&root);
        }
    });
    startRun(kLeftLane);
    while (position().z < 60.0f + 1.0f + content::kZoneBehind + 2.0f)
        frames(1);
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(!roots[i]->activeSelf(), cases[i].switchedOff)
            << cases[i].root << " / " << cases[i].faceTag << " at " << cases[i].z;
}

// The last coin of a flight trail ends its flight on the first frame the runner is past it, even
// one lane over where the runner never touches it, and goes; before that the flight goes on.
TEST_F(Pickups, PassingATrailsLastCoinEndsTheFlight) {
    struct Case {
        std::string_view endCoin;
        bool jetpack;
    };
    for (const Case& c : {Case{names::coinend, false}, Case{names::coinendtem2, true}}) {
        build({.chaser = false, .cameraRig = true, .pickups = true});
        startRun(0.0f);
        runner().startRoutine(c.jetpack ? runner().delaydestroiitemlong() : runner().delaydestroiitem());
        Manageritem::baycoin = !c.jetpack;
        ASSERT_TRUE(until([&] { return position().y >= 14.8f; }, 300)) << c.endCoin;
        const auto flying = [&] { return c.jetpack ? Manageritem::baylongcoin : runner().anim(anim::bay); };
        ASSERT_TRUE(flying()) << c.endCoin;
        SceneObject& last = spawn(content::pickups::makeitemcoin, Vec3(kRightLane, position().y, position().z + 15.0f));
        last.setName(c.endCoin);
        const core::ObjectRef lastRef = &last;
        const float lastZ = last.position().z;
        float before = position().z;
        while (lastRef && position().z < lastZ + 5.0f) {
            EXPECT_TRUE(flying()) << c.endCoin << " at " << position().z;
            before = position().z;
            frames(1);
        }
        EXPECT_FALSE(lastRef) << c.endCoin;
        EXPECT_LE(before, lastZ);
        EXPECT_GT(position().z, lastZ);
        EXPECT_FALSE(flying()) << c.endCoin;
        if (c.jetpack) {
            EXPECT_FLOAT_EQ(Playermuving::speedmuving, 15.0f);
        } else {
            EXPECT_TRUE(runner().delayleftright);
        }
    }
}

// The magnet reaches coins at most 7 ahead and closer than 9, in any direction; the last coins of
// the flight trails are never pulled, and without the magnet nothing is.
TEST_F(Pickups, MagnetPullsCoinsNearTheRunner) {
    struct Case {
        std::string_view what;
        Vec3 offset;
        std::string_view name;
        bool magnet;
        bool pulled;
    };
    const float up8ahead6 = std::sqrt(64.0f - 36.0f);
    const std::vector<Case> cases = {
        {"6 ahead, 8 away", {0.0f, up8ahead6, 6.0f}, "", true, true},
        {"7 ahead", {0.0f, 0.0f, 7.0f}, "", true, true},
        {"8 ahead", {0.0f, 0.0f, 8.0f}, "", true, false},
        {"9 away above", {0.0f, 9.0f, 0.0f}, "", true, false},
        {"8.9 away above", {0.0f, 8.9f, 0.0f}, "", true, true},
        {"8 behind", {0.0f, 0.0f, -8.0f}, "", true, true},
        {"6 ahead beside", {kRightLane, 0.0f, 6.0f}, "", true, true},
        {"short-flight end", {0.0f, 0.0f, 5.0f}, names::coinend, true, false},
        {"jetpack end", {0.0f, 0.0f, 5.0f}, names::coinendtem2, true, false},
        {"magnet off", {0.0f, 0.0f, 5.0f}, "", false, false},
    };
    for (const Case& c : cases) {
        standAt(200.0f);
        Manageritem::hutcoin = c.magnet;
        const Vec3 at = position() + c.offset;
        SceneObject& coin = spawn(content::pickups::makeitemcoin, at);
        if (!c.name.empty()) coin.setName(c.name);
        frames(4);
        ASSERT_TRUE(switchedOn(coin)) << c.what;
        const float before = glm::distance(at, position());
        const float after = glm::distance(coin.position(), position());
        if (c.pulled)
            EXPECT_LT(after, before - 0.3f) << c.what;
        else
            EXPECT_EQ(coin.position(), at) << c.what;
        scene().destroy(coin);
    }
}

// Each frame of the pull moves a coin 2 x speed x frame time along the track and speed x frame
// time up and down; the speed is 10, or grows by 1.3 every frame while the jetpack is on.
TEST_F(Pickups, MagnetPullSpeedsUpUnderTheJetpack) {
    for (const bool jetpack : {false, true}) {
        standAt(200.0f);
        Manageritem::hutcoin = true;
        Manageritem::baylongcoin = jetpack;
        SceneObject& coin = spawn(content::pickups::makeitemcoin, position() + Vec3(0.0f, 6.0f, 3.0f));
        Chekdestroi& pull = *coin.get<Chekdestroi>();
        ASSERT_TRUE(until([&] { return coin.position().z < position().z + 3.0f; }, 10));
        float expected = pull.speed;
        for (int frame = 0; frame < 3; ++frame) {
            const Vec3 before = coin.position();
            frames(1);
            expected = jetpack ? expected * Chekdestroi::kJetpackPullGrowth : Chekdestroi::kPullSpeed;
            const float dt = scene().time().deltaTime;
            EXPECT_FLOAT_EQ(pull.speed, expected) << "jetpack " << jetpack << ", frame " << frame;
            EXPECT_NEAR(before.z - coin.position().z, 2.0f * expected * dt, 1e-4f) << "jetpack " << jetpack;
            EXPECT_NEAR(before.y - coin.position().y, expected * dt, 1e-4f) << "jetpack " << jetpack;
            EXPECT_EQ(coin.position().x, before.x);
        }
        Manageritem::baylongcoin = false;
        scene().destroy(coin);
    }
}

// A crash stops the run: every power-up that was switched on removes itself at once; coins and the
// double coins (never switched on) stay until the track is cleared.
TEST_F(Pickups, SwitchedOnPowerUpsGoWhenTheRunStops) {
    standAt(200.0f);
    SceneObject& magnet = spawn(content::pickups::makeitemhutcoin, position() + Vec3(kRightLane, 0.0f, 10.0f));
    SceneObject& doubler = spawn(content::pickups::makeitemx2coin, position() + Vec3(kLeftLane, 0.0f, 10.0f));
    const core::ObjectRef coin = &spawn(content::pickups::makeitemcoin, position() + Vec3(kRightLane, 0.0f, 12.0f));
    const core::ObjectRef far = &spawn(content::pickups::makeitembox, position() + Vec3(kRightLane, 0.0f, 40.0f));
    const core::ObjectRef magnetRef = &magnet;
    frames(3);
    ASSERT_TRUE(switchedOn(magnet));
    ASSERT_FALSE(switchedOn(doubler));
    Playermuving::isplay = false;
    frames(1);
    EXPECT_FALSE(magnetRef);
    EXPECT_TRUE(coin);
    EXPECT_TRUE(doubler.activeSelf());
    EXPECT_TRUE(far); // beyond the culling zone: never switched on
}

// At the end of a run the culling zone's trigger goes off: what was inside is let go as passed,
// and nothing is switched on or removed any more until the zone is switched on again, which also
// gives the run camera its far clip.
TEST_F(Pickups, CullingZoneCanBeSwitchedOffAndOnAgain) {
    standAt(200.0f);
    goodCPU* zone = goodCPU::instance();
    ASSERT_NE(zone, nullptr);
    const core::ObjectRef inside = &spawn(content::pickups::makeitemcoin, position() + Vec3(kRightLane, 0.0f, 10.0f));
    frames(3);
    zone->GetStartrotay(false);
    frames(3);
    EXPECT_FALSE(inside);
    SceneObject& later = spawn(content::pickups::makeitemcoin, position() + Vec3(kRightLane, 0.0f, 10.0f));
    frames(3);
    EXPECT_FALSE(switchedOn(later));

    core::Camera& camera = *Camerafolow::instance()->object().get<core::Camera>();
    camera.farClip = 3.0f;
    zone->GetStartrotay(true);
    EXPECT_FLOAT_EQ(camera.farClip, goodCPU::kRunFarClip);
    frames(3);
    EXPECT_TRUE(switchedOn(later));
}

// A hidden coin group shows its first child as it enters the culling zone; a trigger carrying the
// hiding effect switches such a group off as it enters it, and leaves other objects alone.
TEST_F(Pickups, HiddenCoinGroupsAreShownAheadAndHiddenByTheEffect) {
    standAt(200.0f);
    SceneObject* shownGroup = nullptr;
    SceneObject* hiddenGroup = nullptr;
    SceneObject* bystander = nullptr;
    scene().build([&] {
        const auto group = [&](std::string_view tag, const Vec3& at) -> SceneObject& {
            SceneObject& g = scene().create("coingroup", nullptr, at);
            g.setTag(tag);
            g.addBox(Vec3(0.0f), Vec3(1.0f), true);
            scene().create("coins", &g, Vec3(0.0f), false);
            scene().create("more", &g, Vec3(0.0f), false);
            return g;
        };
        shownGroup = &group(tags::hidecoin, position() + Vec3(kRightLane, 0.0f, 10.0f));
        SceneObject& effect = scene().create("hider", nullptr, Vec3(kLeftLane, 0.0f, 400.0f));
        effect.addBody().kinematic = true;
        effect.addBox(Vec3(0.0f), Vec3(2.0f), true);
        effect.add<HidecoinEffct>();
        hiddenGroup = &group(tags::hidecoin, Vec3(kLeftLane, 0.0f, 400.0f));
        bystander = &group(tags::coin, Vec3(kLeftLane, 0.0f, 400.5f));
    });
    frames(3);
    EXPECT_TRUE(shownGroup->children()[0]->activeSelf());
    EXPECT_FALSE(shownGroup->children()[1]->activeSelf());
    EXPECT_FALSE(hiddenGroup->activeSelf());
    EXPECT_TRUE(bystander->activeSelf());
}

// Switched on, a coin's disc spins 150 degrees a second about its own upright axis (from a moment
// within its first second) and a power-up's model 50 degrees a second about the track's axis.
TEST_F(Pickups, ModelsSpinOnceSwitchedOn) {
    standAt(200.0f);
    SceneObject& coin = spawn(content::pickups::makeitemcoin, position() + Vec3(kRightLane, 0.0f, 10.0f));
    SceneObject& key = spawn(content::pickups::makeitemkey, position() + Vec3(kRightLane, 0.0f, 14.0f));
    gameSeconds(1.1f);
    const SceneObject& disc = *coin.child(names::Coincon);
    const SceneObject& model = *key.child(names::conitem);
    const core::Quat discBefore = disc.localRotation();
    const core::Quat modelBefore = model.localRotation();
    const double from = scene().time().time;
    gameSeconds(0.5f);
    const float elapsed = static_cast<float>(scene().time().time - from);
    const core::Quat discTurn = glm::inverse(discBefore) * disc.localRotation();
    const core::Quat modelTurn = glm::inverse(modelBefore) * model.localRotation();
    EXPECT_NEAR(glm::degrees(glm::angle(discTurn)), Chekdestroi::kSpinRate * elapsed, 0.01f);
    EXPECT_NEAR(std::fabs(glm::axis(discTurn).y), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::degrees(glm::angle(modelTurn)), Intheitem::kSpinRate * elapsed, 0.01f);
    EXPECT_NEAR(std::fabs(glm::axis(modelTurn).z), 1.0f, 1e-4f);
}

// A long run lays pickups ahead and the zones remove them behind; once warm, copying and removing
// them allocates nothing and the scene does not grow. (Passed double coins, which no zone removes,
// wait for the next clearing of the track; they are left out here.)
TEST_F(Pickups, PickupsRecycleWithoutAllocatingInALongRun) {
    startRun(kLeftLane);
    std::vector<std::string_view> kinds;
    for (const std::string_view kind : content::pickups::kPowerUps)
        if (kind != content::pickups::makeitemx2coin) kinds.push_back(kind);
    constexpr int kFramesPerRow = 12;
    constexpr float kAhead = 70.0f;
    std::size_t next = 0;
    const auto run = [&](int frameCount) {
        for (int frame = 0; frame < frameCount; ++frame) {
            if (frame % kFramesPerRow == 0) {
                const float z = position().z + kAhead;
                spawn(content::pickups::makeitemcoin, Vec3(kRightLane, kCoinY, z));
                spawn(content::pickups::makeitemcoin, Vec3(0.0f, kCoinY, z));
                spawn(kinds[next++ % kinds.size()], Vec3(kRightLane, kPowerUpY, z + 1.5f));
            }
            frames(1);
        }
    };
    // Warm: the most pickups ever alive at once have been laid and removed.
    run(2400);
    const std::size_t objects = scene().objectCount();
    const std::size_t before = testsupport::heapAllocations();
    run(1200);
    EXPECT_EQ(testsupport::heapAllocations() - before, 0u);
    // Rows in flight come and go; the scene holds the same few rows throughout.
    EXPECT_NEAR(static_cast<double>(scene().objectCount()), static_cast<double>(objects), 20.0);
}

} // namespace
