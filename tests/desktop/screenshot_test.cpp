// The binary's own --screenshot: the window front end renders offscreen, with no display, the game
// as it stands at that moment, and writes it as a PNG.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/media/PictureDecode.hpp"
#include "support/TempDir.hpp"

namespace {

TEST(Screenshot, TheBinaryWritesThePictureOfTheMomentAskedFor) {
    const testsupport::TempDir dir;
    const std::filesystem::path shot = dir.path() / "menu.png";
    const std::string command = std::string("'") + RAILYARD_BINARY + "' --offline --data-dir '" +
                                (dir.path() / "data").string() + "' --window 270x480 --screenshot '" + shot.string() +
                                "' --at 1.5 --log-level warning";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(shot, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const core::DecodedPicture decoded = core::decodePicture(bytes);
    ASSERT_TRUE(decoded.picture) << decoded.why;
    EXPECT_EQ(decoded.picture->width, 270);
    EXPECT_EQ(decoded.picture->height, 480);
    // not a blank frame: the sky at the top and the yard below differ
    const auto pixel = [&](int x, int y) {
        return decoded.picture->rgba[static_cast<std::size_t>(y * 270 + x) * 4 + 2];
    };
    EXPECT_NE(pixel(135, 10), pixel(135, 470));
}

} // namespace
