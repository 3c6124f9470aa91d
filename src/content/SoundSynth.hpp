#pragma once
// The game's nine sounds, made by code at start-up (no sound files): the background music, the
// officer's siren, the swipe, the coin, the rumble, the pickup, the click, the revive and the
// new-record fanfare, each for the sound player of that name and as long as its clip.

#include <string_view>
#include <vector>

namespace content {

inline constexpr int kSynthRate = 44100;

// `seconds` of the sound of the player named `player` at kSynthRate; silence for another name.
std::vector<float> synthesiseSound(std::string_view player, float seconds);

} // namespace content
