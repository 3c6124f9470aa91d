#pragma once
// Decoding the game's texts (UTF-8: the Vietnamese names, the symbols of the HUD). A malformed
// sequence yields U+FFFD and decoding goes on at the next byte, so no text can stop the drawing.

#include <string>
#include <string_view>

namespace render {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

std::u32string decodeUtf8(std::string_view text);

} // namespace render
