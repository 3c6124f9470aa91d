#pragma once
// The textures meshes are drawn over (core::Texture), made in code: noise, courses, panels,
// windows and a soft spot, each tiling seamlessly, with their smaller levels for the distance. They
// are made once and kept in the cache folder with the other kept files, so that a later start
// reads them instead; a kept set that is damaged or of another making is made again.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/Gl.hpp"

#include "core/scene/Mesh.hpp"

namespace render {

class CacheFolder;

// Every level of every layer, largest first, layer after layer within a level.
struct TexturePixels {
    static constexpr int kSize = 128; // the largest level's side
    static constexpr int kLevels = 8; // down to 1 x 1
    std::vector<std::uint8_t> rgba;

    static std::size_t levelBytes(int level) {
        const auto side = static_cast<std::size_t>(kSize >> level);
        return side * side * 4 * core::kTextureCount;
    }
    static std::size_t levelOffset(int level);
    // The pixel of `layer` at (x, y) of the largest level.
    const std::uint8_t* at(core::Texture layer, int x, int y) const;
};

// Makes every layer and its levels.
TexturePixels makeTextures();

class TextureSet {
public:
    // Takes the kept set from `folder`, or makes it and keeps it there; then hands it to the
    // driver as one array of layers. Needs the context current.
    explicit TextureSet(CacheFolder& folder);
    ~TextureSet();
    TextureSet(const TextureSet&) = delete;
    TextureSet& operator=(const TextureSet&) = delete;

    void bind(GLenum unit) const;
    // Whether this start took the set from the folder rather than making it.
    bool wasKept() const { return kept_; }

    // The name the set is kept under: it changes with what is made.
    static std::string keptName();

private:
    GLuint texture_ = 0;
    bool kept_ = false;
};

} // namespace render
