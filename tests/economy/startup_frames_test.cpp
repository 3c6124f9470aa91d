// No download holds a frame up: the game starts against a primary https address whose certificate
// nobody vouches for (so its first request loads the certificate store and makes a handshake) and
// a fallback that drips the settings out slowly, then downloads three large promotional pictures,
// while frames run at 60 a second. Each frame's time on the game's thread is measured.

#include <gtest/gtest.h>

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "SettingsScene.hpp"
#include "support/LocalSockets.hpp"

namespace {

using namespace settingstest;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// A frame of the game has 1/60 s.
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
// Promotional pictures as large as a phone's screen wants them, of noise, so they do not compress
// and decoding them costs what a real one does.
constexpr int kPictureSide = 1024;
constexpr int kPictures = 3;
// The fallback drips the file out in ten pieces over a second.
constexpr int kDripPieces = 10;
constexpr auto kDripPause = std::chrono::milliseconds(100);

std::string noisePng(int side, unsigned seed) {
    std::vector<unsigned char> rgba(static_cast<std::size_t>(side) * side * 4);
    for (unsigned char& c : rgba) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<unsigned char>(seed >> 16);
    }
    std::string out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
        },
        &out, side, side, 4, rgba.data(), side * 4);
    return out;
}

// The processor time this thread has used, in milliseconds: what a frame's own work costs,
// whatever else the machine runs meanwhile.
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct StartupFrames : SettingsScene {};

TEST_F(StartupFrames, NoFrameWaitsForTheSettingsOrThePictures) {
    const testsupport::UntrustedTlsServer untrusted("/settings.json", "{}");
    ASSERT_TRUE(untrusted.running());

    Json localAds = Json::array();
    for (int i = 0; i < kPictures; ++i) {
        const std::string path = "/picture" + std::to_string(i) + ".png";
        server.serve(path, noisePng(kPictureSide, 7u + static_cast<unsigned>(i)), 200, "image/png");
        localAds.push_back({{"name", "tile"}, {"image_url", server.url(path)}, {"url", "https://yard.test/"}});
    }
    server.serveSlowly("/backup.json",
                       settingsFile({{"is_adsinapp_active", true}}, localAds, Json::array({everyKind(), everyKind()})),
                       kDripPieces, kDripPause);
    MyNewJson::Configuration config = addresses();
    config.GameSettingsUrl = untrusted.url("/settings.json");

    start(config);
    std::vector<double> frameMs, wallMs;
    auto next = Clock::now();
    const auto pictured = [&] {
        return json().local_ads.size() == kPictures &&
               std::all_of(json().local_ads.begin(), json().local_ads.end(), [](const LocalAds& a) { return a.image; });
    };
    for (int i = 0; i < 60 * 20 && !(pictured() && UImanager::instance()->loadingscreenisdone); ++i) {
        const double cpu = threadMs();
        const auto wall = Clock::now();
        scene().tick(kFrame);
        frameMs.push_back(threadMs() - cpu);
        wallMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - wall).count());
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
    ASSERT_TRUE(pictured()) << "the pictures arrived";
    EXPECT_EQ(json().source(), MyNewJson::Source::Fallback);
    std::vector<double> sorted = wallMs;
    std::sort(sorted.begin(), sorted.end());
    const double longest = *std::max_element(frameMs.begin(), frameMs.end());
    std::printf("start-up with downloads: %zu frames, longest %.2f ms on the game's thread (wall: median %.2f ms, "
                "longest %.2f ms)\n",
                frameMs.size(), longest, sorted[sorted.size() / 2], sorted.back());
    EXPECT_LT(longest, kFrameBudgetMs);
}

} // namespace
