/*
 * Loads the game's font and bakes its letters, each on first use, as distance fields into one
 * square single-channel image that is copied to an OpenGL texture. glyph() looks a letter up in
 * glyphs_ and calls bake() for a new one, which writes to pixels_ and sets dirty_; texture()
 * uploads the image when that flag is set. A text's glyphs therefore have to be asked for before
 * texture(), or new ones are missing from that upload. Loading and measuring need no OpenGL
 * context, but texture() does, and so does the destructor once a texture exists.
 */
#include "desktop/FontAtlas.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "core/base/Log.hpp"
#include "desktop/GlFunctions.hpp"
#include "desktop/Utf8.hpp"

namespace desktop {
namespace {

constexpr int kAtlasSide = 1024;
// Room around each glyph for its distance field (and so its outline).
constexpr int kPadding = 5;
// How much the field's value changes per pixel of distance from the outline. Across kPadding that
// is 5 x 36 = 180 of the 255 steps, so the two constants depend on each other.
constexpr float kDistancePerPixel = 36.0f;
constexpr const char* kFontName = "DejaVuSans-Bold.ttf";
constexpr const char* kFontPackage = "fonts-dejavu-core";

} // namespace

struct FontAtlas::Info {
    // Keeps pointing into the file's bytes instead of copying them, so file_ must stay unchanged
    // for as long as the atlas lives.
    stbtt_fontinfo font;
};

std::optional<std::filesystem::path> FontAtlas::findFont() {
    std::vector<std::filesystem::path> folders = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF",
                                                  "/usr/share/fonts/dejavu", "/usr/local/share/fonts",
                                                  "/usr/share/fonts/truetype"};
    if (const char* home = std::getenv("HOME"))
        folders.emplace_back(std::filesystem::path(home) / ".local/share/fonts");
    // The first folder holding the file wins, the user's own coming last. Passing an error code
    // makes an unreadable folder count as a miss instead of throwing.
    for (const auto& folder : folders) {
        std::error_code ec;
        const auto file = folder / kFontName;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

std::unique_ptr<FontAtlas> FontAtlas::load(std::string& error) {
    const auto file = findFont();
    if (!file) {
        error =
            std::string("the game's font ") + kFontName + " is not installed: install the " + kFontPackage + " package";
        return nullptr;
    }
    return load(*file, error);
}

std::unique_ptr<FontAtlas> FontAtlas::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    atlas->file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    atlas->info_ = std::make_unique<Info>();
    // A file that could not be opened reads as empty, and that is tested first because the offset
    // lookup reads the bytes. Index 0 is the first font if the file is a collection.
    if (atlas->file_.empty() || !stbtt_InitFont(&atlas->info_->font, atlas->file_.data(),
                                                stbtt_GetFontOffsetForIndex(atlas->file_.data(), 0))) {
        error = "cannot read the font " + file.string() + ": reinstall the " + kFontPackage + " package";
        return nullptr;
    }
    const stbtt_fontinfo& font = atlas->info_->font;
    // From font units to pixels at kBakeHeight; the line metrics, advances and kerning all use
    // this scale.
    atlas->scale_ = stbtt_ScaleForPixelHeight(&font, kBakeHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    atlas->ascent_ = static_cast<float>(ascent) * atlas->scale_;
    atlas->descent_ = static_cast<float>(descent) * atlas->scale_;
    atlas->lineGap_ = static_cast<float>(gap) * atlas->scale_;
    atlas->pixels_.assign(static_cast<std::size_t>(kAtlasSide) * kAtlasSide, 0);
    return atlas;
}

FontAtlas::~FontAtlas() {
    if (texture_) gl::DeleteTextures(1, &texture_);
}

const FontAtlas::Glyph& FontAtlas::glyph(char32_t c) {
    if (const auto it = glyphs_.find(c); it != glyphs_.end()) return it->second;
    // Index 0 means the font lacks the letter. The space is let through whatever the font says, so
    // that it does not turn into the replacement sign.
    const bool known = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(c)) != 0 || c == U' ';
    // The replacement's glyph is stored under the missing letter too, so the font is asked only
    // once. The replacement itself goes on to bake() even when the font lacks it, which ends the
    // recursion.
    if (!known && c != kReplacementCharacter) return glyphs_[c] = glyph(kReplacementCharacter);
    return glyphs_[c] = bake(c);
}

FontAtlas::Glyph FontAtlas::bake(char32_t c) {
    const stbtt_fontinfo& font = info_->font;
    Glyph g;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font, static_cast<int>(c), &advance, &bearing);
    // Set before the early returns below, so a blank glyph still moves the text along.
    g.advance = static_cast<float>(advance) * scale_;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf =
        stbtt_GetCodepointSDF(&font, scale_, static_cast<int>(c), kPadding, static_cast<unsigned char>(kEdge * 255.0f),
                              kDistancePerPixel, &w, &h, &xoff, &yoff);
    if (!sdf) return g; // a blank (the space)
    // Glyphs stand in rows. With penX_ at 1000, a glyph 30 wide would end at 1030, past 1024, so
    // it starts a new row below the tallest glyph of the current one.
    if (penX_ + w > kAtlasSide) {
        penX_ = 0;
        penY_ += shelfHeight_;
        shelfHeight_ = 0;
    }
    // No room is left: the glyph keeps its advance but gets no picture, and glyph() stores it that
    // way, so it is not tried again. The warning is given once per run.
    if (penY_ + h > kAtlasSide) {
        stbtt_FreeSDF(sdf, nullptr);
        static bool told = false;
        if (!told) core::Log::warning("the text atlas is full; new letters show as blanks");
        told = true;
        return g;
    }
    for (int row = 0; row < h; ++row)
        std::copy_n(sdf + static_cast<std::ptrdiff_t>(row) * w, w,
                    pixels_.begin() + static_cast<std::ptrdiff_t>(penY_ + row) * kAtlasSide + penX_);
    stbtt_FreeSDF(sdf, nullptr);
    const float side = kAtlasSide;
    g.u0 = static_cast<float>(penX_) / side;
    g.v0 = static_cast<float>(penY_) / side;
    g.u1 = static_cast<float>(penX_ + w) / side;
    g.v1 = static_cast<float>(penY_ + h) / side;
    // Offsets from the pen position on the baseline, y growing downwards; they already include the
    // padding.
    g.x0 = static_cast<float>(xoff);
    g.y0 = static_cast<float>(yoff);
    g.x1 = static_cast<float>(xoff + w);
    g.y1 = static_cast<float>(yoff + h);
    // The spare pixel, here and below the row, keeps linear filtering from picking up a
    // neighbouring glyph.
    penX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h + 1);
    dirty_ = true;
    return g;
}

float FontAtlas::kerning(char32_t a, char32_t b) const {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(a), static_cast<int>(b))) *
           scale_;
}

// The width is in pixels at kBakeHeight. Kerning is added between neighbours only, and an empty
// line measures 0. Letters not seen before are baked on the way.
float FontAtlas::measure(const std::u32string& line) {
    float width = 0.0f;
    for (std::size_t i = 0; i < line.size(); ++i) {
        width += glyph(line[i]).advance;
        if (i + 1 < line.size()) width += kerning(line[i], line[i + 1]);
    }
    return width;
}

GLuint FontAtlas::texture() {
    if (!texture_) {
        gl::GenTextures(1, &texture_);
        gl::BindTexture(GL_TEXTURE_2D, texture_);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Uploads everything baked so far, so the flag is cleared and the block below is skipped
        // on the first call.
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSide, kAtlasSide, 0, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
        dirty_ = false;
    }
    // However many glyphs were baked since the last call, the whole image is sent once. When
    // nothing changed the texture is not bound here, so callers have to bind it themselves.
    if (dirty_) {
        gl::BindTexture(GL_TEXTURE_2D, texture_);
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kAtlasSide, kAtlasSide, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
        dirty_ = false;
    }
    return texture_;
}

} // namespace desktop
