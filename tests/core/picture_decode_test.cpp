// Picture decoding of what a download may hold: a picture gives exactly its pixels, anything else
// (a file that claims no pixels, one too large, one that is not a picture) gives a reason instead.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/media/PictureDecode.hpp"

namespace {

std::string corpusFile(const std::string& name) {
    std::ifstream in(std::string(RAILYARD_TEST_DIR) + "/corpus/picture_decode/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PictureDecode, APictureGivesItsPixelsAndAnythingElseAReason) {
    struct Case {
        const char* file;
        core::PictureDecodeError error;
        int width;
        int height;
    } cases[] = {
        {"rgba_4x3.png", core::PictureDecodeError::None, 4, 3},
        {"rgb_3x2.bmp", core::PictureDecodeError::None, 3, 2},
        {"rgb_5x4.jpg", core::PictureDecodeError::None, 5, 4},
        {"gif_with_no_width", core::PictureDecodeError::NotAPicture, 0, 0},
        {"png_claims_huge_chunk", core::PictureDecodeError::NotAPicture, 0, 0},
        {"claims_huge.png", core::PictureDecodeError::TooLarge, 0, 0},
        // a 16-bit netpbm file: stb widened it as if it held 8-bit samples and read past the end
        // (found by the fuzzer); downloads are PNG, JPEG, GIF or BMP and nothing else is read
        {"grey16_2x2.pgm", core::PictureDecodeError::NotAPicture, 0, 0},
        // damaged JPEGs: a Huffman table counting more codes than it can hold, the same after a
        // run of fill bytes, a code longer than a word (stb's reader wrote past its table and
        // shifted by more than a word on these, found by the fuzzer)
        {"jpeg_huffman_table_overlong", core::PictureDecodeError::NotAPicture, 0, 0},
        {"jpeg_after_fill_bytes_huffman_overlong", core::PictureDecodeError::NotAPicture, 0, 0},
        {"jpeg_code_longer_than_a_word", core::PictureDecodeError::NotAPicture, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = corpusFile(c.file);
        ASSERT_FALSE(bytes.empty());
        const core::DecodedPicture decoded = core::decodePicture(bytes);
        EXPECT_EQ(decoded.error, c.error) << decoded.why;
        ASSERT_EQ(decoded.picture.has_value(), c.error == core::PictureDecodeError::None);
        if (!decoded.picture) {
            EXPECT_FALSE(decoded.why.empty());
            continue;
        }
        EXPECT_EQ(decoded.picture->width, c.width);
        EXPECT_EQ(decoded.picture->height, c.height);
        EXPECT_EQ(decoded.picture->rgba.size(), static_cast<std::size_t>(c.width * c.height * 4));
    }
}

} // namespace
