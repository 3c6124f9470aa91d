/*
 * Turns a font file into signed-distance glyphs packed on shelves in one single-channel image, and
 * mirrors that image in an OpenGL texture. A lookup through glyph() bakes a character on its first
 * use: bakeGlyph() asks makeRoom() for a place at the pen, copies the distances into pixels_ and
 * widens the dirty row range. texture() later uploads the whole image or just those rows, so it
 * belongs after the frame's lookups and measurements, which may bake more. Baking needs no
 * graphics context; uploading does. kept() and restore() carry the glyphs, pen and pixels across
 * runs as raw bytes.
 */
#include "render/FontAtlas.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "core/base/Hash.hpp"
#include "core/base/Log.hpp"
#include "core/base/RegularFile.hpp"
#include "render/CacheFolder.hpp"
#include "render/GlFunctions.hpp"
#include "render/Utf8.hpp"

namespace render {
namespace {

// The atlas is this wide; it starts this tall, room for every common letter, and doubles its
// height when full, up to the million texels it may hold.
constexpr int kAtlasWidth = 512;
constexpr int kFirstHeight = 512;
// 512 x 2048 is 1,048,576 texels, reached from the first height in two doublings: 512, 1024, 2048.
constexpr int kMostHeight = 2048;
// The characters of the game's texts, baked ahead: the printable ASCII range.
constexpr char32_t kFirstCommon = U' ';
constexpr char32_t kLastCommon = U'~';
// Room around each glyph for its distance field (and so its outline).
constexpr int kPadding = 5;
// Stored distance lost per baked pixel outward from the edge value of 180. Over the padding of 5
// pixels it falls 5 x 36 = 180, just reaching 0 at the bitmap's border; the outline value of 90
// lies 2.5 pixels out. Padding, slope and edge value therefore have to change together.
constexpr float kDistancePerPixel = 36.0f;
// Where the font file lies in the game's data.
constexpr const char* kFontFile = "fonts/DejaVuSans-Bold.ttf";

} // namespace

struct FontAtlas::Info {
    // Points into file_ rather than copying it, so those bytes must stay unmoved and unchanged for
    // as long as glyphs are baked or kerned.
    stbtt_fontinfo font;
};

std::filesystem::path FontAtlas::fontIn(const std::filesystem::path& gameData) { return gameData / kFontFile; }

std::unique_ptr<FontAtlas> FontAtlas::load(const std::filesystem::path& file, std::string& error) {
    // Read only if it is a regular file: a named pipe in the font's place would hold the window for good.
    constexpr std::size_t kLargestFont = 64 << 20;
    const core::RegularFile::Contents bytes = core::RegularFile::read(file, kLargestFont);
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    atlas->file_.assign(bytes.bytes.begin(), bytes.bytes.end());
    atlas->info_ = std::make_unique<Info>();
    // The empty test comes first because the calls after it read the font's header from the data.
    if (atlas->file_.empty() || !stbtt_InitFont(&atlas->info_->font, atlas->file_.data(),
                                                stbtt_GetFontOffsetForIndex(atlas->file_.data(), 0))) {
        error = "cannot read the game's font " + file.string() + ": the game's data folder is incomplete";
        return nullptr;
    }
    const stbtt_fontinfo& font = atlas->info_->font;
    // This scale makes ascent minus descent span kBakeHeight, 48 pixels; every font-unit measure
    // below is multiplied by it.
    atlas->scale_ = stbtt_ScaleForPixelHeight(&font, kBakeHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    atlas->ascent_ = static_cast<float>(ascent) * atlas->scale_;
    atlas->descent_ = static_cast<float>(descent) * atlas->scale_;
    atlas->lineGap_ = static_cast<float>(gap) * atlas->scale_;
    atlas->height_ = kFirstHeight;
    atlas->pixels_.assign(static_cast<std::size_t>(kAtlasWidth) * kFirstHeight, 0);
    return atlas;
}

const std::u32string& FontAtlas::commonLetters() {
    static const std::u32string letters = [] {
        std::u32string s;
        for (char32_t c = kFirstCommon; c <= kLastCommon; ++c)
            s.push_back(c);
        return s;
    }();
    return letters;
}

int FontAtlas::width() const { return kAtlasWidth; }

FontAtlas::~FontAtlas() {
    // texture_ stays 0 until the first upload, so an atlas that was only baked can be destroyed
    // without a context; an uploaded one needs its context current.
    if (texture_) gl::DeleteTextures(1, &texture_);
}

const FontAtlas::Glyph& FontAtlas::glyph(char32_t c) {
    if (const auto it = glyphs_.find(c); it != glyphs_.end()) return it->second;
    const bool known = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(c)) != 0 || c == U' ';
    // The fallback is copied under c too, so the next lookup ends at the first line. Exempting
    // U+FFFD itself stops endless recursion in a font that lacks it.
    if (!known && c != kReplacementCharacter) return glyphs_[c] = glyph(kReplacementCharacter);
    return glyphs_[c] = bakeGlyph(c);
}

void FontAtlas::bake(const std::u32string& letters) {
    for (const char32_t c : letters)
        glyph(c);
}

FontAtlas::Glyph FontAtlas::bakeGlyph(char32_t c) {
    const stbtt_fontinfo& font = info_->font;
    Glyph g;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font, static_cast<int>(c), &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale_;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf =
        stbtt_GetCodepointSDF(&font, scale_, static_cast<int>(c), kPadding, static_cast<unsigned char>(kEdge * 255.0f),
                              kDistancePerPixel, &w, &h, &xoff, &yoff);
    // The advance is already set, so a blank still moves the pen, with an empty quad.
    if (!sdf) return g; // a blank (the space)
    if (!makeRoom(w, h)) {
        stbtt_FreeSDF(sdf, nullptr);
        static bool told = false;
        if (!told) core::Log::warning("the text atlas is full; new letters show as blanks");
        told = true;
        // The caller stores this blank, so the letter keeps its spacing and is not tried again at
        // each draw.
        return g;
    }
    // The bitmap's rows are w wide, the atlas's 512: with the pen at (10, 20), row 2 starts at 22
    // x 512 + 10 = 11274.
    for (int row = 0; row < h; ++row)
        std::copy_n(sdf + static_cast<std::ptrdiff_t>(row) * w, w,
                    pixels_.begin() + static_cast<std::ptrdiff_t>(penY_ + row) * kAtlasWidth + penX_);
    stbtt_FreeSDF(sdf, nullptr);
    g.u0 = static_cast<float>(penX_);
    g.v0 = static_cast<float>(penY_);
    g.u1 = static_cast<float>(penX_ + w);
    g.v1 = static_cast<float>(penY_ + h);
    // An empty range is replaced, not widened: after an upload both ends are 0, and taking the
    // minimum would stretch a glyph at rows 100 to 140 back to row 0.
    const bool clean = dirtyFrom_ >= dirtyTo_;
    dirtyFrom_ = clean ? penY_ : std::min(dirtyFrom_, penY_);
    dirtyTo_ = clean ? penY_ + h : std::max(dirtyTo_, penY_ + h);
    // Offsets from the pen to the padded bitmap's corner; y runs down, so the top of a letter
    // standing on the baseline is negative.
    g.x0 = static_cast<float>(xoff);
    g.y0 = static_cast<float>(yoff);
    g.x1 = static_cast<float>(xoff + w);
    g.y1 = static_cast<float>(yoff + h);
    // One spare texel to the right, and one below through the shelf height, keeps linear filtering
    // from mixing neighbouring glyphs.
    penX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h + 1);
    return g;
}

// Glyphs are laid left to right on shelves as tall as their tallest, a new shelf under the last.
bool FontAtlas::makeRoom(int w, int h) {
    // With the pen at 480, a glyph 40 wide would end at 520, past 512, so it opens a new shelf.
    if (penX_ + w > kAtlasWidth) {
        penX_ = 0;
        penY_ += shelfHeight_;
        shelfHeight_ = 0;
    }
    while (penY_ + h > height_) {
        if (height_ >= kMostHeight) return false;
        grow();
    }
    return true;
}

// Twice as tall: the rows so far stay where they are, so every glyph keeps its place.
void FontAtlas::grow() {
    // The height now differs from textureHeight_, which makes texture() send the whole image
    // again.
    height_ *= 2;
    pixels_.resize(static_cast<std::size_t>(kAtlasWidth) * height_, 0);
}

float FontAtlas::kerning(char32_t a, char32_t b) const {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(a), static_cast<int>(b))) *
           scale_;
}

float FontAtlas::measure(const std::u32string& line) {
    float width = 0.0f;
    for (std::size_t i = 0; i < line.size(); ++i) {
        width += glyph(line[i]).advance;
        // Kerning belongs to pairs, so the last letter adds none.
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
    }
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // textureHeight_ starts at 0, so the first call lands here, as does a restored atlas of
    // another height, even a shorter one.
    if (textureHeight_ != height_) {
        // new, or grown: the whole atlas
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasWidth, height_, 0, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
        textureHeight_ = height_;
    } else if (dirtyFrom_ < dirtyTo_) {
        gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyFrom_, kAtlasWidth, dirtyTo_ - dirtyFrom_, GL_RED, GL_UNSIGNED_BYTE,
                          pixels_.data() + static_cast<std::ptrdiff_t>(dirtyFrom_) * kAtlasWidth);
    }
    dirtyFrom_ = dirtyTo_ = 0;
    return texture_;
}

namespace {

// A kept atlas: its size and pen, each glyph with its character, then the atlas's rows.
struct KeptHead {
    // Both structs are stored as they lie in memory, 20 and 40 bytes. Their layout is not part of
    // keptName()'s key, so a changed layout needs a changed key text.
    std::uint32_t glyphs;
    std::int32_t height, penX, penY, shelfHeight;
};
struct KeptGlyph {
    std::uint32_t character;
    FontAtlas::Glyph glyph;
};

} // namespace

std::string FontAtlas::keptName() const {
    // what changes the baked pixels: the font file, and the way it is baked
    const std::uint64_t file = core::Fnv1a().add({reinterpret_cast<const char*>(file_.data()), file_.size()}).value();
    char key[160];
    std::snprintf(key, sizeof key, "atlas 1 %016llx %d %d %.3f %d %.3f %.4f", static_cast<unsigned long long>(file),
                  kAtlasWidth, kFirstHeight, kBakeHeight, kPadding, kDistancePerPixel, kEdge);
    return CacheFolder::nameFor(key, ".letters");
}

std::string FontAtlas::kept() const {
    const KeptHead head{static_cast<std::uint32_t>(glyphs_.size()), height_, penX_, penY_, shelfHeight_};
    std::string out(reinterpret_cast<const char*>(&head), sizeof head);
    for (const auto& [c, g] : glyphs_) {
        const KeptGlyph entry{static_cast<std::uint32_t>(c), g};
        out.append(reinterpret_cast<const char*>(&entry), sizeof entry);
    }
    out.append(reinterpret_cast<const char*>(pixels_.data()), pixels_.size());
    return out;
}

bool FontAtlas::restore(std::string_view kept) {
    KeptHead head{};
    if (kept.size() < sizeof head) return false;
    std::memcpy(&head, kept.data(), sizeof head);
    const bool shaped = head.height >= kFirstHeight && head.height <= kMostHeight && head.penX >= 0 &&
                        head.penX <= kAtlasWidth && head.penY >= 0 && head.shelfHeight >= 0 &&
                        head.penY + head.shelfHeight <= head.height && head.glyphs <= 1u << 16;
    // A negative height would wrap here, but the result is used only once shaped holds.
    const std::size_t rows = static_cast<std::size_t>(kAtlasWidth) * static_cast<std::size_t>(head.height);
    // The length must match exactly: 95 glyphs at height 512 make 20 + 95 x 40 + 262144 = 265964
    // bytes. Nothing in the atlas has been touched yet, so a refusal leaves it as it was.
    if (!shaped || kept.size() != sizeof head + head.glyphs * sizeof(KeptGlyph) + rows) return false;
    std::unordered_map<char32_t, Glyph> glyphs;
    const char* at = kept.data() + sizeof head;
    for (std::uint32_t i = 0; i < head.glyphs; ++i, at += sizeof(KeptGlyph)) {
        KeptGlyph entry{};
        // Copied out because bytes in a string view need not be aligned for the struct.
        std::memcpy(&entry, at, sizeof entry);
        glyphs[static_cast<char32_t>(entry.character)] = entry.glyph;
    }
    // References that glyph() gave out earlier end here.
    glyphs_ = std::move(glyphs);
    // The loop has left `at` just past the last glyph, where the rows begin.
    pixels_.assign(at, at + rows);
    height_ = head.height;
    penX_ = head.penX;
    penY_ = head.penY;
    shelfHeight_ = head.shelfHeight;
    // All rows are marked dirty, since a texture already of this height would otherwise keep its
    // old pixels.
    dirtyFrom_ = 0;
    dirtyTo_ = height_;
    return true;
}

} // namespace render
