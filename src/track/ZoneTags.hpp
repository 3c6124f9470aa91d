#pragma once
// The tags the travelling zones sort what passes through them by.

#include <algorithm>
#include <array>
#include <string_view>

#include "game/Vocabulary.hpp"

namespace zonetags {

// Power-ups the zones switch on as they come near and remove once passed. Double coins are not
// among them: the zones leave that pickup alone (only the show zone makes it visible).
inline constexpr std::array<std::string_view, 7> kPowerUps = {
    tags::bay, tags::baycao, tags::iteamgiay, tags::hopqua, tags::key, tags::namcham, tags::van,
};
// Obstacle faces: passing one switches its obstacle off.
inline constexpr std::array<std::string_view, 6> kObstacles = {
    tags::die, tags::ship, tags::shipnotdie, tags::thanhchan, tags::cau, tags::taucat,
};
// Roots of the scene's own track pieces, which are never switched off.
inline constexpr std::array<std::string_view, 3> kKeptRoots = {names::map4, names::mainmap, names::maphd};

template <std::size_t... N> constexpr auto joined(const std::array<std::string_view, N>&... lists) {
    std::array<std::string_view, (N + ...)> all{};
    auto at = all.begin();
    ((at = std::copy(lists.begin(), lists.end(), at)), ...);
    return all;
}

// All that each zone reacts to, and so all it looks for along the track: the culling zone switches
// hidden coin groups, coins and power-ups on and removes coins and power-ups, or switches obstacles
// off; the show zone shows power-ups and double coins and removes power-ups.
inline constexpr auto kCullingZoneMeets =
    joined(std::array<std::string_view, 2>{tags::hidecoin, tags::coin}, kPowerUps, kObstacles);
inline constexpr auto kShowZoneMeets = joined(kPowerUps, std::array<std::string_view, 1>{tags::x2coin});
// The zone behind the culling zone switches passed hidden coin groups off.
inline constexpr std::array<std::string_view, 1> kPassedZoneMeets = {tags::hidecoin};

template <std::size_t N> bool among(const std::array<std::string_view, N>& list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace zonetags
