/*
 * Copies the frame just drawn out of OpenGL into top-down RGBA rows, and encodes such rows as a
 * PNG in memory before they go to disk.
 */
#include "desktop/Screenshot.hpp"

#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "core/base/RegularFile.hpp"
#include "render/GlFunctions.hpp"

namespace desktop {

Pixels readBackBuffer(int width, int height) {
    Pixels p;
    p.width = width;
    p.height = height;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    render::gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    render::gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    p.rgba.resize(bottomUp.size());
    // OpenGL returns the bottom row first, so the rows are copied in reverse: with a height of 3,
    // row 0 comes from row 2. Pixels::at counts on this order.
    for (int y = 0; y < height; ++y)
        std::memcpy(p.rgba.data() + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
    return p;
}

bool writePng(const Pixels& pixels, const std::filesystem::path& file, std::string& error) {
    // Made in memory and written whole, so a picture cut short (a full disk) is told, not kept.
    std::string png;
    const auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    // Stands as the reason if encoding fails, since the && then skips the write; `why` is also
    // handed to the write for its own reason.
    std::string why = "cannot encode the picture";
    if (stbi_write_png_to_func(append, &png, pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4) &&
        core::RegularFile::write(file, png, core::RegularFile::Kind::Asked, why))
        return true;
    error = "cannot write " + file.string() + ": " + why;
    return false;
}

} // namespace desktop
