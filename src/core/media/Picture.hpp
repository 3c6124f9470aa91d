#pragma once
// A decoded picture: RGBA8 pixels, rows from the top. Shared by widgets (images, buttons) and the
// HTTP picture download.

#include <cstdint>
#include <memory>
#include <vector>

namespace core {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes
};

using PicturePtr = std::shared_ptr<const Picture>;

} // namespace core
