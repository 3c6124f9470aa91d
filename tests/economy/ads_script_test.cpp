// The development ad as a script sees it, through the headless program against a local settings
// server: an app-open ad on coming back to the game plays out by its network's timing, and a
// script closes the next one early with the close button.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "SettingsScene.hpp"
#include "support/TempDir.hpp"

namespace {

using namespace settingstest;

TEST(AdsScript, AScriptWatchesATestAdToItsEndAndClosesTheNextEarly) {
    testsupport::SettingsServer server;
    ASSERT_TRUE(server.start());
    server.serve("/settings.json", settingsFile({{"is_all_ads_active", true}}, nlohmann::json::array(),
                                                nlohmann::json::array({everyKind(), everyKind()})));
    testsupport::TempDir temp;
    const std::string script = (temp.path() / "ads.script").string();
    // Simulated seconds pass far faster than real ones headless; the download takes real time, so
    // the waits for it are long in simulated time.
    std::ofstream(script) << "wait-until settings.stage == \"done\" timeout 3000\n"
                             "wait-until ads.started == true timeout 10\n"
                             "after 2 background\n"
                             "after 0.1 foreground\n"
                             "after 0.1 expect ads.showing.kind == \"appOpen\"\n"
                             "expect ui.adscreen.active == true\n"
                             "expect timeScale == 0\n"
                             "wait-until ads.showing == null timeout 6\n"
                             "expect timeScale == 1\n"
                             "after 2 background\n"
                             "after 0.1 foreground\n"
                             "after 0.5 expect ui.adcountdown.text == \"5\"\n"
                             "click adclose\n"
                             "after 0.1 expect ads.showing == null\n"
                             "expect ui.adscreen.active == false\n"
                             "quit\n";
    const std::string command = std::string(RAILYARD_BINARY) + " --headless --data-dir '" +
                                (temp.path() / "data").string() + "' --settings-url " + server.url("/settings.json") +
                                " --script '" + script + "' > '" + (temp.path() / "out").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream out(temp.path() / "out");
    const std::string said((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_EQ(status, 0) << said;
}

} // namespace
