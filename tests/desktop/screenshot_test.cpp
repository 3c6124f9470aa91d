// The binary's own --screenshot: the window front end renders offscreen, with no display, the game
// as it stands at that moment, and writes it as a PNG.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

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
    // not a blank frame: the loading screen's words and bar stand out from its backdrop
    const std::vector<std::uint8_t>& rgba = decoded.picture->rgba;
    const auto differs = [&](std::size_t i) {
        return !std::equal(rgba.begin() + i, rgba.begin() + i + 4, rgba.begin());
    };
    std::size_t differing = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        differing += differs(i) ? 1 : 0;
    EXPECT_GT(differing, rgba.size() / 4 / 100) << "fewer than one pixel in a hundred differs from the corner";
}

// A picture that cannot be written in full (a full disk) is one line and the output failure's
// exit status, like a dump or a trace, never a success with a picture cut short.
TEST(Screenshot, APictureThatCannotBeWrittenInFullIsOneLineAndExitTwo) {
    const testsupport::TempDir dir;
    const std::filesystem::path err = dir.path() / "err";
    const std::string command =
        std::string("'") + RAILYARD_BINARY + "' --offline --data-dir '" + (dir.path() / "data").string() +
        "' --window 270x480 --screenshot /dev/full --at 0.5 --log-level warning 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream in(err);
    const std::string said{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(said, "railyard: cannot write /dev/full: No space left on device\n");
}

} // namespace
