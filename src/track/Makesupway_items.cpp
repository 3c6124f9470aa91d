// Power-ups where a coin layout asks for one: a spot, and a draw in which each of the eight kinds
// has a chance of one in sixteen and half of the draws place nothing.

#include <cmath>

#include "core/scene/Scene.hpp"
#include "track/Makesupway.hpp"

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
// longest and a short flight's, and a few of each power-up (a set's and a trail's end).
constexpr int kMostCoins = 600;
constexpr int kMostOfEachPowerUp = 8;
// Where the warming copies stand for their one frame: away from the track and its zones.
constexpr core::Vec3 kOutOfTheWay{0.0f, -1000.0f, -10000.0f};
// The most coin patterns waiting for their frame at once (two sets' layout steps and a clearing's
// lines together), and the most power-ups the list holds (double coins stay until a clearing).
constexpr int kMostPatternsAtOnce = 16;
constexpr std::size_t kMostListedPowerUps = 128;

} // namespace

void Makesupway::warmPickupPools() {
    const std::pair<const core::Prefab*, int> warm[] = {
        {makeitemcoin, kMostCoins},         {makeitemx2coin, kMostOfEachPowerUp},
        {makeitemnhay, kMostOfEachPowerUp}, {makeitemhutcoin, kMostOfEachPowerUp},
        {makeitembay, kMostOfEachPowerUp},  {makeitembaylong, kMostOfEachPowerUp},
        {makeitemkey, kMostOfEachPowerUp},  {makeitembox, kMostOfEachPowerUp},
        {makeitemvan, kMostOfEachPowerUp},
    };
    for (const auto& [prefab, count] : warm)
        for (int i = 0; i < count; ++i)
            if (core::SceneObject* made = copy(prefab, kOutOfTheWay)) scene().destroy(*made);
    ManagerAllcoin.reserve(static_cast<std::size_t>(kMostCoins));
    ManagerAllitem.reserve(kMostListedPowerUps);
    // The routines of coin patterns come from pooled storage too: as many as a run has at once are
    // started here as lines of no coins (nothing is laid), and their storage is back in the pool a
    // frame later.
    for (int i = 0; i < kMostPatternsAtOnce; ++i)
        startRoutine(Createitem(0, 0.0f, stylecreatecoin::line, stylecreatecoinposisition::foritemfle));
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
