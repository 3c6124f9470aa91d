// Coin lines and power-ups the assembler lays: the four patterns, every set's coin layout, the
// tunnel's lines, the short pattern after a clearing, both flight trails and the random power-ups.
// The real coin and power-up templates in the real track scene.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/base/Pool.hpp"
#include "game/Vocabulary.hpp"
#include "run/Manageritem.hpp"
#include "support/HeapCounter.hpp"
#include "track/TrackScene.hpp"

namespace {

using core::SceneObject;
using core::Vec3;
using Style = Makesupway::stylecreatecoin;
using Pos = Makesupway::stylecreatecoinposisition;
using ItemPos = Makesupway::createitemposition;
using tracktest::TrackScene;

// Coins as (x, y, z), rounded to a thousandth so that sets of them compare exactly.
using Coin = std::tuple<int, int, int>;
Coin coinAt(const Vec3& p) {
    const auto milli = [](float v) { return static_cast<int>(std::lround(v * 1000.0f)); };
    return {milli(p.x), milli(p.y), milli(p.z)};
}
Coin coinAt(float x, float y, float z) { return coinAt(Vec3(x, y, z)); }

class CoinLines : public ::testing::Test {
protected:
    TrackScene world;
    Makesupway& t = world.track();

    void SetUp() override {
        world.layOut();
        world.gameSeconds(2.0f); // the start-up sets' coin layouts are done
        world.placeRunner(5.0f);
        forget();
    }
    // Forgets every coin and power-up laid so far.
    void forget() {
        for (auto* list : {&t.ManagerAllcoin, &t.ManagerAllitem})
            for (SceneObject* o : TrackScene::live(*list))
                world.scene->destroy(*o);
        world.frames(1);
        t.ManagerAllcoin.clear();
        t.ManagerAllitem.clear();
    }
    std::vector<SceneObject*> coins() const { return TrackScene::live(t.ManagerAllcoin); }
    std::vector<Coin> coinPositions() const {
        std::vector<Coin> out;
        for (SceneObject* c : coins())
            out.push_back(coinAt(c->position()));
        return out;
    }
    void lay(core::Routine routine) {
        t.startRoutine(std::move(routine));
        world.frames(2);
    }
};

// Each pattern from its start: a line every 2, the diagonals half a lane over every coin (three
// coins whatever the count), the arc up and down by 1 every 1.6; `foritemfle` keeps the last x and
// y; a value that is no pattern lays nothing.
TEST_F(CoinLines, PatternsLayTheirCoinsFromTheirStart) {
    struct Case {
        const char* what;
        Style style;
        int value;
        Pos pos;
        std::vector<Coin> expected;
    };
    const float z = 50.0f;
    const std::vector<Case> cases = {
        {"line", Style::line, 3, Pos::bettwen, {coinAt(0, 0.5f, z), coinAt(0, 0.5f, z + 2), coinAt(0, 0.5f, z + 4)}},
        {"backtolef",
         Style::backtolef,
         5,
         Pos::right,
         {coinAt(2.5f, 0.5f, z), coinAt(1.25f, 0.5f, z + 2), coinAt(0, 0.5f, z + 4)}},
        {"backtoright",
         Style::backtoright,
         3,
         Pos::left,
         {coinAt(-2.5f, 0.5f, z), coinAt(-1.25f, 0.5f, z + 2), coinAt(0, 0.5f, z + 4)}},
        {"up",
         Style::up,
         8,
         Pos::betwenup,
         {coinAt(0, 3.6f, z), coinAt(0, 4.6f, z + 1.6f), coinAt(0, 5.6f, z + 3.2f), coinAt(0, 6.6f, z + 4.8f),
          coinAt(0, 6.6f, z + 6.4f), coinAt(0, 5.6f, z + 8.0f), coinAt(0, 4.6f, z + 9.6f), coinAt(0, 3.6f, z + 11.2f)}},
        {"line over a roof", Style::line, 2, Pos::rightup, {coinAt(2.5f, 3.6f, z), coinAt(2.5f, 3.6f, z + 2)}},
        {"foritemfle", Style::line, 2, Pos::foritemfle, {coinAt(2.5f, 3.6f, z), coinAt(2.5f, 3.6f, z + 2)}},
        {"no pattern", static_cast<Style>(4), 6, Pos::bettwen, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forget();
        lay(t.Createitem(c.value, z, c.style, c.pos));
        EXPECT_EQ(coinPositions(), c.expected);
    }
}

// Every set's coin layout, from the set's z: its first coin and all its coins, steps 0.2 s apart;
// numbers outside 1-15 lay nothing.
TEST_F(CoinLines, EachLayoutLaysItsCoinsFromTheSetsZ) {
    struct Case {
        int layout;
        Coin first;
        int coins;
    };
    const float z = 200.0f;
    const Case cases[] = {
        {1, coinAt(0, 0.5f, z - 6), 30},   {2, coinAt(0, 0.5f, z), 29},          {3, coinAt(-2.5f, 3.6f, z + 25), 31},
        {4, coinAt(0, 3.6f, z + 19), 36},  {5, coinAt(0, 0.5f, z + 15), 34},     {6, coinAt(0, 3.6f, z + 10), 48},
        {7, coinAt(0, 0.5f, z + 20), 27},  {8, coinAt(-2.5f, 0.5f, z + 20), 14}, {9, coinAt(-2.5f, 0.5f, z + 20), 17},
        {10, coinAt(0, 0.5f, z + 20), 22}, {11, coinAt(0, 0.5f, z + 10), 20},    {12, coinAt(-2.5f, 0.5f, z + 11), 19},
        {13, coinAt(0, 3.6f, z + 30), 15}, {14, coinAt(2.5f, 0.5f, z + 34), 28}, {15, coinAt(0, 0.5f, z - 4), 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        forget();
        lay(t.Createcoinformap(c.layout, z));
        ASSERT_FALSE(coins().empty());
        EXPECT_EQ(coinAt(coins().front()->position()), c.first);
        world.gameSeconds(1.7f);
        EXPECT_EQ(static_cast<int>(coins().size()), c.coins);
    }
    for (const int outside : {0, 16}) {
        forget();
        lay(t.Createcoinformap(outside, z));
        world.gameSeconds(1.7f);
        EXPECT_TRUE(coins().empty()) << outside;
    }
}

// The tunnel's three lines in its middle lane, once per 10.4 s whatever the calls.
TEST_F(CoinLines, TheTunnelLaysItsLinesOnceUntilItRearms) {
    const float tunnel = 500.0f;
    t.Map4->setPosition(Vec3(0.0f, 0.0f, tunnel));
    lay(t.CreaTeCoinInmap5());
    world.gameSeconds(0.5f);
    std::vector<Coin> expected;
    for (const float from : {27.0f, 44.0f, 59.0f})
        for (int i = 0; i < 3; ++i)
            expected.push_back(coinAt(0, 0.5f, tunnel + from + 2.0f * static_cast<float>(i)));
    EXPECT_EQ(coinPositions(), expected);
    EXPECT_FALSE(t.ismakecoin);

    lay(t.CreaTeCoinInmap5());
    world.gameSeconds(0.5f);
    EXPECT_EQ(coins().size(), 9u) << "a second call before it re-arms";
    world.gameSeconds(9.6f);
    EXPECT_TRUE(t.ismakecoin);
    lay(t.CreaTeCoinInmap5());
    world.gameSeconds(0.5f);
    EXPECT_EQ(coins().size(), 18u);
}

// A runner that comes down into the tunnel from a flight meets its zone past the start: the lines
// it has wholly passed are not laid (the culling zone would never see them), a line it stands on
// or has still ahead is.
TEST_F(CoinLines, TheTunnelLaysNoLineTheRunnerHasPassed) {
    const float tunnel = 500.0f;
    struct Case {
        float runnerIn; // how far into the tunnel the runner is when it meets the zone
        std::vector<float> lines;
    };
    const Case cases[] = {
        {0.0f, {27.0f, 44.0f, 59.0f}},
        {31.0f, {27.0f, 44.0f, 59.0f}}, // on the first line's last coin
        {31.5f, {44.0f, 59.0f}},        // just past it
        {55.0f, {59.0f}},
        {70.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runnerIn);
        forget();
        t.ismakecoin = true;
        t.Map4->setPosition(Vec3(0.0f, 0.0f, tunnel));
        world.placeRunner(tunnel + c.runnerIn);
        lay(t.CreaTeCoinInmap5());
        world.gameSeconds(0.5f);
        std::set<Coin> expected;
        for (const float from : c.lines)
            for (int i = 0; i < 3; ++i)
                expected.insert(coinAt(0, 0.5f, tunnel + from + 2.0f * static_cast<float>(i)));
        // Coins the runner stands on are taken at once: count what was made, check where the rest lie.
        EXPECT_EQ(t.ManagerAllcoin.size(), expected.size());
        for (const Coin& coin : coinPositions())
            EXPECT_TRUE(expected.contains(coin)) << std::get<2>(coin) << " is on none of the lines";
    }
}

// After a clearing: one of six short patterns at the given z, 0.2 s between its lines.
TEST_F(CoinLines, TheClearingPatternIsOneOfSix) {
    const float z = 300.0f;
    const auto line = [z](float x, int n) {
        std::vector<Coin> out;
        for (int i = 0; i < n; ++i)
            out.push_back(coinAt(x, 0.5f, z + 2.0f * static_cast<float>(i)));
        return out;
    };
    const auto arc = [z](float x) {
        const float heights[] = {0, 1, 2, 3, 3, 2, 1, 0};
        std::vector<Coin> out;
        for (int i = 0; i < 8; ++i)
            out.push_back(coinAt(x, 0.5f + heights[i], z + 1.6f * static_cast<float>(i)));
        return out;
    };
    const auto join = [](std::initializer_list<std::vector<Coin>> parts) {
        std::set<Coin> out;
        for (const auto& p : parts)
            out.insert(p.begin(), p.end());
        return out;
    };
    const std::set<Coin> patterns[] = {
        join({line(2.5f, 5), line(0, 5), line(-2.5f, 5)}),
        join({line(2.5f, 5), line(-2.5f, 5)}),
        join({line(0, 5), line(-2.5f, 5)}),
        join({line(0, 5), line(2.5f, 5)}),
        join({arc(0), line(2.5f, 8)}),
        join({arc(0), arc(-2.5f), arc(2.5f)}),
    };
    std::set<int> seen;
    for (int i = 0; i < 24; ++i) {
        forget();
        lay(t.CreateCoinWenDie(z));
        world.gameSeconds(0.5f);
        const std::vector<Coin> laid = coinPositions();
        const std::set<Coin> got(laid.begin(), laid.end());
        const auto match = std::find(std::begin(patterns), std::end(patterns), got);
        ASSERT_NE(match, std::end(patterns)) << "not one of the six, " << laid.size() << " coins";
        seen.insert(static_cast<int>(match - std::begin(patterns)));
    }
    EXPECT_GE(seen.size(), 4u);
}

std::set<std::string> tagsOf(const std::vector<SceneObject*>& objects) {
    std::set<std::string> out;
    for (const SceneObject* o : objects)
        out.insert(o->tag());
    return out;
}

// Power-ups near a position, by lane: middle, left, right.
std::vector<std::string> powerUpsAt(core::Scene& scene, float z) {
    std::vector<std::string> out(3);
    scene.forEachObject([&](SceneObject& o) {
        if (o.parent() || std::fabs(o.position().z - z) > 0.01f || o.compareTag(tags::coin)) return;
        const float x = o.position().x;
        const int lane = x == 0.0f ? 0 : (x < 0.0f ? 1 : 2);
        if (std::fabs(std::fabs(x) - 2.5f) < 0.01f || x == 0.0f) out[static_cast<std::size_t>(lane)] = o.tag();
    });
    return out;
}

// The short-flight trail: 19 rows of three, 2 apart and 14.5 up; the last row is the "coinend"
// row, its middle coin with a trigger reaching any lane at any height; three power-ups 2 beyond.
TEST_F(CoinLines, TheShortFlightTrailEndsInCoinendAndThreePowerUps) {
    const float z = 100.0f;
    lay(t.creacoinforitemfly(z));
    world.gameSeconds(0.5f);
    std::vector<Coin> expected;
    for (int row = 0; row < 19; ++row)
        for (const float x : {0.0f, -2.5f, 2.5f})
            expected.push_back(coinAt(x, 14.5f, z + 2.0f * static_cast<float>(row)));
    EXPECT_EQ(coinPositions(), expected);
    const std::vector<SceneObject*> laid = coins();
    for (std::size_t i = 0; i < laid.size(); ++i)
        EXPECT_EQ(laid[i]->name() == names::coinend, i >= 54) << i;
    const SceneObject& middle = *laid[54];
    ASSERT_EQ(middle.colliders().size(), 2u);
    EXPECT_EQ(middle.collider(1)->size(), Vec3(18.0f, 273.0f, 4.0f));
    EXPECT_TRUE(middle.collider(1)->isTrigger());
    EXPECT_EQ(laid[55]->colliders().size(), 1u);

    const std::vector<std::string> ends = powerUpsAt(*world.scene, z + 38.0f);
    const std::vector<std::vector<std::string>> allowed = {
        {tags::namcham.data(), tags::baycao.data(), tags::x2coin.data()},
        {tags::baycao.data(), tags::x2coin.data(), tags::van.data()},
        {tags::x2coin.data(), tags::van.data(), tags::hopqua.data()},
        {tags::van.data(), tags::hopqua.data(), tags::key.data()},
    };
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), ends), allowed.end())
        << ends[0] << " / " << ends[1] << " / " << ends[2];
    EXPECT_TRUE(TrackScene::live(t.ManagerAllitem).empty()) << "the trail's power-ups are kept in no list";
}

// The jetpack trail: 150 coins plus 45 a level, one lane at a time for ten coins, each lane change
// smoothed over the coins before it; the last coin "coinendtem2"; a second request while one is
// being laid adds nothing.
TEST_F(CoinLines, TheJetpackTrailFollowsItsLevelAndSmoothsItsLaneChanges) {
    EXPECT_EQ(Makesupway::jetpackTrailLength(0), 150);
    EXPECT_EQ(Makesupway::jetpackTrailLength(2), 240);
    managerdata::instance()->SaveDataItemFly(2);
    Manageritem::usingbayitembuy = true;
    const float z = 100.0f;
    lay(t.createcoinforitemflylong(z));
    EXPECT_FALSE(t.AlowlcreatecoinforFly);
    lay(t.createcoinforitemflylong(z + 1000.0f));
    world.gameSeconds(4.5f);
    EXPECT_TRUE(t.AlowlcreatecoinforFly);

    const std::vector<SceneObject*> trail = coins();
    ASSERT_EQ(trail.size(), 240u);
    const auto x = [&](std::size_t i) { return trail[i]->position().x; };
    int crossings = 0;
    for (std::size_t i = 0; i < trail.size(); ++i) {
        EXPECT_FLOAT_EQ(trail[i]->position().z, z + 2.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(trail[i]->position().y, 14.5f);
        if (i == 0 || i % 10 != 0) continue;
        const float a = x(i - 4), b = x(i); // the lane before the change and after it
        SCOPED_TRACE(i);
        if (std::fabs(b - a) == 5.0f) {
            ++crossings;
            const float dir = b > a ? 1.0f : -1.0f;
            EXPECT_FLOAT_EQ(x(i - 1), dir * 1.25f);
            EXPECT_FLOAT_EQ(x(i - 2), 0.0f);
            EXPECT_FLOAT_EQ(x(i - 3), -dir * 1.25f);
        } else {
            EXPECT_FLOAT_EQ(x(i - 1), (a + b) * 0.5f);
            EXPECT_FLOAT_EQ(x(i - 2), a);
        }
    }
    EXPECT_GT(crossings, 0) << "no lane change crossed the whole track in this trail";

    const SceneObject& last = *trail.back();
    EXPECT_EQ(last.name(), names::coinendtem2);
    EXPECT_EQ(t.coinend.get(), &last);
    ASSERT_EQ(last.colliders().size(), 2u);
    EXPECT_EQ(last.collider(0)->centre(), Vec3(0.0f, 0.0f, 4.4f));
    EXPECT_EQ(last.collider(1)->size(), Vec3(20.0f, 307.0f, 20.1f));
    const float end = last.position().z + 2.0f;
    EXPECT_FLOAT_EQ(Makesupway::usingflyitemtranform, end);
    const std::vector<std::string> ends = powerUpsAt(*world.scene, end);
    EXPECT_TRUE(std::none_of(ends.begin(), ends.end(), [](const std::string& s) { return s.empty(); }));
}

// Both flights' trails at once, the jetpack's at its longest (the store's top level): their coins,
// the coins' spins, the end coins' boxes, the power-ups at the ends and the routines laying them
// all take storage the assembler set aside at load.
TEST_F(CoinLines, FlightTrailsAreLaidWithoutAllocating) {
    managerdata::instance()->SaveDataItemFly(6);
    // The physics world's lists are its own matter, not the track's: they are grown first here,
    // with as many boxes as the trails lay coins and a few of every length along the track, out
    // of the way and gone again.
    constexpr int kCoinSizedBoxes = 600;
    constexpr int kBoxesOfEachLength = 8;
    std::vector<Vec3> sizes(kCoinSizedBoxes, Vec3(1.2f));
    for (float length = 0.75f; length < 4096.0f; length *= 2.0f)
        sizes.insert(sizes.end(), kBoxesOfEachLength, Vec3(1.0f, 1.0f, length));
    std::vector<SceneObject*> boxes;
    for (const Vec3& size : sizes) {
        boxes.push_back(&world.scene->create("box", nullptr, Vec3(0.0f, -500.0f, 0.0f), true));
        boxes.back()->addBox(Vec3(0.0f), size, true);
    }
    world.frames(2);
    for (SceneObject* box : boxes)
        world.scene->destroy(*box);
    world.frames(2);
    const std::size_t heap = testsupport::heapAllocations();
    const std::size_t pool = core::Pool::heapAllocations();
    lay(t.createcoinforitemflylong(100.0f));
    lay(t.creacoinforitemfly(200.0f));
    world.gameSeconds(8.0f); // a coin of the jetpack's trail a frame
    EXPECT_EQ(testsupport::heapAllocations() - heap, 0u);
    EXPECT_EQ(core::Pool::heapAllocations() - pool, 0u);
    ASSERT_EQ(coins().size(), 150u + 45u * 6u + 57u);
    EXPECT_EQ(t.coinend->name(), names::coinendtem2);
}

// A power-up where a layout asks: its spot (the jump spots keep the height of the one before), and
// a draw that places nothing half the time and each of the eight kinds alike otherwise.
TEST_F(CoinLines, PowerUpsStandOnTheirSpotAndComeUpHalfTheTime) {
    struct Spot {
        ItemPos pos;
        Vec3 at;
    };
    const Spot spots[] = {
        {ItemPos::lef, Vec3(-2.5f, 0.7f, 10.0f)},       {ItemPos::righup, Vec3(2.5f, 4.0f, 10.0f)},
        {ItemPos::jumpbetten, Vec3(0.0f, 4.0f, 10.0f)}, {ItemPos::jumpupbetten, Vec3(0.0f, 6.7f, 10.0f)},
        {ItemPos::jumpleft, Vec3(-2.5f, 6.7f, 10.0f)},  {ItemPos::betten, Vec3(0.0f, 0.7f, 10.0f)},
    };
    for (const Spot& s : spots) {
        t.createallitem(10.0f, s.pos);
        EXPECT_EQ(t.tranformitem, s.at) << static_cast<int>(s.pos);
    }

    forget();
    constexpr int kDraws = 1600;
    for (int i = 0; i < kDraws; ++i)
        t.createallitem(20.0f, ItemPos::betten);
    const std::vector<SceneObject*> made = TrackScene::live(t.ManagerAllitem);
    EXPECT_NEAR(static_cast<int>(made.size()), kDraws / 2, kDraws / 10);
    std::map<std::string, int> kinds;
    for (const SceneObject* o : made)
        ++kinds[o->tag()];
    EXPECT_EQ(tagsOf(made),
              (std::set<std::string>{"x2coin", "iteamgiay", "namcham", "bay", "baycao", "key", "hopqua", "van"}));
    for (const auto& [tag, n] : kinds)
        EXPECT_NEAR(n, kDraws / 16, kDraws / 32) << tag;
}

} // namespace
