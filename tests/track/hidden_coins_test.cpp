// The track's hidden coin groups: a section's line of coins stays hidden until the culling zone
// reaches its group, shows all at once ahead of the runner, goes once the runner has passed it, and
// a clearing switches every group off. The real track and zones in a real scene.

#include <cmath>

#include "content/PickupContent.hpp"
#include "game/Vocabulary.hpp"
#include "track/TrackScene.hpp"

namespace {

using core::SceneObject;
using core::Vec3;

// Coins of a group that are still there.
int coinsLeft(const SceneObject& group) {
    int n = 0;
    for (const SceneObject* c : group.children().front()->children())
        if (c->compareTag(tags::coin)) ++n;
    return n;
}

TEST(HiddenCoins, AGroupShowsAheadOfTheRunnerGoesOncePassedAndAClearingHidesEveryGroup) {
    tracktest::TrackScene world;
    world.layOut();
    Makesupway& track = world.track();
    ASSERT_EQ(track.hidecoin.size(), 2u);
    // The section with the first group, laid well ahead of the start-up layout.
    SceneObject& section = *track.Map5.get();
    section.setActive(true);
    section.setPosition(Vec3(0.0f, 0.0f, 1000.0f));
    SceneObject& group = *track.hidecoin[0].get();
    ASSERT_TRUE(group.compareTag(tags::hidecoin));
    const float groupZ = group.position().z;
    Playermuving::isplay = true; // the zones ride with the runner during a run
    Playermuving::speedmuving = 0.0f;
    const auto coinsShown = [&group] { return group.children().front()->activeInHierarchy(); };

    // Coming up on it a unit a frame: hidden until the culling zone's front reaches the group.
    float z = groupZ - 60.0f;
    for (; z < groupZ - content::kCullingZoneAhead - 1.0f; z += 1.0f) {
        world.placeRunner(z);
        world.frames(1);
        ASSERT_FALSE(coinsShown()) << "shown with the runner " << groupZ - z << " before the group";
    }
    // A few units in (the zones and triggers move on with the physics steps, not every frame).
    for (; z < groupZ - content::kCullingZoneAhead + 3.0f; z += 1.0f) {
        world.placeRunner(z);
        world.frames(1);
    }
    EXPECT_TRUE(coinsShown());
    EXPECT_EQ(coinsLeft(group), 6);

    // Past it, the culling zone behind: the group goes off with what was not picked up.
    constexpr float kGroupLength = 15.0f; // six coins 3 apart
    world.placeRunner(groupZ + kGroupLength + content::kZoneBehind + content::kPassedZoneLength * 0.5f);
    world.frames(3);
    EXPECT_FALSE(group.activeSelf());

    // A clearing switches every group off at once, shown or not.
    SceneObject& other = *track.hidecoin[1].get();
    ASSERT_TRUE(other.activeSelf());
    track.Deletecoin();
    world.frames(1);
    EXPECT_FALSE(other.activeSelf());
}

} // namespace
