#include "render/TextureSet.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

#include "render/CacheFolder.hpp"
#include "render/GlFunctions.hpp"

namespace render {
namespace {

using core::Texture;

constexpr int kSize = TexturePixels::kSize;
// Raised whenever a layer is made differently, so that a set kept by an older making is not used.
constexpr int kMaking = 1;

// A colour in 0..1.
struct Rgba {
    float r, g, b, a = 1.0f;
};

Rgba grey(float v, float a = 1.0f) { return {v, v, v, a}; }
Rgba mixed(const Rgba& x, const Rgba& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
Rgba scaled(const Rgba& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A number in 0..1 for a lattice point, the same every start.
float hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0x1000000);
}

int wrap(int v, int period) { return ((v % period) + period) % period; }

// Smooth noise that repeats every `period` lattice steps across the tile.
float valueNoise(float x, float y, int period, int seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const float tx = x - fx, ty = y - fy;
    const float sx = tx * tx * (3.0f - 2.0f * tx), sy = ty * ty * (3.0f - 2.0f * ty);
    const auto at = [&](int dx, int dy) { return hash(wrap(x0 + dx, period), wrap(y0 + dy, period), seed); };
    const float top = at(0, 0) + (at(1, 0) - at(0, 0)) * sx;
    const float bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * sx;
    return top + (bottom - top) * sy;
}

// Noise of several scales over the tile (u, v in 0..1), in 0..1.
float fractal(float u, float v, int basePeriod, int octaves, int seed) {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int o = 0, period = basePeriod; o < octaves; ++o, period *= 2, weight *= 0.5f) {
        sum += valueNoise(u * static_cast<float>(period), v * static_cast<float>(period), period, seed + o) * weight;
        total += weight;
    }
    return sum / total;
}

// Stones: the distance to the nearest of a jittered point per cell, and that cell's own tone.
struct Stone {
    float edge; // 0 at the stone's middle, 1 at its rim
    float tone;
};
Stone stones(float u, float v, int cells, int seed) {
    const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    float nearest = 1e9f, second = 1e9f, tone = 0.0f;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int gx = wrap(cx + dx, cells), gy = wrap(cy + dy, cells);
            const float px = static_cast<float>(cx + dx) + hash(gx, gy, seed);
            const float py = static_cast<float>(cy + dy) + hash(gx, gy, seed + 1);
            const float d = std::hypot(px - x, py - y);
            if (d < nearest) {
                second = nearest;
                nearest = d;
                tone = hash(gx, gy, seed + 2);
            } else if (d < second) {
                second = d;
            }
        }
    return {std::clamp(1.0f - (second - nearest) * 2.0f, 0.0f, 1.0f), tone};
}

float smoothStep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

Rgba gravel(float u, float v) {
    const Stone s = stones(u, v, 14, 11);
    const float grain = fractal(u, v, 16, 3, 5);
    const float lit = 0.62f + 0.3f * s.tone - 0.4f * s.edge * s.edge + 0.12f * grain;
    return grey(std::clamp(lit, 0.0f, 1.0f));
}

// Across the bed (u) and along it (v): stones, and a timber sleeper across the middle of the repeat.
Rgba trackBed(float u, float v) {
    const Rgba stonesColour = mixed({0.42f, 0.38f, 0.35f}, {0.62f, 0.58f, 0.53f}, gravel(u, v).r);
    const bool sleeper = v > 0.3f && v < 0.7f && u > 0.04f && u < 0.96f;
    if (!sleeper) return stonesColour;
    const float grain = fractal(u * 0.25f, v, 4, 3, 21);
    const float rim = std::min({v - 0.3f, 0.7f - v, u - 0.04f, 0.96f - u}) < 0.025f ? 0.7f : 1.0f;
    return scaled(Rgba{0.42f, 0.3f, 0.21f}, (0.75f + 0.35f * grain) * rim);
}

// Four courses a repeat, two bricks a course, every other course shifted by half a brick.
Rgba brick(float u, float v) {
    constexpr float kCourses = 4.0f, kBricks = 2.0f, kMortar = 0.06f;
    const float course = v * kCourses;
    const int row = static_cast<int>(course);
    const float along = u * kBricks + (row % 2 == 1 ? 0.5f : 0.0f);
    const int column = static_cast<int>(std::floor(along));
    const float inRow = course - static_cast<float>(row), inBrick = along - std::floor(along);
    if (inRow < kMortar * 2.0f || inBrick < kMortar) return grey(0.86f);
    const float tone = 0.72f + 0.28f * hash(wrap(column, 2 * static_cast<int>(kBricks)), row, 31);
    return grey(tone * (0.88f + 0.12f * fractal(u, v, 16, 2, 33)));
}

// A cast panel a repeat: a dark joint along two of its edges, a fine mottle and a few stains.
Rgba concrete(float u, float v) {
    constexpr float kJoint = 0.02f;
    if (u < kJoint || v < kJoint) return grey(0.55f);
    const float mottle = fractal(u, v, 8, 4, 41);
    const float stain = smoothStep(0.62f, 0.8f, fractal(u, v * 0.5f, 2, 2, 43));
    return grey(0.8f + 0.2f * mottle - 0.15f * stain);
}

// Two by two windows a repeat, each framed in the wall, some lit and some dark.
Rgba windows(float u, float v) {
    const float cu = u * 2.0f, cv = v * 2.0f;
    const int wx = static_cast<int>(cu), wy = static_cast<int>(cv);
    const float x = cu - static_cast<float>(wx), y = cv - static_cast<float>(wy);
    const bool pane = x > 0.22f && x < 0.78f && y > 0.2f && y < 0.8f;
    if (!pane) return grey(0.95f - 0.08f * fractal(u, v, 8, 2, 51));
    const bool sill = y < 0.26f;
    if (sill) return grey(0.7f);
    const bool lit = hash(wx, wy, 53) > 0.55f;
    const float sheen = 0.1f * (1.0f - y);
    return lit ? Rgba{1.0f, 0.86f, 0.55f} : Rgba{0.16f + sheen, 0.22f + sheen, 0.32f + sheen};
}

// Four boards a repeat across v, running along u, with gaps between them.
Rgba planks(float u, float v) {
    const float board = v * 4.0f;
    const int row = static_cast<int>(board);
    const float inBoard = board - static_cast<float>(row);
    if (inBoard < 0.07f) return grey(0.35f);
    const float grain = fractal(u * 0.5f, v * 4.0f, 4, 3, 61 + row);
    return grey(0.7f + 0.25f * grain + 0.05f * hash(row, 0, 63));
}

// Corrugated sheet: ribs across u, with a faint wear.
Rgba metal(float u, float v) {
    constexpr float kRibs = 8.0f;
    const float rib = 0.5f + 0.5f * std::sin(u * kRibs * 2.0f * 3.14159265f);
    return grey(0.78f + 0.14f * rib + 0.08f * fractal(u, v, 4, 2, 71));
}

// White, fully covering at the middle and fading to nothing at the rim.
Rgba softSpot(float u, float v) {
    const float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
    return grey(1.0f, 1.0f - smoothStep(0.15f, 1.0f, r));
}

Rgba layerColour(Texture layer, float u, float v) {
    switch (layer) {
    case Texture::None: return grey(1.0f);
    case Texture::Gravel: return gravel(u, v);
    case Texture::TrackBed: return trackBed(u, v);
    case Texture::Brick: return brick(u, v);
    case Texture::Concrete: return concrete(u, v);
    case Texture::Windows: return windows(u, v);
    case Texture::Planks: return planks(u, v);
    case Texture::Metal: return metal(u, v);
    case Texture::SoftSpot: return softSpot(u, v);
    case Texture::Count: break;
    }
    return grey(1.0f);
}

std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

std::string keptKey() {
    return "railyard textures, making " + std::to_string(kMaking) + ", " + std::to_string(kSize) + " px, " +
           std::to_string(TexturePixels::kLevels) + " levels, " + std::to_string(core::kTextureCount) + " layers";
}

std::size_t totalBytes() { return TexturePixels::levelOffset(TexturePixels::kLevels); }

} // namespace

std::size_t TexturePixels::levelOffset(int level) {
    std::size_t offset = 0;
    for (int l = 0; l < level; ++l)
        offset += levelBytes(l);
    return offset;
}

const std::uint8_t* TexturePixels::at(core::Texture layer, int x, int y) const {
    const auto plane = static_cast<std::size_t>(kSize) * static_cast<std::size_t>(kSize) * 4;
    return rgba.data() + plane * static_cast<std::size_t>(layer) +
           (static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4;
}

TexturePixels makeTextures() {
    TexturePixels t;
    t.rgba.resize(totalBytes());
    std::uint8_t* out = t.rgba.data();
    for (std::size_t layer = 0; layer < core::kTextureCount; ++layer)
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / kSize, v = (static_cast<float>(y) + 0.5f) / kSize;
                const Rgba c = layerColour(static_cast<Texture>(layer), u, v);
                *out++ = byte(c.r);
                *out++ = byte(c.g);
                *out++ = byte(c.b);
                *out++ = byte(c.a);
            }
    // each smaller level the average of four pixels of the one above
    for (int level = 1; level < TexturePixels::kLevels; ++level) {
        const int side = kSize >> level, above = side * 2;
        const std::uint8_t* from = t.rgba.data() + TexturePixels::levelOffset(level - 1);
        for (std::size_t layer = 0; layer < core::kTextureCount; ++layer) {
            const std::uint8_t* plane = from + layer * static_cast<std::size_t>(above * above * 4);
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    for (int c = 0; c < 4; ++c) {
                        const auto px = [&](int dx, int dy) {
                            return static_cast<int>(plane[((2 * y + dy) * above + 2 * x + dx) * 4 + c]);
                        };
                        *out++ = static_cast<std::uint8_t>((px(0, 0) + px(1, 0) + px(0, 1) + px(1, 1) + 2) / 4);
                    }
        }
    }
    return t;
}

std::string TextureSet::keptName() { return CacheFolder::nameFor(keptKey(), ".textures"); }

TextureSet::TextureSet(CacheFolder& folder) {
    TexturePixels pixels;
    const std::string name = folder.on() ? keptName() : std::string();
    if (std::optional<std::string> kept = folder.read(name); kept && kept->size() == totalBytes()) {
        pixels.rgba.assign(kept->begin(), kept->end());
        kept_ = true;
    } else {
        pixels = makeTextures();
        if (folder.on())
            folder.write(name, std::string_view(reinterpret_cast<const char*>(pixels.rgba.data()), pixels.rgba.size()));
    }
    gl::GenTextures(1, &texture_);
    gl::BindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int level = 0; level < TexturePixels::kLevels; ++level) {
        const int side = kSize >> level;
        gl::TexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_RGBA8, side, side, static_cast<GLsizei>(core::kTextureCount), 0,
                       GL_RGBA, GL_UNSIGNED_BYTE, pixels.rgba.data() + TexturePixels::levelOffset(level));
    }
    // the nearest texel of the nearest level: a quarter of the software rasterizer's cost of
    // filtering, and the levels keep the distance from shimmering
    gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, TexturePixels::kLevels - 1);
    gl::BindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

TextureSet::~TextureSet() {
    if (texture_) gl::DeleteTextures(1, &texture_);
}

void TextureSet::bind(GLenum unit) const {
    gl::ActiveTexture(unit);
    gl::BindTexture(GL_TEXTURE_2D_ARRAY, texture_);
}

} // namespace render
