// Coin lines: the four patterns, the coin layout of each obstacle set, the tunnel's coins, the
// short pattern laid after a clearing and the two flight trails high above the track.

#include <array>
#include <cmath>
#include <span>

#include "core/scene/Scene.hpp"
#include "economy/managerdata.hpp"
#include "game/Vocabulary.hpp"
#include "run/Manageritem.hpp"
#include "track/Makesupway.hpp"

namespace {

using core::Vec3;
using Style = Makesupway::stylecreatecoin;
using Pos = Makesupway::stylecreatecoinposisition;
using ItemPos = Makesupway::createitemposition;

// Coins of a pattern lie 2 apart; a lane-changing diagonal moves half a lane per coin; an arc
// climbs 1 per coin over 1.6.
constexpr float kCoinSpacing = 2.0f;
constexpr float kDiagonalStep = 1.25f;
constexpr int kDiagonalCoins = 3;
constexpr float kArcRise = 1.0f;
constexpr float kArcStep = 1.6f;

struct FirstCoin {
    float x, y;
};
// The first coin of a pattern, by start position (all but `foritemfle`): ground level, or on a roof.
constexpr FirstCoin kStarts[] = {{-2.5f, 0.5f}, {0.0f, 0.5f}, {2.5f, 0.5f}, {-2.5f, 3.6f}, {0.0f, 3.6f}, {2.5f, 3.6f}};

// One placement of a layout step: a coin pattern or a random power-up, at the set's z + dz.
struct Placement {
    enum class What { None, Coins, PowerUp };
    What what = What::None;
    Style style{};
    int value = 0;
    Pos pos{};
    ItemPos itemPos{};
    float dz = 0.0f;
};
constexpr Placement coins(Style style, int value, Pos pos, float dz) {
    return {Placement::What::Coins, style, value, pos, ItemPos{}, dz};
}
constexpr Placement item(ItemPos pos, float dz) { return {Placement::What::PowerUp, Style{}, 0, Pos{}, pos, dz}; }
// A step places one or two things, in order.
struct Step {
    Placement first;
    Placement second{};
};

constexpr Style line = Style::line, backtolef = Style::backtolef, backtoright = Style::backtoright, up = Style::up;
constexpr Pos left = Pos::left, bettwen = Pos::bettwen, right = Pos::right, leftup = Pos::leftup,
              betwenup = Pos::betwenup, rightup = Pos::rightup;
constexpr ItemPos lef = ItemPos::lef, righ = ItemPos::righ, betten = ItemPos::betten,
                  jumpupbetten = ItemPos::jumpupbetten;

constexpr Step kLayout1[] = {{coins(line, 3, bettwen, -6)}, {coins(backtoright, 3, bettwen, 0)},
                             {coins(line, 5, right, 6)},    {coins(backtolef, 3, right, 16)},
                             {coins(up, 8, left, 35)},      {coins(up, 8, rightup, 45)}};
constexpr Step kLayout2[] = {{coins(line, 5, bettwen, 0)},       {coins(line, 5, left, 31)},
                             {coins(backtolef, 3, bettwen, 25)}, {coins(up, 8, bettwen, 10)},
                             {coins(line, 8, right, 0)},         {item(righ, 0)}};
constexpr Step kLayout3[] = {{coins(line, 8, leftup, 25)}, {coins(line, 15, right, 0)}, {coins(line, 8, rightup, 50)}};
constexpr Step kLayout4[] = {{coins(up, 8, betwenup, 19)},   {coins(line, 6, betwenup, 6)},
                             {coins(line, 6, betwenup, 46)}, {coins(up, 8, rightup, 19)},
                             {coins(up, 8, leftup, 19)},     {item(jumpupbetten, 26)}};
constexpr Step kLayout5[] = {{coins(line, 4, bettwen, 15)},
                             {coins(line, 4, left, 15)},
                             {coins(line, 10, right, 3)},
                             {coins(up, 8, right, 25)},
                             {item(betten, 18), coins(line, 8, left, 40)}};
constexpr Step kLayout6[] = {{coins(line, 8, betwenup, 10)}, {coins(up, 8, rightup, 10)}, {coins(up, 8, leftup, 10)},
                             {coins(line, 8, betwenup, 40)}, {coins(up, 8, rightup, 44)}, {coins(up, 8, leftup, 44)},
                             {item(jumpupbetten, 50)}};
constexpr Step kLayout7[] = {
    {coins(line, 5, bettwen, 20)}, {coins(line, 10, right, 35)}, {coins(line, 12, left, 35)}, {item(betten, 26)}};
constexpr Step kLayout8[] = {
    {coins(line, 3, left, 20)}, {coins(line, 3, right, 20)}, {coins(up, 8, bettwen, 25)}, {item(betten, 26)}};
constexpr Step kLayout9[] = {{coins(line, 3, left, 20)},
                             {coins(line, 3, right, 20)},
                             {coins(line, 3, bettwen, 6)},
                             {coins(up, 8, bettwen, 25)},
                             {item(betten, 26)}};
constexpr Step kLayout10[] = {{coins(line, 3, bettwen, 20)},
                              {coins(backtoright, 3, left, 6)},
                              {item(betten, 26)},
                              {coins(line, 8, left, 30)},
                              {coins(line, 8, right, 30)}};
constexpr Step kLayout11[] = {{coins(line, 4, bettwen, 10)}, {coins(up, 8, bettwen, 18)}, {coins(line, 8, left, 50)}};
constexpr Step kLayout12[] = {{coins(line, 3, left, 11)}, {coins(line, 8, bettwen, 40)}, {coins(up, 8, bettwen, 24)}};
constexpr Step kLayout13[] = {{coins(line, 4, betwenup, 30)},
                              {coins(backtolef, 3, bettwen, 6)},
                              {item(jumpupbetten, 40)},
                              {coins(up, 8, bettwen, -6)}};
constexpr Step kLayout14[] = {{coins(line, 4, right, 34)},       {coins(backtolef, 3, right, 42)},
                              {coins(line, 4, left, 34)},        {coins(line, 8, bettwen, 48)},
                              {coins(backtoright, 3, left, 42)}, {coins(line, 3, rightup, 4)},
                              {coins(line, 3, leftup, 4)}};
constexpr Step kLayout15[] = {
    {coins(line, 3, bettwen, -4)},     {coins(backtolef, 3, bettwen, 1)}, {coins(line, 3, left, 8)},
    {coins(backtoright, 3, left, 12)}, {coins(line, 3, bettwen, 18)},     {coins(backtoright, 3, bettwen, 22)},
    {coins(line, 6, right, 28)},       {coins(backtolef, 3, right, 38)},  {coins(line, 3, bettwen, 44), item(lef, 50)}};

constexpr std::span<const Step> kLayouts[Makesupway::kSets] = {
    kLayout1, kLayout2,  kLayout3,  kLayout4,  kLayout5,  kLayout6,  kLayout7,  kLayout8,
    kLayout9, kLayout10, kLayout11, kLayout12, kLayout13, kLayout14, kLayout15,
};

// The tunnel's three short lines, from its start.
constexpr float kTunnelLines[] = {27.0f, 44.0f, 59.0f};
constexpr int kTunnelLineCoins = 3;
constexpr float kTunnelLineLength = static_cast<float>(kTunnelLineCoins - 1) * kCoinSpacing;
constexpr float kTunnelRearm = 10.0f;

// The short pattern after a clearing: one of six, each a list of (pattern, coins, start).
struct ClearingLine {
    Style style;
    int value;
    Pos pos;
};
constexpr int kClearingCoins = 5;
constexpr int kClearingArc = 8;
constexpr ClearingLine kClearing0[] = {
    {line, kClearingCoins, right}, {line, kClearingCoins, bettwen}, {line, kClearingCoins, left}};
constexpr ClearingLine kClearing1[] = {{line, kClearingCoins, right}, {line, kClearingCoins, left}};
constexpr ClearingLine kClearing2[] = {{line, kClearingCoins, bettwen}, {line, kClearingCoins, left}};
constexpr ClearingLine kClearing3[] = {{line, kClearingCoins, bettwen}, {line, kClearingCoins, right}};
constexpr ClearingLine kClearing4[] = {{up, kClearingArc, bettwen}, {line, kClearingArc, right}};
constexpr ClearingLine kClearing5[] = {
    {up, kClearingArc, bettwen}, {up, kClearingArc, left}, {up, kClearingArc, right}};
constexpr std::span<const ClearingLine> kClearingPatterns[] = {kClearing0, kClearing1, kClearing2,
                                                               kClearing3, kClearing4, kClearing5};

// Flight trails run 14.5 up, rows 2 apart, over the three lanes.
constexpr float kTrailY = 14.5f;
constexpr float kLaneWidth = 2.5f;
constexpr float kTrailLanes[] = {-kLaneWidth, 0.0f, kLaneWidth};
constexpr float kTrailStep = 2.0f;
// The short flight: 19 rows of three, one every 0.005 s.
constexpr int kShortTrailRows = 19;
constexpr float kShortTrailWait = 0.005f;
// The jetpack: one coin every 0.01 s, changing lane every ten coins; 150 coins plus 45 a level.
constexpr float kLongTrailWait = 0.01f;
constexpr int kLaneRun = 10;
constexpr int kLongTrailBase = 150;
constexpr int kLongTrailPerLevel = 45;
// A lane change of the jetpack trail is smoothed over the coins before it.
constexpr float kHalfLane = 1.25f;
// The end coins' catch-all triggers (in the coin's own units): tall enough to meet the flying
// runner at any height and wide enough for any lane.
constexpr Vec3 kShortEndBoxCentre{-0.177f, -120.0f, 2.467f};
constexpr Vec3 kShortEndBoxSize{18.0f, 273.0f, 4.0f};
constexpr Vec3 kLongEndBoxCentre{-0.389f, -100.0f, 9.8f};
constexpr Vec3 kLongEndBoxSize{20.0f, 307.0f, 20.1f};
constexpr Vec3 kLongEndSphereCentre{0.0f, 0.0f, 4.4f};

} // namespace

core::Routine Makesupway::Createitem(int value, float tranformz, stylecreatecoin style,
                                     stylecreatecoinposisition styleposison) {
    const int clearing = clearings_;
    co_await core::WaitNextFrame{};
    // A pattern asked for before a clearing belongs to the track that went.
    if (clearing != clearings_) co_return;
    tranformcoin.z = tranformz;
    if (styleposison != Pos::foritemfle) {
        const FirstCoin s = kStarts[static_cast<int>(styleposison)];
        tranformcoin.x = s.x;
        tranformcoin.y = s.y;
    }
    switch (style) {
    case Style::line:
        for (int i = 0; i < value; ++i) {
            makeCoin(tranformcoin);
            tranformcoin.z += kCoinSpacing;
        }
        break;
    case Style::backtolef:
    case Style::backtoright: {
        const float sideways = style == Style::backtolef ? -kDiagonalStep : kDiagonalStep;
        for (int i = 0; i < kDiagonalCoins; ++i) {
            makeCoin(tranformcoin);
            tranformcoin.z += kCoinSpacing;
            tranformcoin.x += sideways;
        }
        break;
    }
    case Style::up: {
        const int half = (value + 2) / 2; // ceil((value + 1) / 2)
        for (int k = 1; k <= value; ++k) {
            if (k >= half) tranformcoin.y -= kArcRise;
            makeCoin(tranformcoin);
            if (k < half) tranformcoin.y += kArcRise;
            tranformcoin.z += kArcStep;
        }
        break;
    }
    default: break; // not a pattern: nothing
    }
}

core::Routine Makesupway::Createcoinformap(int map, float tranormzz) {
    if (map < 1 || map > kSets) co_return;
    const int clearing = clearings_;
    bool first = true;
    for (const Step& step : kLayouts[map - 1]) {
        if (!first) co_await core::WaitSeconds{timedelay};
        first = false;
        if (clearing != clearings_) co_return;
        for (const Placement& p : {step.first, step.second}) {
            if (p.what == Placement::What::Coins)
                startRoutine(Createitem(p.value, tranormzz + p.dz, p.style, p.pos));
            else if (p.what == Placement::What::PowerUp)
                createallitem(tranormzz + p.dz, p.itemPos);
        }
    }
}

core::Routine Makesupway::CreaTeCoinInmap5() {
    if (!ismakecoin) co_return;
    ismakecoin = false;
    bool first = true;
    for (const float dz : kTunnelLines) {
        if (!first) co_await core::WaitSeconds{timedelay};
        first = false;
        const core::SceneObject* tunnel = Map4.get();
        if (!tunnel) continue;
        const float z = tunnel->position().z + dz;
        // A runner coming down into the tunnel from a flight (through its roof) meets the zone
        // past the tunnel's first lines. A line it has wholly passed is not laid: nothing could
        // take it, and the culling zone, which removes only the coins it saw come in, would leave
        // it on behind the runner until the next clearing.
        if (z + kTunnelLineLength < runnerZ()) continue;
        startRoutine(Createitem(kTunnelLineCoins, z, line, bettwen));
    }
    co_await core::WaitSeconds{kTunnelRearm};
    ismakecoin = true;
}

core::Routine Makesupway::CreateCoinWenDie(float ztranform) {
    const auto& pattern = kClearingPatterns[scene().random().range(0, 6)];
    bool first = true;
    for (const ClearingLine& l : pattern) {
        if (!first) co_await core::WaitSeconds{timedelay};
        first = false;
        startRoutine(Createitem(l.value, ztranform, l.style, l.pos));
    }
}

core::Routine Makesupway::creacoinforitemfly(float tranformzst) {
    tranformiteflybt = Vec3(0.0f, kTrailY, tranformzst);
    tranformiteflyl = Vec3(-kLaneWidth, kTrailY, tranformzst);
    tranformiteflyr = Vec3(kLaneWidth, kTrailY, tranformzst);
    std::array<core::ObjectRef, 3> lastRow;
    for (int row = 0; row < kShortTrailRows; ++row) {
        co_await core::WaitSeconds{kShortTrailWait};
        int i = 0;
        for (Vec3* at : {&tranformiteflybt, &tranformiteflyl, &tranformiteflyr}) {
            lastRow[static_cast<std::size_t>(i++)] = makeCoin(*at);
            at->z += kTrailStep;
        }
    }
    co_await core::WaitSeconds{kShortTrailWait};
    using T = std::array<const core::Prefab*, 3>;
    const T kinds[] = {T{makeitemhutcoin, makeitembaylong, makeitemx2coin},
                       T{makeitembaylong, makeitemx2coin, makeitemvan}, T{makeitemx2coin, makeitemvan, makeitembox},
                       T{makeitemvan, makeitembox, makeitemkey}};
    makeTrailPowerUps(kinds[scene().random().range(0, 4)]);
    for (const core::ObjectRef& ref : lastRow)
        if (core::SceneObject* coin = ref.get()) coin->setName(names::coinend);
    if (core::SceneObject* middle = lastRow[0].get()) middle->addBox(kShortEndBoxCentre, kShortEndBoxSize, true);
}

int Makesupway::jetpackTrailLength(int level) { return kLongTrailBase + kLongTrailPerLevel * level; }

core::Routine Makesupway::createcoinforitemflylong(float tranformzst) {
    const managerdata* data = managerdata::instance();
    const int n = jetpackTrailLength(data ? data->GetDataItemFly() : 0);
    if (!AlowlcreatecoinforFly) co_return;
    AlowlcreatecoinforFly = false;
    tranformiteflybt = Vec3(0.0f, kTrailY, tranformzst);
    tranformiteflyl = Vec3(-kLaneWidth, kTrailY, tranformzst);
    tranformiteflyr = Vec3(kLaneWidth, kTrailY, tranformzst);
    trail_.clear();
    float laneX = 0.0f;
    float z = tranformzst;
    const auto moveX = [this](std::size_t i, float x) {
        if (core::SceneObject* c = trail_[i].get()) c->setPosition(Vec3(x, c->position().y, c->position().z));
    };
    for (int i = 0; i < n; ++i) {
        const bool laneTurn = i > 0 && i % kLaneRun == 0;
        const float before = laneX;
        if (laneTurn) laneX = kTrailLanes[scene().random().range(0, 3)];
        trail_.push_back(makeCoin(Vec3(laneX, kTrailY, z)));
        if (Manageritem::usingbayitembuy && i == n - 1) usingflyitemtranform = z + kTrailStep;
        if (laneTurn) {
            // Smooth the turn: half a lane on the coin before it; a crossing of the whole track
            // over the three coins before it.
            const auto at = static_cast<std::size_t>(i);
            const float jump = laneX - before;
            if (std::abs(jump) == kLaneWidth) {
                moveX(at - 1, (before + laneX) * 0.5f);
            } else if (std::abs(jump) == 2.0f * kLaneWidth) {
                const float dir = jump > 0.0f ? 1.0f : -1.0f;
                moveX(at - 1, dir * kHalfLane);
                moveX(at - 2, 0.0f);
                moveX(at - 3, -dir * kHalfLane);
            }
        }
        z += kTrailStep;
        for (Vec3* at : {&tranformiteflybt, &tranformiteflyl, &tranformiteflyr})
            at->z += kTrailStep;
        if (i == n - 1) {
            using T = std::array<const core::Prefab*, 3>;
            const T kinds[] = {T{makeitemhutcoin, makeitemx2coin, makeitemx2coin},
                               T{makeitembox, makeitemx2coin, makeitemvan}, T{makeitemx2coin, makeitemvan, makeitembox},
                               T{makeitemvan, makeitembox, makeitemkey}};
            makeTrailPowerUps(kinds[scene().random().range(0, 4)]);
        }
        co_await core::WaitSeconds{kLongTrailWait};
    }
    if (core::SceneObject* last = trail_.empty() ? nullptr : trail_.back().get()) {
        last->setName(names::coinendtem2);
        last->addBox(kLongEndBoxCentre, kLongEndBoxSize, true);
        for (const auto& c : last->colliders())
            if (c->shape() == core::ColliderShape::Sphere) {
                c->setCentre(kLongEndSphereCentre);
                break;
            }
        coinend = last;
    }
    AlowlcreatecoinforFly = true;
}

void Makesupway::makeTrailPowerUps(const std::array<const core::Prefab*, 3>& kinds) const {
    const Vec3 at[] = {tranformiteflybt, tranformiteflyl, tranformiteflyr};
    for (std::size_t i = 0; i < kinds.size(); ++i)
        copy(kinds[i], at[i]);
}
