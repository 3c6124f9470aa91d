// Clearing the track ahead when play goes on after a crash: after a hit the board absorbed, after
// a continue and when the runner is put back for the next run. The real track in a real scene.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "track/TrackScene.hpp"

namespace {

using core::SceneObject;
using core::Vec3;
using ItemPos = Makesupway::createitemposition;
using tracktest::TrackScene;

enum class Clearing { Board, Continue, NextRun };

// Where a coin layout still being laid at the clearing was going: beyond anything laid after it.
constexpr float kFarAhead = 2000.0f;

core::Routine start(Makesupway& t, Clearing c) {
    switch (c) {
    case Clearing::Board: return t.MuvingbackAllemtyWenhaveitemVan(true);
    case Clearing::Continue: return t.MuvingbackAllemtyWenhaveitemVan(false);
    case Clearing::NextRun: return t.MuvingbackAllemtyWendie();
    }
    return {};
}

class Clearings : public ::testing::Test {
protected:
    TrackScene world;
    Makesupway& t = world.track();

    void SetUp() override {
        world.layOut();
        standInRun(150.0f);
    }
    // A run under way with the runner standing still at z, so nothing but the test moves it.
    void standInRun(float z) {
        Playermuving::isplay = true;
        Playermuving::speedmuving = 0.0f;
        world.placeRunner(z);
        world.frames(1);
    }
    void clear(Clearing c) { t.startRoutine(start(t, c)); }
    std::vector<SceneObject*> activePieces() const {
        std::vector<SceneObject*> out;
        for (SceneObject* o : TrackScene::live(t.allemty))
            if (o->activeInHierarchy()) out.push_back(o);
        return out;
    }
};

// After any clearing no coin or power-up made before it remains (not even those of a layout still
// being laid), every obstacle placed before is off, a different set lies 16 beyond the trigger
// distance, the clearing coins start 16 ahead of the runner, and the run goes on (unless it is the
// clearing for the next run).
TEST_F(Clearings, NothingFromBeforeRemainsAndAFreshSetLiesAhead) {
    for (const Clearing c : {Clearing::Board, Clearing::Continue, Clearing::NextRun}) {
        SCOPED_TRACE(static_cast<int>(c));
        world.gameSeconds(0.6f); // the chooser is armed again
        t.randumtheemty();
        world.gameSeconds(0.2f);
        for (int i = 0; i < 20; ++i)
            t.createallitem(170.0f + static_cast<float>(i), ItemPos::lef);
        t.startRoutine(t.Createcoinformap(6, kFarAhead)); // still laying when the clearing comes
        world.frames(3);
        const std::vector<core::ObjectRef> oldCoins = t.ManagerAllcoin;
        const std::vector<core::ObjectRef> oldItems = t.ManagerAllitem;
        ASSERT_FALSE(TrackScene::live(oldCoins).empty());
        ASSERT_FALSE(TrackScene::live(oldItems).empty());
        const std::vector<SceneObject*> oldPieces = activePieces();
        ASSERT_FALSE(oldPieces.empty());
        const int oldSet = t.lastSetPlaced;

        world.gameSeconds(0.55f); // the chooser's throttle from the set above is over
        clear(c);
        world.gameSeconds(2.0f);

        for (const core::ObjectRef& r : oldCoins)
            EXPECT_FALSE(r) << "an older coin remains";
        for (const core::ObjectRef& r : oldItems)
            EXPECT_FALSE(r) << "an older power-up remains";
        const std::set<SceneObject*> fresh = [&] {
            const auto v = TrackScene::live(t.pool(t.lastSetPlaced));
            return std::set<SceneObject*>(v.begin(), v.end());
        }();
        EXPECT_NE(t.lastSetPlaced, oldSet);
        EXPECT_NEAR(t.lastSetZ, Makesupway::checkshowx + 16.0f, 0.1f);
        for (SceneObject* o : activePieces())
            EXPECT_TRUE(fresh.count(o)) << o->name() << " at " << o->position().z << " is still on";
        // Every coin now is the fresh set's or the clearing pattern's, none on the old layout's spot.
        for (SceneObject* coin : TrackScene::live(t.ManagerAllcoin))
            EXPECT_LT(coin->position().z, kFarAhead) << "a coin of the layout laid before the clearing";
        EXPECT_EQ(Playermuving::isplay, c != Clearing::NextRun);
        standInRun(150.0f);
    }
}

// A second request while a clearing runs is ignored; the board's clearing may come again 0.2 s
// after it ends, the next run's 0.5 s after. Each clearing sends the pieces 300 back (all but the
// sets it places again).
TEST_F(Clearings, ARepeatedRequestIsIgnoredUntilTheClearingRearms) {
    struct Case {
        Clearing clearing;
        float ignoredAfter;  // a second request this long after the first does nothing
        float acceptedAfter; // one this long after the first clears again
    };
    const auto movedBack = [this](const std::vector<float>& before) {
        std::map<int, int> moves; // by whole units
        const std::vector<SceneObject*> pieces = TrackScene::live(t.allemty);
        for (std::size_t i = 0; i < pieces.size(); ++i)
            ++moves[static_cast<int>(std::lround(before[i] - pieces[i]->position().z))];
        return std::max_element(moves.begin(), moves.end(), [](auto& a, auto& b) { return a.second < b.second; })
            ->first;
    };
    for (const Case c : {Case{Clearing::Board, 0.3f, 0.5f}, Case{Clearing::NextRun, 0.3f, 0.6f}}) {
        SCOPED_TRACE(static_cast<int>(c.clearing));
        std::vector<float> before;
        for (SceneObject* o : TrackScene::live(t.allemty))
            before.push_back(o->position().z);
        clear(c.clearing);
        world.gameSeconds(c.ignoredAfter);
        clear(c.clearing);
        world.gameSeconds(0.5f);
        EXPECT_EQ(movedBack(before), 300) << "moved back once";
        world.gameSeconds(c.acceptedAfter - c.ignoredAfter);
        clear(c.clearing);
        world.gameSeconds(0.5f);
        EXPECT_EQ(movedBack(before), 600) << "moved back again";
        world.gameSeconds(1.0f);
        standInRun(150.0f);
    }
}

// A clearing inside the tunnel puts the runner just past it in the middle lane: 90 beyond its
// start after a board or continue clearing, 85 for the next run; elsewhere the runner stays.
TEST_F(Clearings, InsideTheTunnelTheRunnerIsPutPastIt) {
    const float tunnel = 1000.0f;
    t.Map4->setPosition(Vec3(0.0f, 0.0f, tunnel));
    struct Case {
        Clearing clearing;
        float runner;
        Vec3 after; // x and z
    };
    const Case cases[] = {
        {Clearing::Board, tunnel + 40.0f, Vec3(0.0f, 0.0f, tunnel + 90.0f)},
        {Clearing::Continue, tunnel + 1.0f, Vec3(0.0f, 0.0f, tunnel + 90.0f)},
        {Clearing::NextRun, tunnel + 89.0f, Vec3(0.0f, 0.0f, tunnel + 85.0f)},
        {Clearing::Board, tunnel + 90.0f, Vec3(2.5f, 0.0f, tunnel + 90.0f)},
        {Clearing::NextRun, tunnel, Vec3(2.5f, 0.0f, tunnel)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runner - tunnel);
        world.gameSeconds(1.0f);
        standInRun(c.runner);
        world.placeRunner(c.runner, 2.5f);
        clear(c.clearing);
        world.gameSeconds(0.3f);
        const Vec3 p = world.runner().object().position();
        EXPECT_FLOAT_EQ(p.x, c.after.x);
        EXPECT_FLOAT_EQ(p.z, c.after.z);
    }
}

} // namespace
