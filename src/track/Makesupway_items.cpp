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

} // namespace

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
