// Physics through a running scene: resting contacts, push-out, ramps, triggers, sweeping, and what
// callbacks may do to the world while it reports.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/base/Pool.hpp"
#include "core/scene/Scene.hpp"
#include "support/HeapCounter.hpp"

namespace {

using core::Collider;
using core::Contact;
using core::PhysicsWorld;
using core::Scene;
using core::SceneObject;
using core::Vec3;

// Tests build a small world from the fixture's box, ground and runner helpers, advance it in
// frames, and then read what happened. Recorder behaviours, attached through record(), write each
// callback into a Log the fixture owns, so counts survive the objects they describe. Mover drives
// an object either by its transform or by its body's velocity, which take different ways into the
// physics step. A frame need not hold exactly one physics step, so step-by-step claims compare
// counts with Log::steps, not with frames. Gravity is shared by the whole process and is put back
// around each test.
constexpr float kFrame = 1.0f / 60.0f;
// The runner's standing capsule.
constexpr float kRadius = 0.46f;
constexpr float kHeight = 1.77f;
// 0.885. An object whose capsule is centred on it stands on a surface at y = 0 when its own y is
// this value.
constexpr float kHalfHeight = kHeight / 2.0f;
// Resting within the contact skin of a surface.
constexpr float kRestTolerance = 0.012f;

// The first three count solid contacts, the last three trigger overlaps. The two kinds are kept
// apart so a test can show that a pair raised one kind and not the other.
struct Counts {
    int begin = 0, stay = 0, end = 0, enter = 0, inside = 0, exit = 0;
};

// What a Recorder heard; kept outside the behaviour so it can be read after its object is gone.
struct Log {
    // Objects that share a name share one entry, so several coins add up under "coin".
    std::map<std::string, Counts> from; // by the other object's name
    int steps = 0;                      // physics steps seen (FixedUpdate)
    Vec3 normal{0.0f};                  // of the latest contact
    const Collider* ownCollider = nullptr;

    // Looking up a name that was never heard inserts a zeroed entry, so a test can expect 0
    // without checking that the entry exists.
    Counts& of(const std::string& other) { return from[other]; }
};

// Holds a reference to its Log, not a copy, so the Log must outlive the behaviour.
struct Recorder : core::Behaviour {
    explicit Recorder(Log& log) : log(log) {}
    Log& log;
    Counts& from(const SceneObject& other) { return log.from[other.name()]; }
    // Normal and collider are overwritten by each contact report, ends included, whichever object
    // it came from. A test that reads them sees the last report delivered, not the one for a
    // chosen object.
    Counts& contact(const Contact& c) {
        log.normal = c.normal;
        // Only the address is kept, for comparing with a known collider; it is not followed later,
        // when the collider may be gone.
        log.ownCollider = &c.ownCollider;
        return from(c.other);
    }
    // Gives the stay counts something to be measured against: a pair touching from the first step
    // on has one begin and then steps - 1 stays.
    void FixedUpdate() override { ++log.steps; }
    void OnContactBegin(const Contact& c) override { ++contact(c).begin; }
    void OnContactStay(const Contact& c) override { ++contact(c).stay; }
    void OnContactEnd(const Contact& c) override { ++contact(c).end; }
    void OnTriggerEnter(Collider& other) override { ++from(other.object()).enter; }
    void OnTriggerStay(Collider& other) override { ++from(other.object()).inside; }
    void OnTriggerExit(Collider& other) override { ++from(other.object()).exit; }
};

// Moves its object forward like the runner: by its transform every frame, or by its body's velocity.
struct Mover : core::Behaviour {
    Mover(float speed, bool byVelocity) : speed(speed), byVelocity(byVelocity) {}
    float speed;
    bool byVelocity;
    Vec3 settled{0.0f}; // where this frame's physics steps left the object, before its own move
    void FixedUpdate() override {
        // Written again at each step because a contact takes away velocity that points into a
        // surface. Only z is set, so gravity's effect on y is kept.
        if (byVelocity) object().body()->velocity.z = speed;
    }
    void Update() override {
        // Read before the translate below. Afterwards the position includes a move that physics
        // has not yet resolved and may lie inside a wall.
        settled = object().position();
        if (!byVelocity) object().translate(Vec3(0.0f, 0.0f, speed * scene().time().deltaTime));
    }
};

// Gravity is static, so a test that changes it would otherwise alter the tests that run after it
// in the same process. It is set before as well as after, so a test does not depend on what ran
// earlier.
class Physics : public ::testing::Test {
protected:
    void SetUp() override { PhysicsWorld::gravity = PhysicsWorld::kDefaultGravity; }
    void TearDown() override { PhysicsWorld::gravity = PhysicsWorld::kDefaultGravity; }

    // Adds a collider and no body. The position is the box's centre and the size its full extents:
    // a box at x = 2 that is 1 wide has its near face at x = 1.5.
    SceneObject& box(const char* name, const Vec3& position, const Vec3& size, bool trigger = false) {
        SceneObject& o = scene.create(name);
        o.setPosition(position);
        o.addBox(Vec3(0.0f), size, trigger);
        return o;
    }
    // A large slab whose top is at y = 0.
    SceneObject& ground(const char* name = "ground") { return box(name, Vec3(0, -0.5f, 0), Vec3(10, 1, 60)); }
    // The capsule has no offset, so the object's position is the capsule's centre, not its feet.
    SceneObject& runner(const Vec3& position) {
        SceneObject& o = scene.create("runner");
        o.setPosition(position);
        o.addBody();
        o.addCapsule(Vec3(0.0f), kRadius, kHeight);
        return o;
    }
    // Counts frames, not physics steps. A long frame may hold several steps and a short one none.
    void run(int frames, float frame = kFrame) {
        for (int i = 0; i < frames; ++i)
            scene.tick(frame);
    }
    // Behaviours on one object hear a callback in the order they were added, so call this after
    // adding any behaviour whose effect the Log should show.
    Log& record(SceneObject& o) {
        // The reference stays good when more logs are added, because a deque does not move its
        // elements on emplace_back; a vector could leave earlier Recorders with dangling
        // references.
        Log& log = logs.emplace_back();
        o.add<Recorder>(log);
        return log;
    }

    // Declared before the scene so that it is destroyed after it: members go in reverse order.
    std::deque<Log> logs; // outlive the scene and its behaviours
    Scene scene;
};

// --- resting --------------------------------------------------------------------------------------

struct Floor {
    const char* name;
    void (*make)(Scene& scene); // a surface named "floor" whose top is at y = 0 under x = z = 0
};

class PhysicsRest : public Physics, public ::testing::WithParamInterface<Floor> {};

// The first 60 frames cover the fall and landing, the next 60 are pure rest. Running the same
// checks on each surface shows that resting does not depend on the floor's shape, body or parent.
TEST_P(PhysicsRest, FallingCapsuleRestsOnTopWithOneBeginThenAStayEveryStep) {
    GetParam().make(scene);
    Log& floor = record(*scene.find("floor"));
    SceneObject& r = runner(Vec3(0, 3, 0));
    Log& rec = record(r);

    run(60);
    ASSERT_EQ(rec.of("floor").begin, 1);
    // Baselines taken once the capsule is down. Steps spent falling have no stay, so only the
    // differences from here on can be equal.
    const int steps = rec.steps;
    const int stays = rec.of("floor").stay;
    run(60);

    EXPECT_NEAR(r.position().y, kHalfHeight, kRestTolerance);
    EXPECT_NEAR(r.position().x, 0.0f, 1e-4f);
    EXPECT_EQ(rec.of("floor").begin, 1);
    EXPECT_EQ(rec.of("floor").end, 0);
    EXPECT_EQ(rec.of("floor").stay - stays, rec.steps - steps) << "a stay every step while resting";
    EXPECT_NEAR(rec.normal.y, 1.0f, 1e-3f) << "normal from the floor towards the runner";
    EXPECT_EQ(rec.ownCollider, r.collider());
    EXPECT_EQ(floor.of("runner").begin, 1) << "the floor's own behaviours hear the contact too";
    EXPECT_EQ(floor.of("runner").end, 0);
    // One contact is told to both sides with opposite normals: +1 in y for the runner above, -1
    // for the floor below.
    EXPECT_NEAR(floor.normal.y, -1.0f, 1e-3f);
}

// The surfaces put their tops at y = 0 by different routes; the sphere does it with radius 50 and
// its centre at y = -50, which is nearly flat under the capsule.
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsRest,
    ::testing::Values(Floor{"box", [](Scene& s) { s.create("floor").addBox(Vec3(0, -0.5f, 0), Vec3(10, 1, 10)); }},
                      Floor{"kinematicBody", // body against body
                            [](Scene& s) {
                                SceneObject& o = s.create("floor");
                                // Kinematic, so the floor body holds its place instead of falling
                                // away under the runner.
                                o.addBody().kinematic = true;
                                o.addBox(Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
                            }},
                      Floor{"scaledRotatedChild", // a child box under a scaled parent turned a quarter about y
                            [](Scene& s) {
                                SceneObject& parent = s.create("parent");
                                // Together with the child's sizes this gives the same slab as the
                                // plain box: height 0.5 * 2 = 1, centre -0.25 * 2 = -0.5, so the
                                // top is at 0, and width 2.5 * 4 = 10.
                                parent.setLocalScale(Vec3(4, 2, 4));
                                parent.setLocalEulerAngles(Vec3(0, 90, 0));
                                s.create("floor", &parent).addBox(Vec3(0, -0.25f, 0), Vec3(2.5f, 0.5f, 2.5f));
                            }},
                      Floor{"sphere", [](Scene& s) { s.create("floor").addSphere(Vec3(0, -50, 0), 50); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- push-out -------------------------------------------------------------------------------------

TEST_F(Physics, CapsuleDrivenIntoAWallStopsAgainstItOnTheFloorAndEndsTheContactWhenItLeaves) {
    ground();
    box("wall", Vec3(2, 2, 0), Vec3(1, 4, 4)); // face at x = 1.5
    SceneObject& r = runner(Vec3(0, kHalfHeight, 0));
    Log& rec = record(r);
    core::PhysicsBody& body = *r.body();

    // The push is renewed each frame because the contact removes it. Unhindered, 40 frames at 5
    // units/s would cover about 3.3 units, well past the 1.04 to the wall.
    for (int i = 0; i < 40; ++i) {
        body.velocity.x = 5.0f; // keeps pushing into the wall
        run(1);
    }
    // No new push before this frame. A step in it resolves the last one even if the loop's final
    // frame held no step, so the velocity read below is what physics left.
    run(1);
    EXPECT_NEAR(r.position().x, 1.5f - kRadius, kRestTolerance);
    EXPECT_NEAR(r.position().y, kHalfHeight, kRestTolerance) << "held by the floor and the wall at once";
    EXPECT_NEAR(body.velocity.x, 0.0f, 1e-4f) << "the velocity into the wall is removed";
    EXPECT_EQ(rec.of("wall").begin, 1);
    EXPECT_EQ(rec.of("ground").begin, 1);
    EXPECT_GT(rec.of("wall").stay, 0);

    // Set once and left alone. Ten frames at 5 units/s are about 0.83 units, so the 0.5 expected
    // below leaves some slack.
    body.velocity.x = -5.0f;
    run(10);
    EXPECT_EQ(rec.of("wall").end, 1);
    EXPECT_EQ(rec.of("ground").end, 0);
    EXPECT_LT(r.position().x, 1.5f - kRadius - 0.5f);
}

struct RampDrive {
    const char* name;
    bool byVelocity;
};

class PhysicsRamp : public Physics, public ::testing::WithParamInterface<RampDrive> {};

// The runner goes along +z from flat ground, up a slope and onto a roof. The test measures how far
// it sinks on the way as well as whether it arrives, since a capsule could reach the roof after
// cutting through the ramp.
TEST_P(PhysicsRamp, BoxTurnedAboutXLiftsACapsuleRunningIntoItOntoTheRoof) {
    // A ramp from the ground at z = 10 up to a train roof at height 2 from z = 18.
    constexpr float kFoot = 10.0f, kTop = 18.0f, kRise = 2.0f, kThickness = 0.4f;
    // A rise of 2 over a run of 8, about 14 degrees.
    const float slope = std::atan2(kRise, kTop - kFoot);
    ground();
    SceneObject& ramp = scene.create("ramp");
    ramp.setLocalEulerAngles(Vec3(-glm::degrees(slope), 0, 0));
    // The second column of the matrix is the box's own y axis in world space, so this is the
    // normal of the ramp's upper face. It is read before the position is set, which does not
    // change it.
    const Vec3 up = glm::normalize(Vec3(ramp.worldMatrix()[1]));
    ASSERT_GT(glm::normalize(Vec3(ramp.worldMatrix()[2])).y, 0.0f) << "the ramp rises along +z";
    // The upper face must pass through the foot and the top edge, so its middle is at (0, 1, 14).
    // The box's centre lies half a thickness below that along the normal, at about (0, 0.81,
    // 14.05).
    ramp.setPosition(Vec3(0, kRise / 2, (kFoot + kTop) / 2) - up * (kThickness / 2));
    // The length is the slope's own, about 8.25, not the 8 it covers along z; with 8 the ramp
    // would fall short at both ends.
    ramp.addBox(Vec3(0.0f), Vec3(2, kThickness, std::hypot(kRise, kTop - kFoot)));
    box("roof", Vec3(0, kRise / 2, kTop + 6), Vec3(2, kRise, 12));

    SceneObject& r = runner(Vec3(0, kHalfHeight, 0));
    const Mover& mover = r.add<Mover>(8.0f, GetParam().byVelocity);
    Log& rec = record(r);
    const Vec3 foot(0, 0, kFoot);
    float deepest = 0.0f; // how far the capsule's lower sphere ever sank into the ramp's surface
    // At 8 units/s the 23 units take about 173 frames. The limit of 300 only ends the loop if the
    // runner gets stuck, and the check after it then fails.
    for (int i = 0; i < 300 && r.position().z < kTop + 5; ++i) {
        const int steps = rec.steps;
        run(1);
        if (rec.steps == steps) continue; // no step this frame: nothing was resolved
        // Centre of the capsule's lower cap, 0.425 below the object. It is taken from settled,
        // because the current position already holds the mover's next push into the slope.
        const Vec3 lowerSphere = mover.settled - Vec3(0, kHalfHeight - kRadius, 0);
        // Half a unit is left out at each end, where the ground or the roof may carry the capsule
        // instead. In between, the depth is the radius less the centre's distance from the ramp's
        // plane: a distance of 0.46 means just touching, 0.43 means sunk by 0.03.
        if (lowerSphere.z > kFoot + 0.5f && lowerSphere.z < kTop - 0.5f)
            deepest = std::max(deepest, kRadius - glm::dot(lowerSphere - foot, up));
    }
    EXPECT_GT(r.position().z, kTop + 5) << "the ramp does not stop the runner";
    EXPECT_LT(deepest, 0.05f) << "the capsule climbs the slope instead of sinking into it";
    EXPECT_EQ(rec.of("ramp").begin, 1);
    EXPECT_GE(rec.of("roof").begin, 1) << "driven by velocity it may hop once off the roof's edge";
    // Time to come down from a hop. At 8 units/s this is about 4 units more, to z near 27, still
    // short of the roof's far end at 30.
    run(30);
    EXPECT_NEAR(r.position().y, kRise + kHalfHeight, kRestTolerance) << "standing on the roof";
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsRamp,
                         ::testing::Values(RampDrive{"byTransform", false}, RampDrive{"byVelocity", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the floor going away -------------------------------------------------------------------------

struct Removal {
    const char* name;
    void (*apply)(Scene& scene, SceneObject& floor);
    bool reportsEnd; // leaving by moving or shrinking is an end; leaving the world is silent
    // Whether colliderCount drops by one. A disabled collider still counts, while one whose object
    // is inactive or destroyed does not.
    bool leavesTheWorld;
};

class PhysicsFloorGoes : public Physics, public ::testing::WithParamInterface<Removal> {};

// The ways of losing the floor agree on what the body does, which is fall, and differ only in
// whether an end is raised and whether the collider still counts.
TEST_P(PhysicsFloorGoes, RestingBodyFallsAndHearsAnEndOnlyIfTheFloorStayedInTheWorld) {
    SceneObject& floor = ground("floor");
    Log& floorRec = record(floor);
    SceneObject& r = runner(Vec3(0, kHalfHeight, 0));
    Log& rec = record(r);
    run(30);
    ASSERT_EQ(rec.of("floor").begin, 1);
    // Taken while the runner rests, so the checks below can ask for an unchanged stay count on
    // both sides and a known change in the number of colliders.
    const std::size_t colliders = scene.physics().colliderCount();
    const int stays = rec.of("floor").stay;
    const int floorStays = floorRec.of("runner").stay;

    GetParam().apply(scene, floor);
    run(30);
    EXPECT_LT(r.position().y, kHalfHeight - 0.5f) << "nothing holds the body up any more";
    EXPECT_EQ(rec.of("floor").end, GetParam().reportsEnd ? 1 : 0);
    EXPECT_EQ(rec.of("floor").stay, stays) << "no stay after the floor went";
    EXPECT_EQ(floorRec.of("runner").stay, floorStays);
    EXPECT_EQ(scene.physics().colliderCount(), colliders - (GetParam().leavesTheWorld ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsFloorGoes,
    ::testing::Values(
        Removal{"deactivated", [](Scene&, SceneObject& f) { f.setActive(false); }, false, true},
        Removal{"destroyed", [](Scene& s, SceneObject& f) { s.destroy(f); }, false, true},
        Removal{"colliderDisabled", [](Scene&, SceneObject& f) { f.collider()->setEnabled(false); }, true, false},
        Removal{"movedAway", [](Scene&, SceneObject& f) { f.setPosition(Vec3(40, -0.5f, 0)); }, true, false},
        Removal{"colliderMoved", [](Scene&, SceneObject& f) { f.collider()->setCentre(Vec3(40, 0, 0)); }, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The floor is the one recorded, because its object stays active and would hear anything the
// runner's leaving raised.
TEST_F(Physics, DeactivatedBodyRaisesNothingAndRejoinsWhereItStandsWithoutSweeping) {
    SceneObject& floor = ground("floor");
    Log& floorRec = record(floor);
    box("wall", Vec3(0, 1, 5), Vec3(4, 4, 0.4f));
    SceneObject& r = runner(Vec3(0, kHalfHeight, 0));
    // With gravity off the runner keeps its height, where it already touches the floor.
    r.body()->useGravity = false;
    run(10);
    const int stays = floorRec.of("runner").stay;

    r.setActive(false);
    run(10);
    EXPECT_EQ(floorRec.of("runner").stay, stays);
    EXPECT_EQ(floorRec.of("runner").end, 0);

    r.setPosition(Vec3(0, kHalfHeight, 10)); // placed beyond the wall while out of the world
    // A sweep from the old place at z = 0 would stop at the wall's near face, at about 4.8 - 0.46
    // = 4.34. Staying at 10 shows that the path between was not travelled.
    r.setActive(true);
    run(10);
    EXPECT_NEAR(r.position().z, 10.0f, 1e-4f);
    // One begin before it left and one after it came back. The first contact was dropped without
    // an end, so the pair counts as new.
    EXPECT_EQ(floorRec.of("runner").begin, 2);
}

TEST_F(Physics, TeleportPlacesABodyBeyondAWallWhileAPlainMoveIsStoppedByIt) {
    ground("floor");
    box("wall", Vec3(0, 1, 5), Vec3(4, 4, 0.4f));
    SceneObject& moved = runner(Vec3(-1, kHalfHeight, 0));
    moved.setName("moved");
    SceneObject& placed = runner(Vec3(1, kHalfHeight, 0));
    placed.setName("placed");
    // Both bodies need to have stood in the world for some steps first, so that the move that
    // follows has a start to be swept from.
    run(5);
    moved.setPosition(Vec3(-1, kHalfHeight, 10));
    scene.physics().teleport(placed, Vec3(1, kHalfHeight, 10));
    run(5);
    EXPECT_LT(moved.position().z, 5.0f) << "a plain move is swept into the wall";
    EXPECT_NEAR(placed.position().z, 10.0f, 1e-4f);
}

// The ball is kinematic, so the block does not push it aside and its path across the top is the
// one set here.
TEST_F(Physics, BodySweptPastABoxInOneStepReportsTheContactAsItLastTouched) {
    box("block", Vec3(0.0f), Vec3(1.0f)); // top at y = 0.5
    SceneObject& ball = scene.create("ball");
    ball.setPosition(Vec3(-1.0f, 0.6f, 0.0f));
    ball.addBody().kinematic = true;
    ball.addSphere(Vec3(0.0f), 0.25f);
    Log& rec = record(ball);
    run(5);
    // Across the block's top in one step, in sub-steps: it first touches the near edge and last the far one.
    ball.setPosition(Vec3(1.0f, 0.6f, 0.0f));
    run(5);
    EXPECT_EQ(rec.of("block").begin, 1);
    EXPECT_EQ(rec.of("block").end, 1);
    // Over the flat top the normal would point straight up, and at the near edge it would lean
    // towards -x. Leaning towards +x and up at once is possible only past the far edge. The Log
    // takes its normal from the end report too, so that report must carry the last touch.
    EXPECT_GT(rec.normal.x, 0.5f) << "the far edge's normal, from the step's last touch";
    EXPECT_GT(rec.normal.y, 0.5f);
}

// --- hierarchy and triggers -----------------------------------------------------------------------

TEST_F(Physics, ChildCollidersReportToTheirOwnAndToTheBodysBehaviours) {
    ground();
    box("coin", Vec3(1.5f, 0.9f, 0), Vec3(0.4f), true);
    SceneObject& body = scene.create("runner");
    // The hands hang 1.5 to the side and come down onto the coin as the body lands: at rest they
    // are at y = 0.885, and the coin is centred at 0.9.
    body.setPosition(Vec3(0, 3, 0));
    body.addBody();
    Log& bodyRec = record(body);
    SceneObject& feet = scene.create("feet", &body);
    feet.addCapsule(Vec3(0.0f), kRadius, kHeight);
    Log& feetRec = record(feet);
    SceneObject& hands = scene.create("hands", &body);
    hands.setLocalPosition(Vec3(1.5f, 0, 0));
    hands.addSphere(Vec3(0.0f), 0.3f, true);
    Log& handsRec = record(hands);

    run(90);
    EXPECT_NEAR(body.position().y, kHalfHeight, kRestTolerance) << "the child's collider carries the body";
    EXPECT_EQ(bodyRec.of("ground").begin, 1);
    EXPECT_EQ(bodyRec.ownCollider, feet.collider());
    EXPECT_EQ(feetRec.of("ground").begin, 1);
    // Siblings under one body do not hear each other's pairs. The body hears the ground through
    // the feet and the coin through the hands.
    EXPECT_EQ(handsRec.of("ground").begin, 0) << "only the collider's own object and the body hear it";
    EXPECT_EQ(bodyRec.of("coin").enter, 1);
    EXPECT_EQ(handsRec.of("coin").enter, 1);
    EXPECT_EQ(feetRec.of("coin").enter, 0);
}

TEST_F(Physics, BodyReportsAPickupOnceAStepHoweverManyOfItsTriggersOverlapIt) {
    SceneObject& coin = box("coin", Vec3(0, 1, 0), Vec3(0.4f), true);
    Log& coinRec = record(coin);
    SceneObject& r = scene.create("runner");
    r.setPosition(Vec3(0, 1, 0));
    r.addBody().useGravity = false;
    // The box reaches from z = -0.5 to 1.5 and the sphere from -1.5 to 0.5, so a coin at z = 0 is
    // inside both.
    r.addBox(Vec3(0, 0, 0.5f), Vec3(1, 2, 2), true);
    r.addSphere(Vec3(0, 0, -0.5f), 1.0f, true);
    Log& rec = record(r);

    run(30);
    EXPECT_EQ(rec.of("coin").enter, 1);
    // The first step raises the enter, and each later one a single stay. Counted per collider, the
    // stays would be about twice as many.
    EXPECT_EQ(rec.of("coin").inside, rec.steps - 1) << "one stay per step, not one per collider";
    EXPECT_EQ(coinRec.of("runner").enter, 1);
    EXPECT_EQ(coinRec.of("runner").inside, coinRec.steps - 1);

    // The coin now spans z = 1.1 to 1.5, beyond the sphere's reach of 0.5. One collider pair ends
    // while the body still overlaps the coin, which must not count as an exit.
    coin.setPosition(Vec3(0, 1, 1.3f)); // inside the box only
    run(10);
    EXPECT_EQ(rec.of("coin").enter, 1) << "still overlapping the body: no exit, no second enter";
    EXPECT_EQ(rec.of("coin").exit, 0);
    EXPECT_EQ(rec.of("coin").inside, rec.steps - 1);

    coin.setPosition(Vec3(0, 1, 5));
    run(10);
    EXPECT_EQ(rec.of("coin").exit, 1);
    EXPECT_EQ(coinRec.of("runner").exit, 1);
}

// The same pairs met in another order (two boxes that change places against a body) are the same
// pairs: their contacts stay, neither ending nor beginning again.
TEST_F(Physics, BoxesThatChangePlacesAgainstABodyStayInContact) {
    SceneObject& r = scene.create("runner");
    r.setPosition(Vec3(0, 1, 0));
    core::PhysicsBody& body = r.addBody();
    // Kinematic, so the solid boxes sunk into it do not push it out and end the contacts by
    // themselves.
    body.kinematic = true;
    body.useGravity = false;
    r.addBox(Vec3(0.0f), Vec3(2, 2, 4));
    Log& rec = record(r);
    SceneObject& front = box("front", Vec3(0, 1, 1), Vec3(0.4f));
    SceneObject& back = box("back", Vec3(0, 1, -1), Vec3(0.4f));

    run(5);
    for (int swap = 0; swap < 4; ++swap) {
        // A copy, needed because the next line overwrites the front box's position.
        const Vec3 was = front.position();
        front.setPosition(back.position());
        back.setPosition(was);
        run(2);
    }
    for (const char* other : {"front", "back"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(rec.of(other).begin, 1);
        EXPECT_EQ(rec.of(other).end, 0);
        // A stay for each step after the first, so no step went without one even right after a
        // swap.
        EXPECT_EQ(rec.of(other).stay, rec.steps - 1);
    }
}

TEST_F(Physics, BodyThatLooksForTagsMeetsOnlyTheTrackCollidersSoTaggedButEveryOtherBody) {
    // Static, so the tags outlast the bodies that are given them: the scene is a fixture member
    // and is destroyed only after the test function has returned.
    static constexpr std::string_view kSought[] = {"coin", "key"};
    SceneObject& zone = scene.create("zone");
    zone.setPosition(Vec3(0, 1, 0));
    core::PhysicsBody& zoneBody = zone.addBody();
    zoneBody.kinematic = true;
    zoneBody.looksFor = kSought;
    zone.addBox(Vec3(0.0f), Vec3(6, 4, 20), true);
    Log& zoneRec = record(zone);
    // Along the track: two it looks for, a solid barrier and a trigger it does not.
    for (const auto& [name, tag, trigger] :
         {std::tuple{"coin", "coin", true}, std::tuple{"key", "key", true}, std::tuple{"barrier", "die", false},
          std::tuple{"sign", "Untagged", true}}) {
        // The four share one place inside the zone, so position cannot explain which of them are
        // met.
        SceneObject& o = box(name, Vec3(0, 1, 0), Vec3(1.0f), trigger);
        o.setTag(tag);
    }
    Log& barrierRec = record(*scene.find("barrier"));
    // Another body, untagged, inside the zone, and as choosy: the two still meet.
    SceneObject& rider = scene.create("rider");
    rider.setPosition(Vec3(0, 1, 2));
    core::PhysicsBody& riderBody = rider.addBody();
    riderBody.kinematic = true;
    riderBody.looksFor = kSought;
    rider.addSphere(Vec3(0.0f), 0.3f, true);
    Log& riderRec = record(rider);

    run(10);
    for (const char* met : {"coin", "key", "rider"})
        EXPECT_EQ(zoneRec.of(met).enter, 1) << met;
    // Enter and begin are added so that the barrier counts as unmet whichever kind of callback the
    // pair might have raised.
    EXPECT_EQ(zoneRec.of("barrier").enter + zoneRec.of("barrier").begin, 0);
    EXPECT_EQ(zoneRec.of("sign").enter, 0);
    EXPECT_EQ(barrierRec.of("zone").enter + barrierRec.of("zone").begin, 0) << "neither side hears the pair";
    EXPECT_EQ(riderRec.of("zone").enter, 1);

    // The zone is 20 long, so it now covers z = 90 to 110 and has left everything it met.
    zone.setPosition(Vec3(0, 1, 100));
    run(5);
    for (const char* met : {"coin", "key", "rider"})
        EXPECT_EQ(zoneRec.of(met).exit, 1) << met;
}

// Hear one kind of trigger callback only.
struct StaysOnly : core::Behaviour {
    int stays = 0;
    void OnTriggerStay(Collider&) override { ++stays; }
};
struct ExitsOnly : core::Behaviour {
    int exits = 0;
    void OnTriggerExit(Collider&) override { ++exits; }
};

// A pair must be followed even when neither enter nor exit has a listener on one side. Here each
// behaviour overrides a single callback and still has to receive it.
TEST_F(Physics, BehavioursThatHearOnlyStaysOrOnlyExitsHearThem) {
    SceneObject& coin = box("coin", Vec3(0, 1, 0), Vec3(0.4f), true);
    ExitsOnly& coinExits = coin.add<ExitsOnly>();
    // Two bodies either side of the coin, each overlapping it but not the other.
    SceneObject& first = scene.create("first");
    // The spheres span x = -0.65 to -0.05 and 0.05 to 0.65, 0.1 apart, while the coin reaches 0.2
    // to either side and so overlaps both.
    first.setPosition(Vec3(-0.35f, 1, 0));
    first.addBody().kinematic = true;
    first.addSphere(Vec3(0.0f), 0.3f, true);
    StaysOnly& stays = first.add<StaysOnly>();
    SceneObject& second = scene.create("second");
    second.setPosition(Vec3(0.35f, 1, 0));
    second.addBody().kinematic = true;
    second.addSphere(Vec3(0.0f), 0.3f, true);
    ExitsOnly& exits = second.add<ExitsOnly>();
    // An object without a collider that only counts steps, so that no Recorder listens on the
    // objects under test.
    Log& steps = record(scene.create("clock"));

    run(10);
    EXPECT_EQ(stays.stays, steps.steps - 1) << "every step after the first";
    coin.setPosition(Vec3(0, 1, 5));
    run(5);
    EXPECT_EQ(exits.exits, 1);
    EXPECT_EQ(coinExits.exits, 2) << "one from each body";
}

struct ShapeCase {
    const char* name;
    core::ColliderShape shape;
    float halfWidth; // extent along x of the shape as it is added below
};

// The sizes are repeated as half widths in kShapes and, for a shape lying on its side, in the
// trigger test. Change them together.
void addShape(SceneObject& o, core::ColliderShape shape, bool trigger) {
    switch (shape) {
    case core::ColliderShape::Box: o.addBox(Vec3(0.0f), Vec3(1.0f, 1.8f, 1.0f), trigger); break;
    case core::ColliderShape::Sphere: o.addSphere(Vec3(0.0f), 0.5f, trigger); break;
    case core::ColliderShape::Capsule: o.addCapsule(Vec3(0.0f), 0.3f, 1.6f, trigger); break;
    }
}

const ShapeCase kShapes[] = {{"box", core::ColliderShape::Box, 0.5f},
                             {"sphere", core::ColliderShape::Sphere, 0.5f},
                             {"capsule", core::ColliderShape::Capsule, 0.3f}};

class PhysicsTriggerShapes : public Physics,
                             public ::testing::WithParamInterface<std::tuple<ShapeCase, ShapeCase, bool>> {};

// Covers each body shape against each trigger shape, both just overlapping and just apart, so a
// test that is off by more than 0.05 for some pair fails one way or the other.
TEST_P(PhysicsTriggerShapes, TriggerSpawnedAlreadyOverlappingReportsEnterAtTheNextStep) {
    const auto& [bodyShape, triggerShape, overlapping] = GetParam();
    SceneObject& r = scene.create("runner");
    r.setPosition(Vec3(0, 1, 0));
    r.addBody().useGravity = false;
    addShape(r, bodyShape.shape, false);
    Log& rec = record(r);
    run(5);

    // The trigger lies on its side (turned about z), just overlapping or just apart.
    const float gap = overlapping ? -0.05f : 0.05f;
    SceneObject& trigger = scene.create("trigger");
    trigger.setLocalEulerAngles(Vec3(0, 0, 90));
    // Turned by 90 degrees, the trigger's height lies along x, so half of that counts: 1.8 / 2 for
    // the box, 1.6 / 2 for the capsule. A sphere is the same from any side.
    const float triggerHalfWidth = triggerShape.shape == core::ColliderShape::Box       ? 0.9f
                                   : triggerShape.shape == core::ColliderShape::Capsule ? 0.8f
                                                                                        : 0.5f;
    // For a capsule body and an overlapping box trigger this is 0.3 + 0.9 - 0.05 = 1.15 from the
    // body's centre. Both centres are at y = 1, so the shapes meet along x and the gap is exact.
    trigger.setPosition(Vec3(bodyShape.halfWidth + triggerHalfWidth + gap, 1, 0));
    addShape(trigger, triggerShape.shape, true);
    Log& triggerRec = record(trigger);
    const int before = rec.steps;
    // Runs until a physics step has happened, since a frame may hold none. The enter is then
    // expected at once, not a step later.
    while (rec.steps == before)
        run(1);

    EXPECT_EQ(rec.of("trigger").enter, overlapping ? 1 : 0);
    EXPECT_EQ(triggerRec.of("runner").enter, overlapping ? 1 : 0);
    run(5);
    EXPECT_EQ(rec.of("trigger").enter, overlapping ? 1 : 0);
    EXPECT_EQ(rec.of("trigger").exit, 0);
    EXPECT_NEAR(r.position().x, 0.0f, 1e-6f) << "triggers do not push";
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsTriggerShapes,
                         ::testing::Combine(::testing::ValuesIn(kShapes), ::testing::ValuesIn(kShapes),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name +
                                    (std::get<2>(info.param) ? "_overlapping" : "_apart");
                         });

// --- callbacks that change the world --------------------------------------------------------------

// Destroys whatever it touches or enters, as the runner does with a coin.
struct Taker : core::Behaviour {
    // The object is not gone when this returns: destruction waits for the end of the frame. Until
    // then more steps can run, and they must leave the doomed object out.
    void OnContactBegin(const Contact& c) override { scene().destroy(c.other); }
    void OnTriggerEnter(Collider& other) override { scene().destroy(other.object()); }
};

class PhysicsDestroyInCallback : public Physics, public ::testing::WithParamInterface<bool> {};

TEST_P(PhysicsDestroyInCallback, ObjectDestroyedInACallbackRaisesNothingAfter) {
    const bool trigger = GetParam();
    SceneObject& thing = box("thing", Vec3(0, 0.5f, 0), Vec3(2, 1, 2), trigger);
    Log& thingRec = record(thing);
    // The capsule starts 0.001 deep in the thing's top at y = 1, so they meet in the first step
    // without any fall.
    SceneObject& r = runner(Vec3(0, 1.0f + kHalfHeight - 0.001f, 0));
    r.body()->useGravity = false;
    r.add<Taker>();
    Log& rec = record(r); // runs after the taker in every delivery

    // The extra 0.001 keeps rounding from costing the third step.
    scene.tick(3 * core::Time::kFixedStep + 0.001f); // several steps before the frame's deferred destroy
    EXPECT_EQ(rec.of("thing").begin + rec.of("thing").enter, 0) << "the taker's destroy comes first";
    const Counts& seen = thingRec.of("runner");
    // At most one, because the thing's side may be told before or after the taker's call. What
    // must not follow is anything from the later steps.
    EXPECT_LE(seen.begin + seen.enter, 1);
    EXPECT_EQ(seen.stay + seen.end + seen.inside + seen.exit, 0);
    EXPECT_FALSE(scene.find("thing"));
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsDestroyInCallback, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "trigger" : "contact"); });

// Deactivates the object it enters and leaves an effect with a collider of its own far away (taking
// the freed place in the world); switches gravity off on its first contact.
struct Rearranger : core::Behaviour {
    // Gravity changes in the middle of a step's reports, so the physics must tolerate a different
    // value by the next step.
    void OnContactBegin(const Contact&) override { PhysicsWorld::gravity = Vec3(0.0f); }
    void OnTriggerEnter(Collider& other) override {
        // Frees the coin's collider and then makes a new one before the remaining callbacks of
        // this step are delivered.
        other.object().setActive(false);
        SceneObject& effect = scene().create("effect");
        effect.setPosition(Vec3(0, 0, 50));
        effect.addSphere(Vec3(0.0f), 0.2f, true);
    }
};

TEST_F(Physics, CallbacksMayDeactivateWhatTheyTouchMakeNewCollidersAndChangeGravity) {
    ground();
    for (int i = 0; i < 3; ++i)
        box("coin", Vec3(0, 0.5f + 0.4f * static_cast<float>(i), 0), Vec3(0.3f), true);
    // The capsule starts from y = 0.5 up and overlaps the three coins at once, so callbacks for
    // the others are still waiting when the first coin is switched off.
    SceneObject& r = runner(Vec3(0, kHalfHeight + 0.5f, 0));
    r.add<Rearranger>();
    Log& rec = record(r);
    run(60);
    EXPECT_EQ(rec.of("coin").enter, 0) << "deactivated in the same delivery, before the recorder";
    EXPECT_EQ(rec.of("effect").enter, 0) << "a callback queued for the coin never reaches what replaced it";
    // The coins still exist but are inactive, and find passes over inactive objects.
    EXPECT_EQ(scene.find("coin"), nullptr);
    EXPECT_EQ(PhysicsWorld::gravity, Vec3(0.0f));
    EXPECT_EQ(rec.of("ground").begin, 1);
}

// --- sweeping -------------------------------------------------------------------------------------

struct Sweep {
    const char* name;
    bool byVelocity;
    float radius; // a sphere this small against a 0.4 m box, or the runner's capsule
    bool capsule;
};

class PhysicsSweep : public Physics, public ::testing::WithParamInterface<Sweep> {};

// At 30 units/s a frame of a third of a second moves 10 units, far more than the wall's 0.4 or the
// coin's 0.3. Testing only the end position would miss both.
TEST_P(PhysicsSweep, ThirtyUnitsPerSecondThroughThirdOfASecondFramesNeverPassesAThinBoxNorMissesAPickup) {
    constexpr float kSpeed = 30.0f;
    constexpr float kLongFrame = 1.0f / 3.0f;
    constexpr float kWallFront = 5.0f;
    box("wall", Vec3(0, 1, kWallFront + 0.2f), Vec3(4, 4, 0.4f));
    box("coin", Vec3(0, 1, 2.5f), Vec3(0.3f), true); // passed in the middle of one long move
    SceneObject& r = scene.create("runner");
    r.setPosition(Vec3(0, 1, 0));
    r.addBody().useGravity = false;
    if (GetParam().capsule)
        r.addCapsule(Vec3(0.0f), GetParam().radius, kHeight);
    else
        r.addSphere(Vec3(0.0f), GetParam().radius);
    const Mover& mover = r.add<Mover>(kSpeed, GetParam().byVelocity);
    Log& rec = record(r);

    float farthest = 0.0f;
    for (int i = 0; i < 6; ++i) {
        run(1, kLongFrame); // every such frame runs its physics steps before the mover's next 10 m
        // Uses settled, since after a move by transform the current position is 10 units on and
        // not yet swept.
        farthest = std::max(farthest, mover.settled.z);
    }
    // For the capsule the limit is 5 - 0.46 = 4.54, and the next check allows it to stop at most
    // 0.012 short of that.
    EXPECT_LE(farthest, kWallFront - GetParam().radius + 1e-3f);
    EXPECT_GE(farthest, kWallFront - GetParam().radius - kRestTolerance) << "it did reach the wall";
    EXPECT_EQ(rec.of("wall").begin, 1);
    EXPECT_EQ(rec.of("coin").enter, 1);
    // Entered and left although the whole crossing may fall within one step. Later pushes start
    // from the wall, so the coin is not met again.
    EXPECT_EQ(rec.of("coin").exit, 1);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsSweep,
                         ::testing::Values(Sweep{"capsuleByVelocity", true, kRadius, true},
                                           Sweep{"capsuleByTransform", false, kRadius, true},
                                           Sweep{"smallSphereByVelocity", true, 0.05f, false},
                                           Sweep{"smallSphereByTransform", false, 0.05f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics, TrainMovedByItsTransformFromFarAheadPushesTheRunnerBack) {
    ground();
    SceneObject& train = box("train", Vec3(0, 1.5f, 200), Vec3(2, 3, 20)); // front at z = 190
    SceneObject& r = runner(Vec3(0, kHalfHeight, 0));
    Log& rec = record(r);
    run(10);
    // Moves the centre from z = 200 to 0, so the front ends at -10. The runner is pushed off its
    // starting place but stays on the slab, which reaches to z = -30.
    for (int i = 0; i < 400; ++i) { // 200 m at 30 units/s towards the runner, still on the ground
        train.translateWorld(Vec3(0, 0, -0.5f));
        run(1);
    }
    const float front = train.position().z - 10.0f;
    EXPECT_LT(front, 0.0f) << "the train has come all the way";
    EXPECT_EQ(rec.of("train").begin, 1);
    // The 0.5 is one frame's travel of the train, which physics may not have resolved yet.
    EXPECT_LE(r.position().z, front - kRadius + 0.5f + kRestTolerance) << "ahead of the train, not inside it";
    EXPECT_NEAR(rec.normal.z, -1.0f, 1e-3f);
}

// --- steady running -------------------------------------------------------------------------------

struct Tally : core::Behaviour {
    int contacts = 0;
    int pickups = 0;
    void OnContactStay(const Contact&) override { ++contacts; }
    void OnTriggerEnter(Collider&) override { ++pickups; }
};

TEST_F(Physics, SteadyRunningOverTrackAndPickupsAllocatesNothing) {
    for (int i = 0; i < 40; ++i) {
        const float z = 10.0f * static_cast<float>(i);
        // Slabs 10 long set end to end form an unbroken track from z = 0 to 400. The runner covers
        // 192, so it does not run off the end.
        box("slab", Vec3(0, -0.5f, z + 5), Vec3(8, 1, 10));
        // Spans x = 1.5 to 3.5, near enough to pass by but out of reach of a capsule of radius
        // 0.46 at x = 0.
        box("barrier", Vec3(2.5f, 0.5f, z + 3), Vec3(2, 1, 0.4f));
        box("coin", Vec3(0, 0.8f, z + 7), Vec3(0.4f), true);
    }
    SceneObject& r = runner(Vec3(0, kHalfHeight, 0));
    r.add<Mover>(16.0f, false);
    Tally& tally = r.add<Tally>();
    // Lets containers grow to their working size over the first 32 units, so that only steady
    // running is measured.
    run(120);
    const std::size_t heap = testsupport::heapAllocations();
    // The pool's own heap use is counted separately, so both counters have to stand still.
    const std::size_t pool = core::Pool::heapAllocations();
    run(600);
    EXPECT_EQ(testsupport::heapAllocations() - heap, 0u);
    EXPECT_EQ(core::Pool::heapAllocations() - pool, 0u);
    EXPECT_GE(tally.pickups, 18) << "a coin every 10 m over 192 m";
    EXPECT_GT(tally.contacts, 400);
}

// What the scene holds switched off is already room in the world: the runner's sneakers switched
// on under its body mid-run, and a whole switched-off set of pieces laid at once (more colliders
// at once than ever before), allocate nothing.
TEST_F(Physics, CollidersSwitchedOnMidRunForTheFirstTimeAllocateNothing) {
    ground();
    SceneObject& r = runner(Vec3(0, kHalfHeight, 0));
    // Created inactive, as is the set below. The test claims that room for such colliders is made
    // now, not when they are switched on.
    SceneObject& sneakers = scene.create("sneakers", &r, Vec3(0.0f), false);
    sneakers.addSphere(Vec3(0.0f), 0.3f, true);
    SceneObject& set = scene.create("set", nullptr, Vec3(0.0f), false);
    for (int i = 0; i < 64; ++i)
        scene.create("piece", &set).addBox(Vec3(0, 0.5f, 5.0f + static_cast<float>(i)), Vec3(1), true);
    run(10);
    const std::size_t heap = testsupport::heapAllocations();
    sneakers.setActive(true); // one more collider on the body than it ever had
    set.setActive(true);
    run(3);
    EXPECT_EQ(testsupport::heapAllocations() - heap, 0u);
    // The ground, the runner, the sneakers and 64 pieces.
    EXPECT_EQ(scene.physics().colliderCount(), 67u);
}

TEST_F(Physics, AsManyTouchesAsThereAreCollidersAllocateNothingEvenAtANewHighSweptInManySubSteps) {
    // Long boxes far off the path, then all at once across it: the fast body overlaps every one of
    // them at each of its sub-steps in the same step.
    constexpr int kBoxes = 40;
    std::vector<SceneObject*> boxes;
    for (int i = 0; i < kBoxes; ++i)
        boxes.push_back(&box("post", Vec3(0, 1, 500), Vec3(4, 4, 40), true));
    SceneObject& fast = scene.create("fast");
    fast.setPosition(Vec3(0, 1, 0));
    fast.addBody().kinematic = true;
    fast.addSphere(Vec3(0.0f), 0.1f, true); // sub-steps of 0.1 m
    Tally& tally = fast.add<Tally>();
    // With sub-steps of 0.1, a 4 unit move swept in one step takes about 40 of them, each touching
    // 40 boxes: some 1600 touches for 40 pairs. Storage must grow with the pairs, not with the
    // touches.
    fast.add<Mover>(240.0f, false); // 4 m a frame
    run(10);
    // After 40 units the body is still far from the boxes, whose near faces are at z = 480, so no
    // earlier overlap has made room in advance.
    ASSERT_EQ(tally.pickups, 0);
    const std::size_t heap = testsupport::heapAllocations();
    // A box 40 long centred 20 ahead starts right at the body's centre, and the 12 units of the
    // next three frames stay inside it.
    for (SceneObject* b : boxes)
        b->setPosition(fast.position() + Vec3(0, 0, 20));
    run(3);
    EXPECT_EQ(testsupport::heapAllocations() - heap, 0u);
    // One enter for each box, however many sub-steps touched it.
    EXPECT_EQ(tally.pickups, kBoxes);
}

} // namespace
