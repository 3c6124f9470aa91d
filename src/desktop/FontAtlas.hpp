#pragma once
// The game's typeface (DejaVu Sans Bold, found on the system) baked glyph by glyph, as they are
// first drawn, into one texture of signed distances, so a label stays sharp at any size and gets
// its outline for free. Start-up bakes nothing; a text's new letters are baked when it is drawn.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <GL/glcorearb.h>

namespace desktop {

class FontAtlas {
public:
    // The height glyphs are baked at, in atlas pixels; texts scale from it.
    static constexpr float kBakeHeight = 48.0f;
    // The distance the texture stores at the glyph's edge, and at the outline drawn around it.
    static constexpr float kEdge = 180.0f / 255.0f;
    static constexpr float kOutlineEdge = 90.0f / 255.0f;

    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // atlas texture coordinates
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // quad from the pen, baked pixels, y down
        float advance = 0;
    };

    // The DejaVu font file, looked for where Debian and other systems install it.
    static std::optional<std::filesystem::path> findFont();
    // Loads the font; on failure nothing, and `error` names the package to install.
    static std::unique_ptr<FontAtlas> load(std::string& error);
    static std::unique_ptr<FontAtlas> load(const std::filesystem::path& file, std::string& error);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The glyph of a character, baked on first use; a character the font lacks shows as U+FFFD.
    const Glyph& glyph(char32_t c);
    float kerning(char32_t a, char32_t b) const;
    float ascent() const { return ascent_; }
    float descent() const { return descent_; } // negative
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    // The width of one line of text at the baked height.
    float measure(const std::u32string& line);

    // The texture, with every glyph baked so far sent to it.
    GLuint texture();
    std::size_t glyphsBaked() const { return glyphs_.size(); }

private:
    FontAtlas() = default;
    Glyph bake(char32_t c);

    std::vector<unsigned char> file_;
    struct Info;
    std::unique_ptr<Info> info_;
    float scale_ = 1.0f;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<unsigned char> pixels_;
    int penX_ = 0, penY_ = 0, shelfHeight_ = 0;
    bool dirty_ = true;
    GLuint texture_ = 0;
};

} // namespace desktop
