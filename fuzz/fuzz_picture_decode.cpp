// Picture decoding on arbitrary bytes: what a promotional picture download may hold.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/media/PictureDecode.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const core::DecodedPicture decoded =
        core::decodePicture(std::string_view(reinterpret_cast<const char*>(data), size));
    // A decoded picture holds exactly its width times its height in RGBA pixels.
    if (decoded.picture &&
        decoded.picture->rgba.size() != static_cast<std::size_t>(decoded.picture->width) * decoded.picture->height * 4)
        __builtin_trap();
    return 0;
}
