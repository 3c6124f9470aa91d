#include "core/media/PictureDecode.hpp"

#include <csetjmp>
#include <cstdint>
#include <cstdio> // jpeglib.h wants FILE declared
#include <cstring>
#include <limits>

#include <jpeglib.h>

// The one place stb_image's implementation is compiled, for PNG, GIF and BMP. JPEG goes through
// libjpeg-turbo: stb's JPEG reader wrote past its Huffman tables and shifted by more than a word
// on damaged files (found by the fuzzer). stb's other readers stay out, the netpbm one for one: it
// widens a 16-bit file as if its samples were 8-bit and reads past its buffer.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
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

DecodedPicture refused(PictureDecodeError error, std::string why) {
    DecodedPicture out;
    out.error = error;
    out.why = std::move(why);
    return out;
}

std::string sizeInWords(long long width, long long height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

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

bool isJpeg(std::string_view bytes) {
    constexpr std::string_view kStartOfImage("\xff\xd8\xff", 3);
    return bytes.starts_with(kStartOfImage);
}

// libjpeg reports a failure by calling its error handler, which must not return: it jumps back to
// the decode with the message kept.
struct JpegErrors {
    jpeg_error_mgr manager{};
    std::jmp_buf escape{};
    char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void jpegFailed(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->escape, 1);
}

void jpegWarningsUnsaid(j_common_ptr) {} // a damaged stretch decodes grey; the picture still shows

// Between the setjmp and the last libjpeg call only trivially destructible locals are made, so the
// jump back skips no destructor.
DecodedPicture decodeJpeg(std::string_view bytes, int maxSide) {
    jpeg_decompress_struct info{};
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFailed;
    errors.manager.output_message = jpegWarningsUnsaid;
    Picture picture;
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&info);
        return refused(PictureDecodeError::NotAPicture,
                       std::string("the picture does not decode (") + errors.message + ")");
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    const long long width = info.image_width;
    const long long height = info.image_height;
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) {
        jpeg_destroy_decompress(&info);
        if (width <= 0 || height <= 0)
            return refused(PictureDecodeError::NotAPicture, "not a picture (it is " + sizeInWords(width, height) + ")");
        return refused(PictureDecodeError::TooLarge, "the picture is " + sizeInWords(width, height) + ", larger than " +
                                                         sizeInWords(maxSide, maxSide));
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    picture.width = static_cast<int>(info.output_width);
    picture.height = static_cast<int>(info.output_height);
    picture.rgba.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * kRgba);
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * kRgba;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture.rgba.data() + static_cast<std::size_t>(info.output_scanline) * rowBytes;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    DecodedPicture out;
    out.picture = std::move(picture);
    return out;
}

DecodedPicture decodeWithStb(std::string_view bytes, int maxSide) {
    if (!pngChunksFit(bytes))
        return refused(PictureDecodeError::NotAPicture, "not a picture (a PNG chunk runs past the end of the file)");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels))
        return refused(PictureDecodeError::NotAPicture, std::string("not a picture (") + stbi_failure_reason() + ")");
    // A file that claims no pixels at all (a GIF with a zero-wide screen) has nothing to show.
    if (width <= 0 || height <= 0)
        return refused(PictureDecodeError::NotAPicture, "not a picture (it is " + sizeInWords(width, height) + ")");
    if (width > maxSide || height > maxSide)
        return refused(PictureDecodeError::TooLarge, "the picture is " + sizeInWords(width, height) + ", larger than " +
                                                         sizeInWords(maxSide, maxSide));
    StbPixels pixels;
    pixels.data = stbi_load_from_memory(data, length, &width, &height, &channels, kRgba);
    if (!pixels.data)
        return refused(PictureDecodeError::NotAPicture,
                       std::string("the picture does not decode (") + stbi_failure_reason() + ")");
    if (width <= 0 || height <= 0)
        return refused(PictureDecodeError::NotAPicture, "the picture decodes to " + sizeInWords(width, height));
    Picture picture;
    picture.width = width;
    picture.height = height;
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kRgba;
    picture.rgba.resize(size);
    std::memcpy(picture.rgba.data(), pixels.data, size);
    DecodedPicture out;
    out.picture = std::move(picture);
    return out;
}

} // namespace

DecodedPicture decodePicture(std::string_view bytes, int maxSide) {
    if (bytes.empty()) return refused(PictureDecodeError::NotAPicture, "the body is empty");
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return refused(PictureDecodeError::NotAPicture, "the body is too long to be a picture");
    return isJpeg(bytes) ? decodeJpeg(bytes, maxSide) : decodeWithStb(bytes, maxSide);
}

} // namespace core
