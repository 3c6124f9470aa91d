// The platform: which addresses open (whichever platform serves) and how the desktop's opens them,
// the desktop's folders and reachability when offline, and the background / foreground
// notifications reaching behaviours.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/base/Log.hpp"
#include "core/platform/PosixPlatform.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/StateDump.hpp"
#include "support/ScriptedPlatform.hpp"
#include "support/TempDir.hpp"

namespace {

using core::Platform;
using core::PosixPlatform;
using core::PosixPlatformSettings;

// These tests drive two platforms: a scripted one that records what it is asked, and the desktop
// one built from settings. An address passes a check first. If it passes, it is either handed to
// an opener program or only recorded, and openedUrls lists the ones that succeeded. The folder
// tests change process-wide environment variables and put them back, and the last test adds a
// section to the shared state dump and removes it.
TEST(PlatformTest, OnlyHttpHttpsAndMarketAddressesOpen) {
    testsupport::ScriptedPlatform platform;
    core::LogCapture log;
    // One literal below is split after \x9b because a hex escape takes every hex digit that
    // follows it, so the 31 would otherwise become part of the escape.
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://example.test/privacy", true},
        {"http://example.test/", true},
        {"market://details?id=com.example.game", true},
        {"HTTPS://EXAMPLE.TEST/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://x#Intent;end", false},
        {"-e /bin/sh", false},
        {"https://example.test/a\nb", false},
        {"https:", false},
        {"", false},
        {"http:x", false},
        {"https://", false},
        {"https:///no-host", false},
        {"market:details?id=com.example.game", false},
        {"https://example.test/caf\xc3\xa9", true},
        {"https://example.test/\xe2\x80\xaegpj.exe", false},
        {"https://example.test/\xe2\x81\xa6x", false},
        {"https://example.test/\xc2\x9b"
         "31m",
         false},
        {"https://example.test/\xff", false},
        {"https://example.test/a b", false},
    };
    // Filled only from the rows that open, in table order, so the comparison after the loop also
    // shows that a refused address leaves no entry.
    std::vector<std::string> opened;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(platform.openUrl(c.url), c.opens);
        if (c.opens) opened.push_back(c.url);
    }
    EXPECT_EQ(platform.openedUrls(), opened);
    // 16 of the 21 rows are refused and each must log exactly one refusal, so a new refused row
    // needs this number raised as well.
    EXPECT_EQ(log.count("platform: refused to open"), 16u);
    EXPECT_TRUE(log.contains("\"https://example.test/a\\nb\"")) << "a line break never reaches the log";
    EXPECT_TRUE(log.contains("\"https://example.test/\\u202egpj.exe\"")) << "nor does an override";
}

TEST(PlatformTest, TheOpenerGetsTheAddressAsOneArgumentWithNoShellInBetween) {
    testsupport::TempDir temp;
    const std::string out = (temp.path() / "args").string();
    const std::string opener = (temp.path() / "opener").string();
    {
        std::ofstream script(opener);
        // The script prints its argument count and then each argument on its own line. It writes
        // to a .tmp file and renames it, so the polling loop below finds either no file or a
        // complete one.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << out << ".tmp'\nmv '" << out << ".tmp' '" << out
               << "'\n";
    }
    ::chmod(opener.c_str(), 0700);

    PosixPlatformSettings settings;
    settings.launchUrls = true;
    settings.urlOpener = opener;
    PosixPlatform platform(settings);
    // This file appears only if some shell interprets the address. ${IFS} stands in for the spaces
    // such a command needs, since an address with a real space is refused.
    const std::string marker = (temp.path() / "ran").string();
    const std::string url = "https://example.test/?q=$(touch${IFS}" + marker + ");touch${IFS}" + marker + "&x=`id`|id";
    // Stops here if the opener did not start, as there would be no output to wait for.
    ASSERT_TRUE(platform.openUrl(url));

    std::string text;
    // openUrl may return before the opener has finished, so this polls every 10 ms for up to 500
    // rounds, about 5 seconds, and stops as soon as there is text.
    for (int i = 0; i < 500 && text.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The leading 1 is the argument count: the whole address arrived as a single argument, with $,
    // ;, & and backquotes unchanged.
    EXPECT_EQ(text, "1\n" + url + "\n");
    // Checked after the output has arrived. A shell would have expanded the $(...) part before
    // starting the opener, so the marker would exist by now.
    EXPECT_FALSE(std::ifstream(marker).good()) << "nothing in the address ran";
    EXPECT_EQ(platform.openedUrls(), std::vector<std::string>{url});
}

// Covers both settings of launchUrls: with it on, a missing opener makes openUrl return false and
// leaves the list empty; with the default settings nothing is started and the address counts as
// opened.
TEST(PlatformTest, AnAddressThatCannotOpenIsLoggedNotFatalAndNotCountedOpened) {
    PosixPlatformSettings settings;
    settings.launchUrls = true;
    settings.urlOpener = "/nonexistent/opener";
    PosixPlatform platform(settings);
    core::LogCapture log;
    EXPECT_FALSE(platform.openUrl("https://example.test/"));
    EXPECT_TRUE(log.contains("platform: cannot start /nonexistent/opener"));
    EXPECT_TRUE(platform.openedUrls().empty());

    PosixPlatform headless; // records what it would open
    EXPECT_TRUE(headless.openUrl("https://example.test/"));
    EXPECT_TRUE(log.contains("platform: open https://example.test/ (recorded, not opened)"));
    EXPECT_EQ(headless.openedUrls(), std::vector<std::string>{"https://example.test/"});
}

TEST(PlatformTest, TheDataAndCacheFoldersFollowTheirXdgVariablesUnderTheApplicationsName) {
    struct Folder {
        const char* variable;
        // A pointer to the getter lets the same steps check both the data and the cache folder.
        std::filesystem::path (PosixPlatform::*of)() const;
        const char* inHome;
    };
    // Builds a new platform for each call, so the answer reflects the environment as it was just
    // set, whether the constructor or the getter reads it.
    const auto folderOf = [](const Folder& f, const char* application) {
        PosixPlatformSettings settings;
        settings.application = application;
        return (PosixPlatform(settings).*f.of)();
    };
    const char* oldHome = std::getenv("HOME");
    // Copied at once because setenv may invalidate the pointer that getenv returned.
    const std::string keepHome = oldHome ? oldHome : "";
    for (const Folder& f : {Folder{"XDG_DATA_HOME", &PosixPlatform::dataFolder, "/home/player/.local/share/"},
                            Folder{"XDG_CACHE_HOME", &PosixPlatform::cacheFolder, "/home/player/.cache/"}}) {
        SCOPED_TRACE(f.variable);
        const char* old = std::getenv(f.variable);
        const std::string keep = old ? old : "";
        ::setenv(f.variable, "/data/home", 1);
        // An absolute value is used as it is, with the application's name added: /data/home
        // becomes /data/home/someapp.
        EXPECT_EQ(folderOf(f, "someapp"), std::filesystem::path("/data/home/someapp"));
        ::setenv("HOME", "/home/player", 1);
        ::setenv(f.variable, "relative/ignored", 1);
        // A relative value counts as unset, as the XDG rules ask, so the folder falls back to its
        // default place under HOME.
        EXPECT_EQ(folderOf(f, "someapp"), std::filesystem::path(std::string(f.inHome) + "someapp"));
        ::unsetenv(f.variable);
        // With the variable missing the same fallback applies, and the other name shows that the
        // last part comes from the settings.
        EXPECT_EQ(folderOf(f, "other"), std::filesystem::path(std::string(f.inHome) + "other"));
        // Nothing to do if the variable was not set before, as the unsetenv above already left it
        // that way.
        if (old) ::setenv(f.variable, keep.c_str(), 1);
    }
    if (oldHome) ::setenv("HOME", keepHome.c_str(), 1);
}

TEST(PlatformTest, OfflineTheDesktopIsNeverReachable) {
    PosixPlatformSettings settings;
    settings.offline = true;
    // The setting alone must decide this, so the result is the same on a machine that has a
    // network.
    EXPECT_FALSE(PosixPlatform(settings).networkReachable());
}

TEST(PlatformTest, BackgroundAndForegroundReachBehavioursOncePerChange) {
    // Keeps each notification in order, so a repeated one would show up as an extra entry.
    struct Listener : core::Behaviour {
        std::vector<bool> heard;
        void OnApplicationPause(bool paused) override { heard.push_back(paused); }
    };
    core::Scene scene;
    auto& listener = scene.create("listener").add<Listener>();
    scene.tick(1.0f / 60.0f);
    testsupport::ScriptedPlatform platform;
    platform.enterBackground(scene);
    platform.enterBackground(scene); // a repeated report changes nothing
    EXPECT_TRUE(platform.inBackground());
    platform.enterForeground(scene);
    platform.enterForeground(scene);
    // Four reports but two changes: one true for going to the background, one false for coming
    // back.
    EXPECT_EQ(listener.heard, (std::vector<bool>{true, false}));
}

TEST(PlatformTest, TheStateDumpShowsTheInstalledPlatform) {
    Platform::registerStateDump();
    // The dump is built from the scene alone, so the platform has to be installed for the section
    // to find it.
    testsupport::ScriptedPlatform& platform = testsupport::installScriptedPlatform();
    platform.package = "com.example.game";
    platform.installer = "com.example.store";
    EXPECT_TRUE(platform.openUrl("market://details?id=com.example.game"));
    platform.requestQuit();
    core::Scene scene;
    const nlohmann::json dump = core::StateDump::build(scene)["platform"];
    // Must hold before back() is called below, which is undefined on an empty JSON array.
    ASSERT_FALSE(dump["openedUrls"].empty());
    EXPECT_EQ(dump["openedUrls"].back(), "market://details?id=com.example.game");
    EXPECT_EQ(dump["quitRequested"], true);
    // The test never sets reachability, so this is what the scripted platform reports by itself.
    EXPECT_EQ(dump["reachable"], false);
    EXPECT_EQ(dump["packageIdentifier"], "com.example.game");
    EXPECT_EQ(dump["installerPackage"], "com.example.store");
    // Sections are registered for the whole process, so this one would otherwise turn up in dumps
    // built by later tests.
    core::StateDump::removeSection("platform");
}

} // namespace
