// Bad settings files and a bad network, through the download the game makes at its start against a
// local server: every file of the bad-input corpus (truncated, wrong types, huge numbers, deep
// nesting, bytes that are not UTF-8, nothing at all, and a file of 10 MiB) leaves the configured
// values in force with one clear line; and each way a network fails ends the start-up within its
// bound, takes the fallback only when no answer came, and holds no frame up.

#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "SettingsScene.hpp"
#include "core/base/Log.hpp"
#include "support/LocalSockets.hpp"

namespace {

using namespace settingstest;
using Json = nlohmann::json;
namespace fs = std::filesystem;

constexpr std::size_t kMiB = 1024 * 1024;

// Values no file of the corpus may change.
MyNewJson::Configuration configured(MyNewJson::Configuration c) {
    c.gamesttings_data.show_inter_after = 7;
    c.gamesttings_data.update_message = "configured";
    c.gamesttings_data.is_adsinapp_active = false;
    c.admob_data.app_ads_id = "configured-first";
    return c;
}

void expectConfigured(const MyNewJson& json) {
    EXPECT_EQ(json.gamesttings_data.show_inter_after, 7);
    EXPECT_EQ(json.gamesttings_data.update_message, "configured");
    EXPECT_FALSE(json.gamesttings_data.chackupdate_isenable);
    EXPECT_TRUE(json.local_ads.empty());
    EXPECT_EQ(json.admob_data.app_ads_id, "configured-first");
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct BadSettings : SettingsScene {
    // Downloads `path` as the primary address from the started game, as its start-up does.
    void download(const std::string& path) {
        MyNewJson& j = json();
        const MyNewJson::Configuration c = configured(addresses());
        j.gamesttings_data = c.gamesttings_data;
        j.admob_data = c.admob_data;
        j.local_ads.clear();
        const core::RoutineHandle running = j.startRoutine(j.samplefetshdata(true, server.url(path)));
        ASSERT_TRUE(until([&] { return !j.isRunning(running); }, 600)) << path;
    }
};

TEST_F(BadSettings, EveryFileOfTheBadInputCorpusKeepsTheConfiguredValuesWithOneLine) {
    start(configured({}));
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(RAILYARD_TEST_DIR) / "corpus" / "settings_bad"))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 50u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        server.serve("/bad.json", readFile(file));
        core::LogCapture log;
        download("/bad.json");
        expectConfigured(json());
        EXPECT_EQ(log.count("settings"), 1u) << "one line says what was wrong";
    }
    // Larger than the largest settings file taken: refused as it comes, not read.
    server.serve("/huge.json", std::string(10 * kMiB, ' ') + settingsFile());
    core::LogCapture log;
    download("/huge.json");
    expectConfigured(json());
    EXPECT_EQ(log.count("settings: the download from"), 1u);
    EXPECT_TRUE(log.contains("too large"));
}

TEST_F(BadSettings, EveryNetworkFaultEndsTheStartUpInTimeAndTakesTheFallbackOnlyWithoutAnAnswer) {
    const Json networks = Json::array({everyKind(), everyKind()});
    const std::string primaryFile = settingsFile({{"show_inter_after", 2}}, Json::array(), networks);
    const std::string fallbackFile = settingsFile({{"show_inter_after", 5}}, Json::array(), networks);
    server.serve("/backup.json", fallbackFile);
    server.serve("/missing.json", "not here", 404, "text/plain");
    server.serve("/broken.json", "<h1>trouble</h1>", 500, "text/html");
    server.serveSlowly("/slow.json", primaryFile, 10, std::chrono::milliseconds(100)); // 1 s, under the 2 s bound
    server.serve("/huge.json", std::string(2 * kMiB, ' ') + primaryFile);
    server.serve("/loop.json", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/loop.json"); });

    const testsupport::SilentPort silent;
    const testsupport::UntrustedTlsServer untrusted("/settings.json", primaryFile);
    ASSERT_TRUE(untrusted.running());
    const testsupport::SilentPort closed(false);

    struct Case {
        const char* what;
        std::string primary;
        MyNewJson::Source source;
        int every;
    } cases[] = {
        {"refused", closed.url("/settings.json"), MyNewJson::Source::Fallback, 5},
        {"never answers", silent.url("/settings.json"), MyNewJson::Source::Fallback, 5},
        {"TLS failure", untrusted.url("/settings.json"), MyNewJson::Source::Fallback, 5},
        {"404", server.url("/missing.json"), MyNewJson::Source::Configured, 7},
        {"500", server.url("/broken.json"), MyNewJson::Source::Configured, 7},
        {"slow drip under the timeout", server.url("/slow.json"), MyNewJson::Source::Primary, 2},
        {"body over the cap", server.url("/huge.json"), MyNewJson::Source::Configured, 7},
        {"redirect loop", server.url("/loop.json"), MyNewJson::Source::Configured, 7},
    };
    // The start-up's bound: the total timeouts of the primary and of the fallback, with room for a
    // loaded machine. Frames run as fast as they can (the loading screen's five seconds of game
    // time pass in a fraction of one), so the network's time is what the start-up waits for.
    constexpr double kBoundSeconds = 2 * kTotalTimeoutMs / 1000.0 + 2.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MyNewJson::Configuration config = configured(addresses());
        config.GameSettingsUrl = c.primary;
        const int fallbackBefore = server.hits("/backup.json");
        const auto began = std::chrono::steady_clock::now();
        start(config);
        double longest = 0.0;
        while (json().stage() != MyNewJson::Stage::AdsStarted &&
               std::chrono::steady_clock::now() - began < std::chrono::duration<double>(kBoundSeconds)) {
            const double cpu = threadMs();
            scene().tick(kFrame);
            longest = std::max(longest, threadMs() - cpu);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        EXPECT_EQ(json().stage(), MyNewJson::Stage::AdsStarted) << "after " << took << " s";
        EXPECT_EQ(json().source(), c.source);
        EXPECT_EQ(json().gamesttings_data.show_inter_after, c.every);
        EXPECT_EQ(server.hits("/backup.json") - fallbackBefore, c.source == MyNewJson::Source::Fallback ? 1 : 0);
        EXPECT_LT(longest, 1000.0 / 60.0) << "no frame waited for the network";
    }
}

} // namespace
