#pragma once
// Reading back what was drawn (render tests, --screenshot) and writing it as a PNG.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace desktop {

// RGBA pixels, rows from the top.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // The pixel at (x, y) counted from the bottom-left, as screen positions are.
    const std::uint8_t* at(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(x)) *
                                 4;
    }
};

// The back buffer's pixels (before it is shown).
Pixels readBackBuffer(int width, int height);
// False with the reason in `error` when the file cannot be written.
bool writePng(const Pixels& pixels, const std::filesystem::path& file, std::string& error);

} // namespace desktop
