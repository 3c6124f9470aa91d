// The runner against the track's own pieces where two of them meet: it is never held in place.

#include "RunnerFixture.hpp"
#include "content/TrackContent.hpp"
#include "content/TrackPieces.hpp"
#include "flow/UImanager.hpp"
#include "game/Vocabulary.hpp"
#include "run/Manageritem.hpp"

namespace runtest {
namespace {

class TrackSeamsTest : public RunnerScene {
protected:
    void SetUp() override {
        RunnerScene::SetUp();
        content::registerObstaclePrefabs(scene());
    }
    void rebuild() {
        build({});
        content::registerObstaclePrefabs(scene());
    }
    core::SceneObject& place(std::string_view prefab, const core::Vec3& at) {
        core::SceneObject* made = nullptr;
        scene().build([&] { made = &scene().instantiate(prefab, at, core::Quat(1.0f, 0.0f, 0.0f, 0.0f)); });
        return *made;
    }
};

// A jump from the car in front comes down on the ramp car's slope just short of its roof, falling
// fast (as the autopilot's runner did on the real track): the runner gets onto the roof and runs on.
// So it does where it meets the roof's front edge in the same step as the slope (that edge counts
// as a landing first), and where it meets the edge alone, at a slant that pushes it back.
TEST_F(TrackSeamsTest, ALandingAtTheTopOfARampCarsSlopeRunsOnOntoItsRoof) {
    constexpr float kCarZ = 30.0f;
    struct Case {
        float behindMiddle; // where the runner is, a few frames before it comes down, from the car's middle
        int framesFirst;    // frames run first: where the landing falls between two physics steps
        const char* what;
    };
    const Case cases[] = {
        {1.028f, 0, "onto the slope"},
        {1.08f, 1, "onto the slope and the roof's front edge in one step"},
        {1.13f, 1, "onto the roof's front edge alone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rebuild();
        place(prefabs::makeemtyship, core::Vec3(0.0f, 0.6f, kCarZ)); // the y the obstacle sets give it
        startRun(0.0f, 15.0f, 1.05f);
        frames(c.framesFirst);
        core::PhysicsWorld::gravity = core::Vec3(0.0f, -40.0f, 0.0f);
        runner().object().setPosition(core::Vec3(0.0f, 4.309f, kCarZ + c.behindMiddle));
        runner().rb->velocity = core::Vec3(0.0f, -13.8f, 0.0f);
        runner().setAnim(anim::jump, true);
        runner().alowjupm = false; // in the air since its take-off
        // Up onto the roof within a few frames, then along it and off its far end (3.9 behind its
        // middle) within a second, still running.
        const float roofStandingY = content::track::kRoofTop + (kStandingY - content::track::kGroundTop);
        EXPECT_TRUE(until([&] { return position().y > roofStandingY - 0.02f; }, 10))
            << "held on the slope at y " << position().y << ", " << position().z - kCarZ << " from the middle";
        EXPECT_TRUE(until([&] { return position().z > kCarZ + 3.9f; }, 60))
            << "held back on the roof at " << position().z - kCarZ << " from the middle";
        EXPECT_TRUE(Playermuving::isplay);
    }
}

// The short flight's fall comes down just short of a tall barrier, the flight's flag still on as
// the runner meets the top of its front (as the autopilot's runner did on the real track): the
// front lets a flight by, but once the flight has ended the runner is still pressed against it,
// stopped by the barrier's front, and that is a crash, not a runner held there for good.
TEST_F(TrackSeamsTest, AFlightsFallOntoATallBarriersFrontEdgeCrashesOnceTheFlightEnds) {
    constexpr float kBarrierZ = 30.0f;
    place(prefabs::makeembars_biger, core::Vec3(0.0f, 2.0f, kBarrierZ)); // the y the obstacle sets give it
    startRun(0.0f, 15.0f, 1.1f);
    emty::die = 0; // the officer far behind: the crash is the runner's own
    core::PhysicsWorld::gravity = core::Vec3(0.0f, -40.0f, 0.0f);
    // The flight is over but for its flag: falling from the cruise, gravity on, the lane guard on.
    Manageritem::baycoin = true;
    runner().delayleftright = true;
    runner().object().setPosition(core::Vec3(0.0f, 4.82f, kBarrierZ - 0.469f));
    runner().rb->velocity = core::Vec3(0.0f, -28.0f, 0.0f);
    ASSERT_TRUE(until([&] { return !Manageritem::baycoin; }, 10)) << "the flight's flag never cleared";
    EXPECT_TRUE(until([&] { return !Playermuving::isplay; }, 30))
        << "held against the barrier's front at y " << position().y << ", z " << position().z;
    EXPECT_TRUE(runner().anim(anim::die));
    EXPECT_EQ(UImanager::instance()->checkthedie, 1) << "handed over once";
    EXPECT_LT(position().z, kBarrierZ) << "stopped at the front";
}

} // namespace
} // namespace runtest
