#include "desktop/Screenshot.hpp"

#include <cerrno>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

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
    for (int y = 0; y < height; ++y)
        std::memcpy(p.rgba.data() + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
    return p;
}

bool writePng(const Pixels& pixels, const std::filesystem::path& file, std::string& error) {
    errno = 0;
    if (stbi_write_png(file.string().c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4))
        return true;
    error = "cannot write " + file.string() + (errno ? std::string(": ") + std::strerror(errno) : std::string());
    return false;
}

} // namespace desktop
