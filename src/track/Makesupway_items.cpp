// Power-ups where a coin layout asks for one: a spot, and a draw in which each of the eight kinds
// has a chance of one in sixteen and half of the draws place nothing.

#include <cmath>
#include <utility>

#include "core/routine/RoutineScheduler.hpp"
#include "core/scene/Scene.hpp"
#include "flow/UImanager.hpp"
#include "game/Vocabulary.hpp"
#include "run/Playermuving.hpp"
#include "track/Makesupway.hpp"
#include "track/Spin.hpp"

namespace {

// x and y of each power-up spot; NaN keeps the previous y (the three `jump...` spots).
struct Spot {
    float x, y;
};
constexpr Spot kSpots[] = {
    {-2.5f, 0.7f}, {2.5f, 0.7f}, {0.0f, 0.7f}, // lef, righ, betten: on the ground
    {-2.5f, 4.0f}, {2.5f, 4.0f}, {0.0f, 4.0f}, // lefup, righup, bettenup: on a roof
    {-2.5f, NAN},  {2.5f, NAN},  {0.0f, NAN},  // jumpleft, jupmrifht, jumpbetten
    {-2.5f, 6.7f}, {2.5f, 6.7f}, {0.0f, 6.7f}, // jumpupleft, jumpupright, jumpupbetten: a jump above a roof
};
constexpr int kDraws = 16;

// The most copies a run holds at once: the coins of three sets' layouts with a jetpack trail at its
// longest and a short flight's, and a few of each power-up (a set's and a trail's end). Double
// coins come most often (two of a jetpack trail's three ends) and stay until a clearing.
constexpr int kMostCoins = 600;
constexpr int kMostOfEachPowerUp = 8;
constexpr int kMostDoubleCoins = 32;
// Where the warming copies stand for their one frame: away from the track and its zones.
constexpr core::Vec3 kOutOfTheWay{0.0f, -1000.0f, -10000.0f};
// The most coin patterns waiting for their frame at once (two sets' layout steps and a clearing's
// lines together), and the most power-ups the list holds (double coins stay until a clearing).
constexpr int kMostPatternsAtOnce = 16;
constexpr std::size_t kMostListedPowerUps = 128;
// A clearing's coin removal waits a frame; two clearings may overlap in it. The flights' trails,
// the tunnel's lines and a clearing's lines are laid one of each kind at a time. A set's coin
// layout takes its steps 0.2 s apart, and a set is placed at most every half second: a few
// layouts run at once.
constexpr int kMostCoinRemovalsAtOnce = 2;
constexpr int kOneOfAKindAtATime = 1;
constexpr int kMostSetLayoutsAtOnce = 4;
// The item store sells six upgrades of the jetpack: its longest trail.
constexpr int kTopJetpackLevel = 6;

} // namespace

Makesupway::PickupStock Makesupway::pickupStock(int doubleCoins) const {
    return {{
        {makeitemcoin, kMostCoins},
        {makeitemx2coin, doubleCoins},
        {makeitemnhay, kMostOfEachPowerUp},
        {makeitemhutcoin, kMostOfEachPowerUp},
        {makeitembay, kMostOfEachPowerUp},
        {makeitembaylong, kMostOfEachPowerUp},
        {makeitemkey, kMostOfEachPowerUp},
        {makeitembox, kMostOfEachPowerUp},
        {makeitemvan, kMostOfEachPowerUp},
    }};
}

void Makesupway::warmPickupPools() {
    // Every copy lives until the end of this frame, beside the routine storage warmRoutines takes,
    // so what they hold adds up in the pools as it does in a run. The double coins a long run
    // gathers come with the top-up: before the track is laid out no run is under way.
    for (const auto& [prefab, count] : pickupStock(kMostOfEachPowerUp))
        for (int i = 0; i < count; ++i)
            if (core::SceneObject* made = copy(prefab, kOutOfTheWay)) scene().destroy(*made);
    ManagerAllcoin.reserve(static_cast<std::size_t>(kMostCoins));
    ManagerAllitem.reserve(kMostListedPowerUps);
    trail_.reserve(static_cast<std::size_t>(jetpackTrailLength(kTopJetpackLevel)));
    // Made now, so that the top-up later needs no storage of its own; a track without coins has
    // nothing to top up.
    if (makeitemcoin) warmingCopies_ = &scene().create(names::warmingcopies, &object(), core::Vec3(0.0f), false);
}

void Makesupway::topUpPickupPools() {
    // Under a switched-off holder: nothing of the copies wakes, runs or meets anything, and the
    // track's own pieces keep the places they have in the physics world.
    core::SceneObject* holder = warmingCopies_.get();
    if (!holder) return;
    for (const auto& [prefab, count] : pickupStock(kMostDoubleCoins))
        for (int i = 0; prefab && i < count; ++i) {
            core::SceneObject& made = scene().instantiate(*prefab, kOutOfTheWay, object().rotation(), holder);
            // A coin may end a flight's trail, which gives it a box of its own.
            if (prefab == makeitemcoin) made.addBox(core::Vec3(0.0f), core::Vec3(1.0f), true);
        }
    if (Playermuving* runner = Playermuving::instance()) runner->warmPickupEffects();
    core::RoutineReserve runEnd(scene().routines());
    if (UImanager* ui = UImanager::instance()) ui->reserveRunEndRoutines(runEnd);
    scene().destroy(*holder);
}

void Makesupway::warmRoutines() {
    // A coin's spin starts after a wait of under a second: at most every coin waits at once.
    bool spinning = false;
    core::RoutineReserve reserve(scene().routines());
    reserve.add(kMostCoins, [&spinning] { return spin::startSpinningAfter(0.0f, spinning); });
    reserve.add(kMostPatternsAtOnce,
                [this] { return Createitem(0, 0.0f, stylecreatecoin::line, stylecreatecoinposisition::foritemfle); });
    reserve.add(kMostSetLayoutsAtOnce, [this] { return Createcoinformap(0, 0.0f); });
    reserve.add(kOneOfAKindAtATime, [this] { return CreaTeCoinInmap5(); });
    reserve.add(kOneOfAKindAtATime, [this] { return CreateCoinWenDie(0.0f); });
    reserve.add(kMostCoinRemovalsAtOnce, [this] { return Delaydestroi(); });
    reserve.add(kOneOfAKindAtATime, [this] { return creacoinforitemfly(0.0f); });
    reserve.add(kOneOfAKindAtATime, [this] { return createcoinforitemflylong(0.0f); });
}

void Makesupway::createallitem(float transformz, createitemposition stylecreate) {
    const Spot spot = kSpots[static_cast<int>(stylecreate)];
    tranformitem.z = transformz;
    tranformitem.x = spot.x;
    if (!std::isnan(spot.y)) tranformitem.y = spot.y;
    // Draws 0-7 are x2coin, giay, hutcoin, baycoin, baylongcoin, key, box and van; 8-15 ("x2")
    // place nothing.
    const core::Prefab* kinds[] = {makeitemx2coin,  makeitemnhay, makeitemhutcoin, makeitembay,
                                   makeitembaylong, makeitemkey,  makeitembox,     makeitemvan};
    const int r = scene().random().range(0, kDraws);
    if (r >= static_cast<int>(std::size(kinds))) return;
    if (core::SceneObject* made = copy(kinds[r], tranformitem)) keep(ManagerAllitem, made);
}
