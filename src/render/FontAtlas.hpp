#pragma once
// The game's typeface (DejaVu Sans Bold, shipped in the game's data) baked glyph by glyph into one
// texture of signed distances, so a label stays sharp at any size and gets its outline for free.
// The letters the screens use are baked ahead (off the main thread, while the window opens), any
// other the first time it is drawn; the atlas of those baked ahead can be kept and restored at the
// next start instead of baked again. The atlas starts small and grows taller as it fills; only the
// rows baked since the last upload are sent to the texture.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/Gl.hpp"

namespace render {

class FontAtlas {
public:
    // The height glyphs are baked at, in atlas pixels; texts scale from it.
    static constexpr float kBakeHeight = 48.0f;
    // The distance the texture stores at the glyph's edge, and at the outline drawn around it.
    static constexpr float kEdge = 180.0f / 255.0f;
    static constexpr float kOutlineEdge = 90.0f / 255.0f;

    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // atlas pixels (they stay put as the atlas grows)
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // quad from the pen, baked pixels, y down
        float advance = 0;
    };

    // The font file in the game's data folder, which ships with the game.
    static std::filesystem::path fontIn(const std::filesystem::path& gameData);
    // Loads the font; on failure nothing, and `error` in words.
    static std::unique_ptr<FontAtlas> load(const std::filesystem::path& file, std::string& error);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The letters of the game's own texts (printable ASCII), for bake() ahead of the first frame.
    static const std::u32string& commonLetters();

    // The glyph of a character, baked on first use; a character the font lacks shows as U+FFFD.
    const Glyph& glyph(char32_t c);
    // Bakes every letter of `letters` not baked yet. Touches no OpenGL, so it may run on another
    // thread while nothing else uses the atlas.
    void bake(const std::u32string& letters);

    // The atlas as it stands, to keep; restore() takes it back on a later start of the same font
    // file. keptName() tells one font file and way of baking from another (it reads the
    // whole font file: ask once).
    std::string kept() const;
    std::string keptName() const;
    // Takes back a kept atlas in place of the glyphs baked so far; false (nothing changed) when it
    // is not one whole.
    bool restore(std::string_view kept);
    float kerning(char32_t a, char32_t b) const;
    float ascent() const { return ascent_; }
    float descent() const { return descent_; } // negative
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    // The width of one line of text at the baked height.
    float measure(const std::u32string& line);

    // The texture, bound, with every glyph baked so far sent to it.
    GLuint texture();
    std::size_t glyphsBaked() const { return glyphs_.size(); }
    int width() const;
    int height() const { return height_; }

private:
    FontAtlas() = default;
    Glyph bakeGlyph(char32_t c);
    // Room for a glyph of w x h at the pen, the atlas grown taller where it must be; false when
    // it is full.
    bool makeRoom(int w, int h);
    void grow();

    std::vector<unsigned char> file_;
    struct Info;
    std::unique_ptr<Info> info_;
    float scale_ = 1.0f;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<unsigned char> pixels_; // the atlas, row by row, for uploads and growing
    int height_ = 0;
    int penX_ = 0, penY_ = 0, shelfHeight_ = 0;
    // The rows baked since the last upload, [dirtyFrom_, dirtyTo_).
    int dirtyFrom_ = 0, dirtyTo_ = 0;
    GLuint texture_ = 0;
    int textureHeight_ = 0;
};

} // namespace render
