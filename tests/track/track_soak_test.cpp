// The track over a long run: ten minutes of game time (two in the default run; the ten when
// RAILYARD_TRACK_SOAK_TEN_MINUTES is set, the "long" run) in the whole game as the headless front end
// sets it up (a first start: the tutorial piece, then the run's sets), started from the menu, with
// the runner kept running (its solid collider is switched off, so nothing can stop it). The objects
// by tag (the state dump's counts) stay bounded and everything behind the runner is culled:
// obstacles switched off, coins and power-ups removed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "core/scene/Scene.hpp"
#include "core/scene/StateDump.hpp"
#include "flow/UImanager.hpp"
#include "game/Vocabulary.hpp"
#include "run/Playermuving.hpp"
#include "support/HeadlessScene.hpp"
#include "support/RunFromMenu.hpp"
#include "track/Makesupway.hpp"

namespace {

using core::SceneObject;

constexpr float kFrame = testsupport::HeadlessScene::kFrame;
// Of game time, from the start of the run: two minutes are three laps of the section ring and
// every obstacle set's pool used a few times over.
constexpr double kShortSoakSeconds = 120.0;
constexpr double kLongSoakSeconds = 600.0;
// A little under the run's starting speed of 16, which only rises (the run starts from the
// start's glide): how far the runner is at least after a soak.
constexpr float kSlowestRunSpeed = 15.0f;
// A runner kept running on the track takes many of the coins laid along it.
constexpr int kFewestCoins = 100;
constexpr int kCheckEvery = 30; // frames
// The culling zone reaches 10 behind the runner and follows it a frame late (up to 0.6 at the
// jetpack's speed); a passed obstacle is switched off once a face of it has left the zone (a car's
// front, 3.4 behind its middle), a passed pickup removed once all of it has (a coin is 1.2 across).
constexpr float kLate = 1.0f;
constexpr float kObstaclesBehind = 10.0f + 3.9f + kLate;
constexpr float kPickupsBehind = 10.0f + 0.6f + kLate;
// What a long run may hold at most of each kind, whatever has happened: three or four sets on the
// track at once, a jetpack trail at its longest with a short flight's and their power-ups.
constexpr int kMostCoins = 700;
constexpr int kMostFaces = 400; // of any obstacle tag
constexpr int kMostPowerUps = 40;

double soakSeconds() { return std::getenv("RAILYARD_TRACK_SOAK_TEN_MINUTES") ? kLongSoakSeconds : kShortSoakSeconds; }

bool isPickup(std::string_view tag) {
    for (const std::string_view t :
         {tags::coin, tags::key, tags::iteamgiay, tags::namcham, tags::van, tags::bay, tags::baycao, tags::hopqua})
        if (t == tag) return true;
    return false;
}

class TrackSoak : public ::testing::Test {
protected:
    testsupport::HeadlessScene game;
    core::Scene& scene = game.scene();
};

TEST_F(TrackSoak, ALongRunKeepsTheCountsBoundedAndCullsEverythingPassed) {
    const double seconds = soakSeconds();
    ASSERT_TRUE(testsupport::startRunFromMenu(scene, kFrame));
    testsupport::keepRunnerRunning();
    const double start = scene.time().time;
    std::map<std::string, int> most;
    std::string behind;
    long frames = 0;
    while (scene.time().time - start < seconds && behind.empty() && Playermuving::isplay) {
        scene.tick(kFrame);
        testsupport::keepRunnerRunning(); // a flight's end or a roll switches its collider on again
        testsupport::holdRunnerOnTheFloor();
        if (++frames % kCheckEvery) continue;
        const float z = Playermuving::instance()->object().position().z;
        for (const SceneObject* root : scene.roots()) {
            if (!root->activeInHierarchy()) continue;
            if (isPickup(root->tag()) && root->position().z < z - kPickupsBehind)
                behind = root->tag() + " at z " + std::to_string(root->position().z);
        }
        for (const core::ObjectRef& ref : Makesupway::instance()->allemty)
            if (const SceneObject* o = ref.get(); o && o->activeInHierarchy() && o->position().z < z - kObstaclesBehind)
                behind = o->name() + " at z " + std::to_string(o->position().z);
        const nlohmann::json dump = core::StateDump::build(scene);
        for (const auto& [tag, n] : dump["counts"].items())
            most[tag] = std::max(most[tag], n.get<int>());
        if (!behind.empty()) behind += " with the runner at z " + std::to_string(z);
    }
    EXPECT_EQ(behind, "") << "left on behind the runner";
    EXPECT_TRUE(Playermuving::isplay) << "the run was stopped";
    EXPECT_GE(UImanager::coin, kFewestCoins) << "the runner met the track's coins";
    EXPECT_GE(scene.time().time - start, seconds);
    EXPECT_GT(Playermuving::instance()->object().position().z, kSlowestRunSpeed * static_cast<float>(seconds))
        << "the run went on";
    for (const auto& [tag, n] : most) {
        SCOPED_TRACE(tag + " at most " + std::to_string(n));
        if (tag == tags::coin) {
            EXPECT_LE(n, kMostCoins);
        } else if (isPickup(tag) || tag == tags::x2coin) {
            EXPECT_LE(n, kMostPowerUps);
        } else {
            EXPECT_LE(n, kMostFaces);
        }
    }
    std::string seen;
    for (const auto& [tag, n] : most)
        seen += tag + " " + std::to_string(n) + ", ";
    RecordProperty("most_by_tag", seen);
}

} // namespace
