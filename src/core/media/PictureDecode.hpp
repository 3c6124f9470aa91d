#pragma once
// Decoding downloaded (or shipped) picture files into RGBA pixels: PNG, JPEG, GIF and BMP. A
// picture wider or taller than the limit is refused before its pixels are decoded, so a small file
// that claims a huge size cannot exhaust memory.

#include <optional>
#include <string>
#include <string_view>

#include "core/media/Picture.hpp"

namespace core {

// The largest side a downloaded picture may have.
inline constexpr int kMaxPictureSide = 4096;

enum class PictureDecodeError { None, NotAPicture, TooLarge };

struct DecodedPicture {
    std::optional<Picture> picture;
    PictureDecodeError error = PictureDecodeError::None;
    std::string why; // in words, for the log
};

DecodedPicture decodePicture(std::string_view bytes, int maxSide = kMaxPictureSide);

} // namespace core
