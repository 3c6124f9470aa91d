#pragma once
// Scene content of the pickups and the travelling zones: the coin and power-up prefabs the track
// copies, and the culling and show zones that ride along with the runner.
//
// Every pickup is a prefab whose copies recycle the storage of destroyed ones, so a long run
// allocates nothing once warm. A coin is a sphere trigger tagged "coin" with its spinning disc
// "Coincon"; a power-up is a 1 m box trigger tagged with its pickup, whose model "conitem" stays
// hidden until the show zone shows it. Their behaviours stay off until the culling zone switches
// them on.

#include <array>
#include <string_view>

#include "game/Vocabulary.hpp"

namespace core {
class Scene;
}

namespace content {

// The prefab names, the names of the track assembler's template fields.
namespace pickups {
inline constexpr std::string_view makeitemcoin = prefabs::makeitemcoin;
inline constexpr std::string_view makeitemx2coin = prefabs::makeitemx2coin;
inline constexpr std::string_view makeitemnhay = prefabs::makeitemnhay; // sneakers
inline constexpr std::string_view makeitemhutcoin = prefabs::makeitemhutcoin;
inline constexpr std::string_view makeitembay = prefabs::makeitembay;
inline constexpr std::string_view makeitembaylong = prefabs::makeitembaylong;
inline constexpr std::string_view makeitemkey = prefabs::makeitemkey;
inline constexpr std::string_view makeitembox = prefabs::makeitembox;
inline constexpr std::string_view makeitemvan = prefabs::makeitemvan;
// The coins lying at the start of the yard, which look after themselves.
inline constexpr std::string_view coinitro = "coinitro";
// The flash and sound the runner leaves where it takes a coin.
inline constexpr std::string_view destroicoin = "destroicoin";
inline constexpr std::array<std::string_view, 8> kPowerUps = {
    makeitemx2coin, makeitemnhay, makeitemhutcoin, makeitembay, makeitembaylong, makeitemkey, makeitembox, makeitemvan,
};
} // namespace pickups

// The zones' reach around the runner along the track: what lies between these distances behind
// and ahead of it is inside.
inline constexpr float kZoneBehind = 10.0f;
inline constexpr float kCullingZoneAhead = 20.0f; // coins within the magnet's reach are switched on
inline constexpr float kShowZoneAhead = 60.0f;    // power-ups come into view this far ahead
inline constexpr float kPassedZoneLength = 10.0f; // behind the culling zone: passed hidden coins go off

// Registers the coin, power-up and coin-effect prefabs (inside or outside Scene::build).
void registerPickupPrefabs(core::Scene& scene);
// The culling zone "goodCPU", the show zone "GoddCPUshow" and, behind them, "HidecoinEffct",
// riding on the runner "Player"; call inside Scene::build after buildRunner.
void buildTravellingZones(core::Scene& scene);
// Registers the statics of the classes built here (once per process).
void registerPickupStatics();

} // namespace content
