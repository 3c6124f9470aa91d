// The runner's contact rules in one table: for each tag it reads, at each height, flying or not,
// on a board or not, what touching it does. Real physics: the runner runs into a face of that tag.

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "RunnerFixture.hpp"
#include "game/Vocabulary.hpp"

namespace runtest {
namespace {

// Low contacts are below the height where a contact ends the post-flight guard (5); high ones are
// above the track (7 and up), where only the landing state is refreshed. The runner hovers there,
// clear of the ground, so only the face it runs into touches it.
enum class Height { Low, High };
constexpr float kLowY = 2.0f;
constexpr float kHighY = 8.0f;
enum class Flight { None, Short, Jetpack };

// Off the lane, so a snap onto it shows.
constexpr float kOffLaneX = 0.3f;
// The face stands this far ahead of the runner's centre, and is wide and tall enough that the
// runner meets its front.
constexpr float kFaceAhead = 1.2f;
constexpr core::Vec3 kFaceSize{3.0f, 2.0f, 0.4f};
// The marker starts 5 behind the runner; moved to it, it stays within a step of it while the face
// holds the runner back.
constexpr float kMarkerOnRunner = 1.0f;

// What the contact did, read two frames after it began.
struct Effect {
    bool crashed = false;    // the run is over: "die" shown, no forward motion
    bool absorbed = false;   // the board took the hit: lifted, no crash
    int stumbles = 0;        // counted with the officer
    bool bounced = false;    // the side-hit pose ("touchship")
    bool landed = false;     // "jump" cleared
    bool flightEnds = false; // the flight's flag cleared
    bool gravityOff = false; // the body's gravity switched off while touching
    bool markerOnRunner = false;
    bool snapped = false; // put onto the nearest lane
};

struct Row {
    std::string_view tag;
    Height height;
    Flight flight;
    bool board;
    Effect expect;
};

std::string describe(const Row& r) {
    static constexpr const char* kFlights[] = {"running", "short flight", "jetpack"};
    return "\"" + std::string(r.tag) + "\" " + (r.height == Height::Low ? "low" : "high") + ", " +
           kFlights[static_cast<int>(r.flight)] + (r.board ? ", on a board" : "");
}

// Tells when the face has been touched.
struct ContactProbe : core::Behaviour {
    bool began = false;
    void OnContactBegin(const core::Contact&) override { began = true; }
};

class ContactRules : public RunnerScene {
protected:
    // The runner at speed, hovering at the row's height off the lane, about to meet a face.
    Effect touch(const Row& row) {
        build({});
        startRun(0.0f);
        emty::die = 0;
        const float y = row.height == Height::Low ? kLowY : kHighY;
        scene().physics().teleport(runner().object(), {kOffLaneX, y, position().z});
        runner().rb->velocity = core::Vec3(0.0f);
        runner().alowjupm = false;
        runner().setAnim(anim::jump, true);
        Manageritem::baycoin = row.flight == Flight::Short;
        Manageritem::baylongcoin = row.flight == Flight::Jetpack;
        if (row.board) {
            Manageritem::van = true;
            runner().SetVan(true);
        }
        face_ = &box(row.tag, {0.0f, y, position().z + kFaceAhead}, kFaceSize);
        auto& probe = face_->add<ContactProbe>();
        EXPECT_TRUE(until([&] { return probe.began; }, 30)) << "the runner never met the face";
        frames(2);

        Effect seen;
        seen.crashed = !Playermuving::isplay && runner().anim(anim::die);
        seen.absorbed = !runner().alowcallvan; // the board is taking a hit
        seen.stumbles = emty::die;
        seen.bounced = runner().anim(anim::touchship);
        seen.landed = !runner().anim(anim::jump);
        seen.flightEnds = (row.flight == Flight::Short && !Manageritem::baycoin) ||
                          (row.flight == Flight::Jetpack && !Manageritem::baylongcoin);
        seen.gravityOff = !runner().rb->useGravity;
        const core::SceneObject* marker = runner().checkdie.get();
        seen.markerOnRunner = marker && glm::distance(marker->position(), position()) < kMarkerOnRunner;
        seen.snapped = position().x == 0.0f;
        return seen;
    }

    // Takes the face away (a plain move, so the physics sees the runner leave it).
    void leaveTheFace() {
        face_->setPosition(face_->position() + core::Vec3(0.0f, 100.0f, 0.0f));
        frames(2);
    }

private:
    core::SceneObject* face_ = nullptr;
};

void expectEffect(const Row& row, const Effect& seen) {
    const Effect& want = row.expect;
    SCOPED_TRACE(describe(row));
    EXPECT_EQ(seen.crashed, want.crashed) << "crashed";
    EXPECT_EQ(seen.absorbed, want.absorbed) << "absorbed by the board";
    EXPECT_EQ(seen.stumbles, want.stumbles) << "stumbles counted";
    EXPECT_EQ(seen.bounced, want.bounced) << "side-hit pose";
    EXPECT_EQ(seen.landed, want.landed) << "landed";
    EXPECT_EQ(seen.flightEnds, want.flightEnds) << "the flight's flag cleared";
    EXPECT_EQ(seen.gravityOff, want.gravityOff) << "gravity off while touching";
    EXPECT_EQ(seen.markerOnRunner, want.markerOnRunner) << "marker moved to the runner";
    EXPECT_EQ(seen.snapped, want.snapped) << "snapped onto the lane";
}

using H = Height;
using F = Flight;

const Row kRows[] = {
    // Landing surfaces. A high "wall" still lands the runner (landing comes before the height rule),
    // and so does a high "headship" while it is touched (that rule knows no height).
    {tags::wall, H::Low, F::None, false, {.landed = true}},
    {tags::wall, H::High, F::None, false, {.landed = true}},
    {tags::mai, H::Low, F::Short, false, {.landed = true, .flightEnds = true}},
    {tags::mai, H::High, F::Short, false, {}},
    {tags::headship, H::Low, F::Jetpack, false, {.landed = true, .flightEnds = true, .snapped = true}},
    {tags::headship, H::High, F::Jetpack, false, {.landed = true}},
    // Front faces: a crash (whose pose ends the jump) that also counts a stumble; a board takes it;
    // a flight or the height passes it by.
    {tags::die, H::Low, F::None, false, {.crashed = true, .stumbles = 1, .landed = true}},
    {tags::die, H::Low, F::None, true, {.absorbed = true}},
    {tags::die, H::Low, F::Short, false, {}},
    {tags::die, H::Low, F::Jetpack, false, {}},
    {tags::die, H::High, F::None, false, {}},
    // Side faces: bounce back, snap onto the lane and stumble.
    {tags::ship, H::Low, F::None, false, {.stumbles = 1, .bounced = true, .snapped = true}},
    {tags::shipnotdie, H::Low, F::None, false, {.stumbles = 1, .bounced = true, .snapped = true}},
    {tags::thanhchan, H::Low, F::None, false, {.stumbles = 1, .bounced = true, .snapped = true}},
    {tags::cau, H::Low, F::None, false, {.stumbles = 1, .bounced = true, .snapped = true}},
    // On a board the board takes the side hit instead of a stumble and the runner is not snapped.
    {tags::ship, H::Low, F::None, true, {.absorbed = true, .bounced = true}},
    // A side hit during a short flight is no stumble; during the jetpack it ends the jetpack first,
    // so it is counted.
    {tags::thanhchan, H::Low, F::Short, false, {.bounced = true, .snapped = true}},
    {tags::cau, H::Low, F::Jetpack, false, {.stumbles = 1, .bounced = true, .flightEnds = true, .snapped = true}},
    {tags::ship, H::High, F::None, false, {}},
    // A ramp switches gravity off while touched; a crosswise train carries the marker along.
    {tags::upcamera, H::Low, F::None, false, {.gravityOff = true, .markerOnRunner = true}},
    {tags::upcamera, H::High, F::None, false, {}},
    {tags::taungang, H::Low, F::None, false, {.markerOnRunner = true}},
    {tags::taungang, H::High, F::None, false, {.markerOnRunner = true}},
    // Faces without a tag of the rules do nothing.
    {tags::taucat, H::Low, F::None, false, {}},
    {"", H::Low, F::None, false, {}},
};

TEST_F(ContactRules, EachTagAtEachHeightFlyingOrNotOnABoardOrNot) {
    for (const Row& row : kRows) {
        expectEffect(row, touch(row));
        leaveTheFace();
        EXPECT_TRUE(runner().rb->useGravity) << describe(row) << ": gravity is given back on leaving";
    }
}

// A side hit in the middle of a lane change sends the runner back the way it came: its sideways
// speed turns round at the contact and it slides back onto the lane it left, for every side tag
// and either way.
TEST_F(ContactRules, ASideHitDuringALaneChangeSendsTheRunnerBackToTheLaneItLeft) {
    // A barrier side filling the neighbouring lane; its near face stands 1.1 from the middle.
    constexpr float kBlockX = 2.5f;
    constexpr core::Vec3 kBlockSize{2.2f, 4.0f, 400.0f};
    constexpr float kBlockY = 1.8f, kBlockZ = 100.0f;
    for (const std::string_view tag : {tags::ship, tags::shipnotdie, tags::thanhchan, tags::cau}) {
        for (const float toward : {+1.0f, -1.0f}) {
            SCOPED_TRACE(std::string(tag) + (toward > 0.0f ? " on a change toward +x" : " on a change toward -x"));
            build({});
            startRun(0.0f);
            emty::die = 0; // the officer far behind: the stumble is no catch
            box(tag, {toward * kBlockX, kBlockY, kBlockZ}, kBlockSize);
            if (toward > 0.0f)
                swipeRight();
            else
                swipeLeft();
            ASSERT_TRUE(until([&] { return runner().anim(anim::touchship); }, 60)) << "the runner never met the side";
            const float hitX = position().x;
            EXPECT_GT(hitX * toward, 0.0f) << "the change was under way";
            EXPECT_LT(velocity().x * toward, -Playermuving::kSettledLateralSpeed) << "sideways speed turned round";
            // Back along the way it came, sliding (not put back at once), never on toward the side.
            bool slid = false, headedOn = false;
            const bool back = until(
                [&] {
                    const float along = position().x * toward;
                    headedOn = headedOn || velocity().x * toward > 0.0f || along > hitX * toward;
                    slid = slid || (along > 0.0f && along < hitX * toward);
                    return velocity().x == 0.0f && position().x == 0.0f;
                },
                60);
            EXPECT_TRUE(back) << "on the lane it left, at rest";
            EXPECT_TRUE(slid) << "slid back";
            EXPECT_FALSE(headedOn) << "moved on toward the side";
        }
    }
}

TEST_F(ContactRules, ATrainCrossingTheLanesCarriesTheMarkerWithoutAStumbleOrACrash) {
    startRun(0.0f);
    emty::die = 0;
    // A car moving across the lanes from the right, through the runner's lane, stopping short of
    // the left side wall (a side face the runner would stumble against).
    constexpr float kCrossingSpeed = 6.0f; // units per second of game time, toward -x
    constexpr float kCrossingEnd = -1.0f;
    core::SceneObject& train = box(tags::taungang, {4.5f, 1.6f, position().z}, {2.3f, 3.2f, 2.0f});
    struct Touching : core::Behaviour {
        int frames = 0;
        void OnContactStay(const core::Contact&) override { ++frames; }
    };
    auto& touching = train.add<Touching>();
    int markerBehind = 0;
    for (int i = 0; i < 120; ++i) {
        const core::Vec3 p = train.position();
        const float dt = scene().time().deltaTime > 0.0f ? scene().time().deltaTime : kFrame;
        train.setPosition({std::max(kCrossingEnd, p.x - kCrossingSpeed * dt), p.y, position().z});
        const int before = touching.frames;
        frames(1);
        if (touching.frames > before && glm::distance(runner().checkdie->position(), position()) > kMarkerOnRunner)
            ++markerBehind;
    }
    EXPECT_GT(touching.frames, 0) << "the train met the runner";
    EXPECT_EQ(markerBehind, 0) << "while touching, the marker is where the runner is";
    EXPECT_TRUE(Playermuving::isplay);
    EXPECT_EQ(emty::die, 0);
    EXPECT_FALSE(runner().anim(anim::touchship));
}

} // namespace
} // namespace runtest
