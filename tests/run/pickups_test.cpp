// What the runner picks up, through its real trigger and the real pickup prefabs: coins (doubled
// under double coins), keys (saved at once, never doubled), a board from an empty stock, the
// sneakers, and both flights with their ends.

#include "RunnerFixture.hpp"
#include "content/PickupContent.hpp"
#include "core/physics/Collider.hpp"
#include "flow/UImanager.hpp"
#include "game/SavedKeys.hpp"
#include "game/Vocabulary.hpp"

namespace runtest {
namespace {

// Drives the runner into copies of the real pickup prefabs and checks what each one changes. Every
// test starts from a scene built with pickups and a run already under way. A test places a copy
// ahead, lets frames pass until the runner has taken it, then reads the static flags of
// Manageritem, the run's coins in UImanager and the saved counts. Those values are shared state,
// so a test that depends on a starting value, or loops over cases, sets it before the pickup is
// taken.
class PickupsTest : public RunnerScene {
protected:
    void SetUp() override {
        build({.pickups = true});
        startRun();
    }
    // A copy of a pickup prefab 3 ahead of the runner in its lane, at its height.
    core::SceneObject& ahead(std::string_view prefab, float by = 3.0f) {
        const core::Vec3 p = position();
        return scene().instantiate(prefab, core::Vec3(p.x, p.y, p.z + by), core::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    // Runs on until the pickup is gone (taken).
    bool take(core::SceneObject& pickup) {
        // The reference turns false once the object is destroyed, so after a true result the
        // caller must not touch the pickup again.
        const core::ObjectRef ref = &pickup;
        return until([&] { return !ref; }, 120);
    }
    int saved(std::string_view key) { return core::SavedStore::instance()->getInt(key); }
    void setSaved(std::string_view key, int v) { EXPECT_TRUE(core::SavedStore::instance()->setInt(key, v)); }
    // Frames until this much game time has passed or the condition holds.
    template <class F> float gameSecondsUntil(F condition, float atMost) {
        const double start = scene().time().time;
        while (!condition() && scene().time().time - start < atMost)
            frames(1);
        return static_cast<float>(scene().time().time - start);
    }
    const core::Collider& capsule() {
        // Searches by shape, so the result does not depend on the order in which the runner's
        // colliders were added.
        for (const auto& c : runner().object().colliders())
            if (c->shape() == core::ColliderShape::Capsule) return *c;
        throw std::logic_error("no capsule");
    }
};

TEST_F(PickupsTest, CoinsCountDoubleUnderDoubleCoinsAndKeysAreSavedAtOnceUndoubled) {
    struct Case {
        const char* what;
        bool doubleCoins;
        std::string_view prefab;
        int runCoins, keys;
    };
    const Case cases[] = {
        {"a coin", false, content::pickups::makeitemcoin, 1, 0},
        {"a coin under double coins", true, content::pickups::makeitemcoin, 2, 0},
        {"a key under double coins", true, content::pickups::makeitemkey, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scene is not rebuilt between cases, so coins and keys left by the previous case must
        // be cleared here.
        UImanager::coin = 0;
        setSaved(savedkey::key, 0);
        Manageritem::x2coin = c.doubleCoins;
        ASSERT_TRUE(take(ahead(c.prefab)));
        EXPECT_EQ(UImanager::coin, c.runCoins);
        EXPECT_EQ(saved(savedkey::key), c.keys);
    }
}

TEST_F(PickupsTest, ABoardPickedUpWithAnEmptyStockIsAddedAndRiddenAtOnce) {
    setSaved(savedkey::van, 0);
    ASSERT_TRUE(take(ahead(content::pickups::makeitemvan)));
    frames(2);
    EXPECT_TRUE(Manageritem::van);
    EXPECT_TRUE(runner().anim(anim::van));
    // The pickup raises the stock from 0 to 1 and the ride takes that one, which leaves 0.
    EXPECT_EQ(saved(savedkey::van), 0);
}

TEST_F(PickupsTest, ABoardPickedUpWhileRidingRestartsTheRideAndNeverTakesTheStockBelowZero) {
    struct Case {
        int stock, after;
    };
    // A pickup during a ride uses one board where there is one: 2 becomes 1, while 0 stays 0
    // instead of going to -1.
    for (const Case& c : {Case{0, 0}, Case{2, 1}}) {
        SCOPED_TRACE(c.stock);
        build({.pickups = true});
        startRun();
        setSaved(savedkey::van, 1);
        runner().startRoutine(runner().delayfordestroiitemmain()); // riding the stock's only board
        ASSERT_TRUE(Manageritem::van);
        // Replaces the stock only after the ride has begun, so the case's number is what the
        // second board meets.
        setSaved(savedkey::van, c.stock);
        ASSERT_TRUE(take(ahead(content::pickups::makeitemvan)));
        frames(30); // the bar's restart
        EXPECT_TRUE(Manageritem::van);
        EXPECT_EQ(saved(savedkey::van), c.after);
    }
}

TEST_F(PickupsTest, SneakersLowerTheColliderShowTheSneakersAndEndWithTheirBar) {
    ASSERT_TRUE(take(ahead(content::pickups::makeitemnhay)));
    frames(1);
    EXPECT_TRUE(Manageritem::giay);
    EXPECT_FLOAT_EQ(capsule().height(), 1.0f);
    EXPECT_TRUE(runner().giayleft->activeSelf());
    // Sneakers that never ended would read about 12 here and fail the 10 s check.
    EXPECT_NEAR(gameSecondsUntil([] { return !Manageritem::giay; }, 12.0f), 10.0f, 0.1f);
    frames(1);
    EXPECT_FALSE(runner().giayleft->activeSelf());
    EXPECT_FALSE(runner().anim(anim::rungiay));
}

TEST_F(PickupsTest, TheSneakersSpringTheRunnerUpOffTheGround) {
    ASSERT_TRUE(take(ahead(content::pickups::makeitemnhay)));
    ASSERT_TRUE(until([&] { return velocity().y == 5.0f; }, 60)) << "a hop as the sole meets the ground";
    EXPECT_EQ(core::PhysicsWorld::gravity, core::Vec3(0.0f, -15.0f, 0.0f));
    // A hop at 5 against -15 rises about 25 / 30 = 0.83, so 0.5 is within reach.
    ASSERT_TRUE(until([&] { return position().y > kStandingY + 0.5f; }, 60));
}

TEST_F(PickupsTest, TheShortFlightClimbsIgnoresASecondPickupAndEndsAtTheTrailsLastCoin) {
    ASSERT_TRUE(take(ahead(content::pickups::makeitembay)));
    EXPECT_TRUE(Manageritem::baycoin);
    EXPECT_FALSE(runner().allowcall);
    ASSERT_TRUE(until([&] { return position().y == 14.9f; }, 400));
    // Placed at the flight height because the helper copies the runner's current position, so the
    // runner meets it in the air.
    core::SceneObject& second = ahead(content::pickups::makeitembay);
    const core::ObjectRef secondRef = &second;
    frames(30);
    EXPECT_TRUE(secondRef) << "a second short flight is not taken while one is on";

    core::SceneObject& last = ahead(content::pickups::makeitemcoin);
    // The name alone marks this ordinary coin as the end of the trail, so it must be set before
    // the runner reaches it.
    last.setName(names::coinend);
    ASSERT_TRUE(take(last));
    frames(2);
    EXPECT_FALSE(runner().anim(anim::bay));
    EXPECT_TRUE(Manageritem::baycoin) << "the flag stays while the runner comes down";
    ASSERT_TRUE(until([&] { return !Manageritem::baycoin; }, 300));
    EXPECT_LE(position().y, 4.1f);
}

TEST_F(PickupsTest, TheJetpackRunsAtThirtyForItsBarPlusThreeSecondsThenAtFifteen) {
    setSaved(savedkey::itemfly, 0);
    // Without a coin trail (its last coin would end the flight first) the bar alone ends it.
    runner().startRoutine(runner().delaydestroiitemlong());
    // Checked with no frame in between: the routine has to set the flag and the speed before its
    // first wait.
    EXPECT_TRUE(Manageritem::baylongcoin);
    EXPECT_EQ(Playermuving::speedmuving, 30.0f);
    ASSERT_TRUE(until([&] { return position().y == 14.9f; }, 200));
    frames(1);
    // Timing starts after the climb, so the 13 s are counted from the flight height.
    const float lasted = gameSecondsUntil([] { return !Manageritem::baylongcoin; }, 15.0f);
    EXPECT_NEAR(lasted, 10.0f + 3.0f, 0.1f) << "the bar's 10 s and 3 s more";
    EXPECT_EQ(Playermuving::speedmuving, 15.0f);
    EXPECT_TRUE(runner().allowcall);
}

TEST_F(PickupsTest, AJetpackPickupLaysItsTrailWhoseLastCoinEndsTheFlight) {
    setSaved(savedkey::itemfly, 0);
    ASSERT_TRUE(take(ahead(content::pickups::makeitembaylong)));
    EXPECT_EQ(Playermuving::speedmuving, 30.0f);
    const float lasted = gameSecondsUntil([] { return !Manageritem::baylongcoin; }, 20.0f);
    EXPECT_LT(lasted, 13.0f) << "the trail ends before the bar and its 3 s";
    EXPECT_EQ(Playermuving::speedmuving, 15.0f);
    EXPECT_GT(UImanager::coin, 0) << "the trail's coins were taken on the way";
}

TEST_F(PickupsTest, AJetpackDuringAShortFlightEndsTheShortFlightOnTheSpot) {
    ASSERT_TRUE(take(ahead(content::pickups::makeitembay)));
    frames(10);
    // The height is fixed when the copy is placed, so the shorter distance leaves a climbing
    // runner less time to rise past it.
    ASSERT_TRUE(take(ahead(content::pickups::makeitembaylong, 2.0f)));
    EXPECT_FALSE(Manageritem::baycoin);
    EXPECT_TRUE(Manageritem::baylongcoin);
    EXPECT_FALSE(runner().anim(anim::bay));
    EXPECT_FALSE(runner().baycao->activeSelf());
}

} // namespace
} // namespace runtest
