#include "core/media/PictureDecode.hpp"

#include <cstdint>
#include <cstring>
#include <limits>

// The one place stb_image's implementation is compiled. Downloaded pictures are PNG, JPEG, GIF or
// BMP; stb's other readers stay out, the netpbm one for one: it widens a 16-bit file as if its
// samples were 8-bit and reads past the end of its buffer (found by the fuzzer).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#include <stb_image.h>

namespace core {
namespace {

constexpr int kRgba = 4;

struct StbPixels {
    stbi_uc* data = nullptr;
    ~StbPixels() { stbi_image_free(data); }
};

} // namespace

namespace {

// stb's PNG reader sets aside as much memory as a chunk says it holds before it reads the chunk,
// so a file of a few bytes that claims a 2 GB chunk (found by the fuzzer) takes 2 GB. A PNG whose
// chunks run past the end of the file is refused before stb sees it.
bool pngChunksFit(std::string_view bytes) {
    constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    constexpr std::size_t kLengthAndType = 8;
    constexpr std::size_t kCrc = 4;
    if (!bytes.starts_with(kSignature)) return true; // not a PNG: stb's other readers look
    std::size_t at = kSignature.size();
    while (at + kLengthAndType <= bytes.size()) {
        std::uint32_t length = 0;
        for (std::size_t i = 0; i < 4; ++i)
            length = (length << 8) | static_cast<unsigned char>(bytes[at + i]);
        at += kLengthAndType;
        if (length > bytes.size() - at) return false;
        at += length + kCrc;
    }
    return true;
}

// stb's JPEG reader builds a Huffman table from its sixteen code counts before it checks that
// they add up to at most the 256 symbols a table can hold, and writes past the table when they
// do not (found by the fuzzer). Every table the file defines is checked first, wherever its
// marker stands; a false alarm only refuses a picture.
bool jpegHuffmanTablesFit(std::string_view bytes) {
    constexpr std::string_view kStartOfImage("\xff\xd8", 2);
    constexpr char kDefineHuffmanTables = '\xc4';
    constexpr std::size_t kCodeLengths = 16;
    constexpr int kMostSymbols = 256;
    if (!bytes.starts_with(kStartOfImage)) return true; // not a JPEG
    // stb reads zeros past the end of the file
    const auto byteAt = [&](std::size_t at) { return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0; };
    for (std::size_t marker = bytes.find('\xff'); marker != std::string_view::npos;
         marker = bytes.find('\xff', marker + 1)) {
        if (marker + 1 >= bytes.size() || bytes[marker + 1] != kDefineHuffmanTables) continue;
        const int length = (byteAt(marker + 2) << 8) | byteAt(marker + 3);
        int left = length - 2;
        std::size_t at = marker + 4;
        while (left > 0 && at < bytes.size()) {
            int symbols = 0;
            for (std::size_t i = 0; i < kCodeLengths; ++i)
                symbols += byteAt(at + 1 + i);
            if (symbols > kMostSymbols) return false;
            const std::size_t table = 1 + kCodeLengths + static_cast<std::size_t>(symbols);
            at += table;
            left -= static_cast<int>(table);
        }
    }
    return true;
}

} // namespace

DecodedPicture decodePicture(std::string_view bytes, int maxSide) {
    DecodedPicture out;
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        out.error = PictureDecodeError::NotAPicture;
        out.why = bytes.empty() ? "the body is empty" : "the body is too long to be a picture";
        return out;
    }
    if (!pngChunksFit(bytes)) {
        out.error = PictureDecodeError::NotAPicture;
        out.why = "not a picture (a PNG chunk runs past the end of the file)";
        return out;
    }
    if (!jpegHuffmanTablesFit(bytes)) {
        out.error = PictureDecodeError::NotAPicture;
        out.why = "not a picture (a JPEG Huffman table holds more than 256 codes)";
        return out;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        out.error = PictureDecodeError::NotAPicture;
        out.why = std::string("not a picture (") + stbi_failure_reason() + ")";
        return out;
    }
    // A file that claims no pixels at all (a GIF with a zero-wide screen) has nothing to show.
    if (width <= 0 || height <= 0) {
        out.error = PictureDecodeError::NotAPicture;
        out.why = "not a picture (it is " + std::to_string(width) + "x" + std::to_string(height) + ")";
        return out;
    }
    if (width > maxSide || height > maxSide) {
        out.error = PictureDecodeError::TooLarge;
        out.why = "the picture is " + std::to_string(width) + "x" + std::to_string(height) + ", larger than " +
                  std::to_string(maxSide) + "x" + std::to_string(maxSide);
        return out;
    }
    StbPixels pixels;
    pixels.data = stbi_load_from_memory(data, length, &width, &height, &channels, kRgba);
    if (!pixels.data) {
        out.error = PictureDecodeError::NotAPicture;
        out.why = std::string("the picture does not decode (") + stbi_failure_reason() + ")";
        return out;
    }
    if (width <= 0 || height <= 0) {
        out.error = PictureDecodeError::NotAPicture;
        out.why = "the picture decodes to " + std::to_string(width) + "x" + std::to_string(height);
        return out;
    }
    Picture picture;
    picture.width = width;
    picture.height = height;
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kRgba;
    picture.rgba.resize(size);
    std::memcpy(picture.rgba.data(), pixels.data, size);
    out.picture = std::move(picture);
    return out;
}

} // namespace core
