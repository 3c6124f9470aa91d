// Laying the track: the start-up layout of the first stretches and obstacle sets, the section ring
// one trigger step at a time, the obstacle pools and the chooser's rules. The real track content
// in a real scene.

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/scene/StateDump.hpp"
#include "game/Vocabulary.hpp"
#include "run/Manageritem.hpp"
#include "track/TrackScene.hpp"

namespace {

using core::SceneObject;
using tracktest::TrackScene;

// A set is moved by the straight-line distance from its first piece, which stands beside the axis
// (in its lane, at its height): it lands up to a few hundredths further than the distance ahead.
constexpr float kBesideTheAxis = 0.1f;

// Pieces per set, as the layouts give them.
constexpr std::array<int, Makesupway::kSets> kPiecesPerSet = {15, 12, 16, 17, 11, 21, 6, 4, 7, 11, 16, 14, 15, 14, 9};

std::vector<int> activeSets(const TrackScene& world) {
    std::vector<int> sets;
    for (int set = 1; set <= Makesupway::kSets; ++set)
        if (world.activePieces(set) > 0) sets.push_back(set);
    return sets;
}

std::vector<float> zs(const std::vector<core::ObjectRef>& pieces) {
    std::vector<float> out;
    for (SceneObject* o : TrackScene::live(pieces))
        out.push_back(o->position().z);
    return out;
}

// The start-up layout: Map1 at 0, Map2 at 90, the two-piece sections from 170 on, every pool built
// and switched off except the two start-up sets, 30 and 120 ahead, which are never the same.
TEST(StartUp, LaysFiveStretchesAndTwoDifferentSets30And120Ahead) {
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        TrackScene world({.seed = seed});
        world.layOut();
        Makesupway& t = world.track();
        EXPECT_FLOAT_EQ(t.Map1->position().z, 0.0f);
        EXPECT_FLOAT_EQ(t.Map2->position().z, 90.0f);
        EXPECT_EQ(zs(t.map2), (std::vector<float>{170.0f, 210.0f}));
        EXPECT_EQ(zs(t.map21), (std::vector<float>{250.0f, 290.0f}));
        EXPECT_EQ(zs(t.map22), (std::vector<float>{330.0f, 370.0f}));
        EXPECT_FLOAT_EQ(t.location.z, 410.0f);

        int pieces = 0;
        for (int set = 1; set <= Makesupway::kSets; ++set) {
            EXPECT_EQ(static_cast<int>(t.pool(set).size()), kPiecesPerSet[set - 1]) << "set " << set;
            pieces += kPiecesPerSet[set - 1];
        }
        EXPECT_EQ(static_cast<int>(t.allemty.size()), pieces);

        const std::vector<int> sets = activeSets(world);
        ASSERT_EQ(sets.size(), 2u);
        std::vector<float> refs = {world.reference(sets[0]).position().z, world.reference(sets[1]).position().z};
        std::sort(refs.begin(), refs.end());
        EXPECT_NEAR(refs[0], 30.0f, kBesideTheAxis);
        EXPECT_NEAR(refs[1], 120.0f, kBesideTheAxis);
        for (const int set : sets)
            EXPECT_EQ(world.activePieces(set), kPiecesPerSet[set - 1]);
        EXPECT_FALSE(Makesupway::isnewgame);
        EXPECT_FALSE(t.MapHowToPlay->activeSelf());
    }
}

// A first game shows the tutorial piece and exactly one start-up set, 95 ahead.
TEST(StartUp, AFirstGameHasTheTutorialPieceAndOneSet95Ahead) {
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        TrackScene world({.seed = seed, .firstGame = true});
        world.layOut();
        EXPECT_TRUE(Makesupway::isnewgame);
        EXPECT_TRUE(world.track().MapHowToPlay->activeInHierarchy());
        const std::vector<int> sets = activeSets(world);
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_NEAR(world.reference(sets[0]).position().z, 95.0f, kBesideTheAxis);
    }
}

// The ring, one step each time the runner reaches the trigger distance (equality included): the
// section of the step goes to the end of the track, which moves on by its length, and a set lands
// 16 beyond the new trigger distance, except in the window around the tunnel.
TEST(Ring, EachTriggerStepLaysTheNextSectionAndASet) {
    TrackScene world;
    world.layOut();
    Makesupway& t = world.track();
    struct Step {
        float trigger;
        std::vector<float> laid; // z of the section's piece(s) after the step
        float location;          // the end of the track after it
        bool set;                // an obstacle set is placed
    };
    // Map4 goes to 990, so the steps at 900 and 980 (runner between 870 and 1000) place no set.
    const Step steps[] = {
        {100, {410}, 500, true},          {180, {500}, 590, true},          {260, {590, 630}, 670, true},
        {340, {670, 710}, 750, true},     {420, {750, 790}, 830, true},     {500, {830}, 910, true},
        {580, {910}, 990, true},          {660, {990}, 1070, true},         {740, {1070}, 1160, true},
        {820, {1160}, 1250, true},        {900, {1250, 1290}, 1330, false}, {980, {1330, 1370}, 1410, false},
        {1060, {1410, 1450}, 1490, true},
    };
    const std::vector<core::ObjectRef>* sections[] = {nullptr, nullptr, &t.map2, &t.map21, &t.map22};
    const core::ObjectRef* singles[] = {&t.Map1, &t.Map2, nullptr, nullptr, nullptr, &t.Map6hamcho, &t.Map5, &t.Map4};
    int lastSet = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.trigger);
        const int ring = t.valueofmap;
        world.placeRunner(s.trigger - 0.01f);
        world.frames(1);
        EXPECT_FLOAT_EQ(Makesupway::checkshowx, s.trigger) << "laid before the runner reached it";
        const int drawBefore = t.lasrandum;
        world.placeRunner(s.trigger);
        world.frames(1);
        EXPECT_FLOAT_EQ(Makesupway::checkshowx, s.trigger + 80.0f);
        world.frames(40); // the pieces, one per frame, and the chooser's re-arming
        const std::vector<float> laid =
            ring < 5 && sections[ring] ? zs(*sections[ring]) : std::vector<float>{(*singles[ring])->position().z};
        EXPECT_EQ(laid, s.laid);
        EXPECT_FLOAT_EQ(t.location.z, s.location);
        EXPECT_EQ(t.valueofmap, (ring + 1) % 8);
        EXPECT_EQ(t.lasrandum != drawBefore, s.set);
        if (s.set) {
            EXPECT_NE(t.lastSetPlaced, lastSet) << "the same set twice in a row";
            EXPECT_NEAR(t.lastSetZ, s.trigger + 96.0f, kBesideTheAxis);
            lastSet = t.lastSetPlaced;
        }
    }
}

// A two-piece section whose first piece still lies within 80 behind the runner is not laid at its
// turn; the end of the track stays, so the next section goes where it would have gone.
TEST(Ring, ASectionStillInUseIsSkippedAndTheTrackStaysContinuous) {
    TrackScene world;
    world.layOut();
    Makesupway& t = world.track();
    for (const float trigger : {100.0f, 180.0f}) {
        world.placeRunner(trigger);
        world.frames(2);
    }
    ASSERT_EQ(t.valueofmap, 2);
    ASSERT_FLOAT_EQ(t.location.z, 590.0f);
    // map2's first piece at 181 is 79 behind a runner at 260.
    t.map2.front()->setPosition(core::Vec3(0.0f, 0.0f, 181.0f));
    world.placeRunner(260.0f);
    world.frames(2);
    EXPECT_FLOAT_EQ(t.map2.front()->position().z, 181.0f);
    EXPECT_FLOAT_EQ(t.location.z, 590.0f);
    EXPECT_EQ(t.valueofmap, 3);
    world.placeRunner(340.0f);
    world.frames(3);
    EXPECT_EQ(zs(t.map21), (std::vector<float>{590.0f, 630.0f}));
    EXPECT_FLOAT_EQ(t.location.z, 670.0f);
}

// Map1 and Map2 are laid at their turn whatever, but never from under the runner: one the runner is
// still on (the track's lead grows by 20 a lap) goes where the track ends as soon as the runner has
// reached its end, and the ring goes on from there.
TEST(Ring, ALongSectionTheRunnerIsStillOnIsLaidOnceTheRunnerIsOffIt) {
    TrackScene world;
    world.layOut();
    Makesupway& t = world.track();
    ASSERT_EQ(t.valueofmap, 0);
    ASSERT_FLOAT_EQ(t.location.z, 410.0f);
    t.Map1->setPosition(core::Vec3(0.0f, 0.0f, 11.0f)); // 90 long: ends 1 ahead of the runner at 100
    world.placeRunner(100.0f);
    world.frames(5);
    EXPECT_FLOAT_EQ(t.Map1->position().z, 11.0f) << "laid from under the runner";
    EXPECT_FLOAT_EQ(t.location.z, 410.0f);
    world.placeRunner(101.0f);
    world.frames(2);
    EXPECT_FLOAT_EQ(t.Map1->position().z, 410.0f);
    EXPECT_FLOAT_EQ(t.location.z, 500.0f);
    EXPECT_EQ(t.valueofmap, 1);
    world.placeRunner(180.0f);
    world.frames(2);
    EXPECT_FLOAT_EQ(t.Map2->position().z, 500.0f);
}

// The chooser: never the same set twice running, every set comes up about equally often.
TEST(Chooser, NeverRepeatsASetAndDrawsEveryOne) {
    TrackScene world;
    world.layOut();
    Makesupway& t = world.track();
    world.placeRunner(20.0f);
    std::map<int, int> drawn;
    int previous = t.lasrandum;
    constexpr int kDraws = 600;
    for (int i = 0; i < kDraws; ++i) {
        t.call = true;
        t.randumtheemty();
        ASSERT_NE(t.lasrandum, previous);
        previous = t.lasrandum;
        ++drawn[t.lasrandum];
    }
    ASSERT_EQ(drawn.size(), 15u);
    for (const auto& [draw, n] : drawn)
        EXPECT_GT(n, kDraws / 15 / 2) << "draw " << draw;
}

// The chooser's guards: two calls within 0.5 s place one set; none near the tunnel; none while a
// jetpack trail still ends more than 120 ahead; none while Dontrandum is set.
TEST(Chooser, PlacesNothingWhereItsGuardsSaySo) {
    TrackScene world;
    world.layOut();
    Makesupway& t = world.track();
    const auto places = [&] {
        const int before = t.lasrandum;
        t.randumtheemty();
        return t.lasrandum != before;
    };
    const auto rearm = [&] { world.gameSeconds(0.55f); };

    world.placeRunner(20.0f);
    world.frames(1);
    EXPECT_TRUE(places());
    world.gameSeconds(0.45f);
    EXPECT_FALSE(places()) << "a second call within 0.5 s";
    world.gameSeconds(0.1f);
    EXPECT_TRUE(places());

    const float tunnel = -400.0f;
    t.Map4->setPosition(core::Vec3(0.0f, 0.0f, tunnel));
    struct AtTunnel {
        float runner;
        bool places;
    };
    for (const AtTunnel c : {AtTunnel{tunnel - 121.0f, true}, AtTunnel{tunnel - 119.0f, false},
                             AtTunnel{tunnel + 9.0f, false}, AtTunnel{tunnel + 11.0f, true}}) {
        rearm();
        world.placeRunner(c.runner);
        world.frames(1);
        EXPECT_EQ(places(), c.places) << "runner at tunnel " << c.runner - tunnel;
    }

    world.placeRunner(20.0f);
    SceneObject& last =
        world.scene->instantiate(prefabs::makeitemcoin, core::Vec3(0.0f, 14.5f, 141.0f), core::Quat(1, 0, 0, 0));
    t.coinend = &last;
    struct Jetpack {
        bool on;
        float lastCoinZ;
        bool places;
    };
    for (const Jetpack c : {Jetpack{true, 141.0f, false}, Jetpack{true, 139.0f, true}, Jetpack{false, 141.0f, true}}) {
        rearm();
        Manageritem::baylongcoin = c.on;
        last.setPosition(core::Vec3(0.0f, 14.5f, c.lastCoinZ));
        EXPECT_EQ(places(), c.places) << "jetpack " << c.on << ", trail ends at " << c.lastCoinZ;
    }
    Manageritem::baylongcoin = false;

    rearm();
    Makesupway::Dontrandum = true;
    EXPECT_FALSE(places());
}

// While the jetpack is on, a placed set gets no coins.
TEST(Chooser, ASetPlacedDuringTheJetpackGetsNoCoins) {
    for (const bool jetpack : {false, true}) {
        TrackScene world;
        world.layOut();
        world.gameSeconds(2.0f); // the start-up sets' coin layouts are done
        Makesupway& t = world.track();
        t.ManagerAllcoin.clear();
        Manageritem::baylongcoin = jetpack;
        world.placeRunner(5.0f);
        world.frames(1);
        t.randumtheemty();
        world.gameSeconds(2.5f); // the set's pieces and every step of its coin layout
        EXPECT_EQ(TrackScene::live(t.ManagerAllcoin).empty(), jetpack) << "jetpack " << jetpack;
    }
}

// The pools in build order (set 4 first): cars use the first template ten times, then the second
// ten times, and so on; moving trains take the height of the placement before them.
TEST(Pools, CarTemplatesAlternateInBlocksOfTenAndPiecesStandWhereTheirKindSays) {
    TrackScene world;
    world.layOut();
    Makesupway& t = world.track();
    const int chain[] = {4, 2, 3, 1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    std::vector<std::string> cars;
    for (const int set : chain)
        for (SceneObject* o : TrackScene::live(t.pool(set)))
            if (o->name() == prefabs::makeemtyshipdie1 || o->name() == prefabs::makeemtyshipdie2)
                cars.push_back(o->name());
    ASSERT_GT(cars.size(), 40u);
    for (std::size_t i = 0; i < cars.size(); ++i)
        EXPECT_EQ(cars[i], (i / 10) % 2 == 0 ? prefabs::makeemtyshipdie1 : prefabs::makeemtyshipdie2) << "car " << i;

    // Set 7: rows 1, 2, 4, 4, 8, 9.
    struct Piece {
        std::string_view name;
        float x, y;
        int row;
    };
    const Piece set7[] = {
        {prefabs::makeembars_smore, 0.0f, 0.5f, 1},       {prefabs::makeembridge, 0.0f, 2.4f, 2},
        {prefabs::powerpoles, -1.25f, 2.0f, 4},           {prefabs::powerpoles, 1.25f, 2.0f, 4},
        {prefabs::makeemtyshipdiemuving, -2.5f, 2.0f, 8}, {prefabs::makeemtyshipdiemuving, 0.0f, 2.0f, 9},
    };
    const std::vector<SceneObject*> pieces = TrackScene::live(t.pool(7));
    ASSERT_EQ(pieces.size(), std::size(set7));
    const float row1 = pieces[0]->position().z;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i]->name(), set7[i].name);
        EXPECT_FLOAT_EQ(pieces[i]->position().x, set7[i].x) << i;
        EXPECT_FLOAT_EQ(pieces[i]->position().y, set7[i].y) << i;
        EXPECT_NEAR(pieces[i]->position().z - row1, 8.0f * static_cast<float>(set7[i].row - 1), 1e-3f) << i;
    }
    for (const int set : {2, 14})
        for (SceneObject* o : TrackScene::live(t.pool(set)))
            if (o->name() == prefabs::makeemtyshipdiemuving) {
                EXPECT_FLOAT_EQ(o->position().y, 1.6f) << "set " << set;
            }
}

// The dump's track section shows where the track ends, the last set laid and the live pieces.
TEST(TrackDump, ShowsTheLastSetTheSectionsAndTheLivePiecesByTemplate) {
    TrackScene world;
    world.layOut();
    const nlohmann::json dump = core::StateDump::build(*world.scene);
    const nlohmann::json& track = dump["track"];
    EXPECT_EQ(track["location"], 410.0f);
    EXPECT_NEAR(track["lastSet"]["z"].get<float>(), 120.0f, kBesideTheAxis);
    EXPECT_EQ(track["sections"]["Map2"]["z"], 90.0f);
    int live = 0;
    for (const auto& [name, n] : track["pieces"].items())
        live += n.get<int>();
    int expected = 0;
    for (int set = 1; set <= Makesupway::kSets; ++set)
        expected += world.activePieces(set);
    EXPECT_EQ(live, expected);
    EXPECT_GT(live, 0);
}

} // namespace
