// The two settings screens: the pause's settings panel and the menu's popup switch the same saved
// sound setting, each in its own words; the music follows; a stored value that is neither on nor
// off is left alone; closing the panel opened from the pause goes back to the pause.

#include <string>

#include "FlowScene.hpp"
#include "core/audio/AudioSource.hpp"
#include "flow/inthepanelpause.hpp"
#include "game/SavedKeys.hpp"

namespace flowtest {
namespace {

// Each case drives the real scene by clicking buttons by name, then reads back the saved setting,
// the label and whether the music plays. What differs between the panel and the popup sits in a
// Screen row, so that one loop body makes the same checks on both, and each loop closes one screen
// before it opens the next.
struct Screen;

struct SettingsTest : FlowScene {
    int setting() { return saved().getInt(savedkey::setting); }
    std::string words(std::string_view name) { return object(name).get<core::Text>()->text; }
    bool musicPlaying() { return object("backgroud").get<core::AudioSource>()->isPlaying(); }
    void openPanel() { flow().cliconthesetting(); }
    void openPopup() { click("btnsetting"); }
    // Closes the screen and waits for it to slide away.
    void close(const Screen& s);
    void toMenu() {
        ASSERT_TRUE(until([&] { return shown("btnsetting"); }));
    }
    // Waits for the speed to pass 10 so that the pause lands on a run under way. A failed ASSERT
    // ends this helper alone, not the test that called it.
    void pausedRun() {
        startRun();
        ASSERT_TRUE(until([&] { return Playermuving::speedmuving > 10.0f; }));
        click("BtnPause");
        ASSERT_TRUE(shown("panelpause"));
    }
};

// One settings screen as data. Apart from the trace name, the label texts and the opener, the
// strings are scene object names; popup is the object whose hiding counts as closed, for the panel
// too.
struct Screen {
    const char* name;
    const char* popup;
    void (SettingsTest::*open)();
    const char* button;
    const char* words;
    const char* on;
    const char* off;
    const char* close;
};

// Defined down here because it reads the members of Screen, which is only declared when the
// fixture is.
void SettingsTest::close(const Screen& s) {
    click(s.close);
    ASSERT_TRUE(until([&] { return !shown(s.popup); }, 60)) << s.name << " stays";
}

TEST_F(SettingsTest, FromThePauseThePanelSwitchesTheSoundAndClosesBackToThePause) {
    pausedRun();
    click("btnsettingpause");
    EXPECT_TRUE(shown("showsetting"));
    EXPECT_TRUE(inthepanelpause::ispause);
    EXPECT_EQ(words("showsown"), "Sound On");
    EXPECT_TRUE(shown("showmysound"));
    EXPECT_FALSE(shown("notshowsound"));

    click("btnsound");
    EXPECT_EQ(setting(), 0);
    EXPECT_EQ(words("showsown"), "Sound OFF");
    EXPECT_FALSE(shown("showmysound"));
    EXPECT_TRUE(shown("notshowsound"));
    EXPECT_FALSE(musicPlaying());
    click("btnsound");
    EXPECT_EQ(setting(), 1);
    EXPECT_EQ(words("showsown"), "Sound On");
    EXPECT_TRUE(musicPlaying()); // the music starts again with the sound

    click("btnclosesetting");
    EXPECT_TRUE(until([&] { return !shown("showsetting"); }, 60)) << "the panel slides away in real time";
    // The flag drops although the run still stands: the pause panel is back and the time scale is
    // 0.
    EXPECT_FALSE(inthepanelpause::ispause);
    EXPECT_TRUE(shown("panelpause"));
    EXPECT_EQ(timeScale(), 0.0f);
}

const Screen kScreens[] = {
    {"panel", "showsetting", &SettingsTest::openPanel, "btnsound", "showsown", "Sound On", "Sound OFF",
     "btnclosesetting"},
    {"popup", "SettingsPopUp", &SettingsTest::openPopup, "sound", "text", "Sound ON", "Sound OFF", "btnclosesettings"},
};

TEST_F(SettingsTest, BothScreensSwitchTheSameSavedSettingEachInItsOwnWords) {
    toMenu();
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.name);
        (this->*s.open)();
        EXPECT_EQ(words(s.words), s.on);
        click(s.button);
        EXPECT_EQ(setting(), 0);
        EXPECT_EQ(words(s.words), s.off);
        EXPECT_FALSE(musicPlaying());
        click(s.button);
        EXPECT_EQ(setting(), 1);
        EXPECT_EQ(words(s.words), s.on);
        EXPECT_TRUE(musicPlaying());
        // The setting is back at 1 here, which the next screen's first label check needs.
        close(s);
    }
}

TEST_F(SettingsTest, AStoredValueNeitherOnNorOffIsNeitherShownNorChanged) {
    toMenu();
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.name);
        // Opening with 1 first puts the "on" words on the label, so the check after the click can
        // tell that 7 left them alone.
        EXPECT_TRUE(saved().setInt(savedkey::setting, 1));
        (this->*s.open)(); // shows "on"
        close(s);
        EXPECT_TRUE(saved().setInt(savedkey::setting, 7));
        // Read before the reopening, so the later comparison covers both the opening and the
        // click.
        const bool music = musicPlaying();
        (this->*s.open)();
        click(s.button);
        EXPECT_EQ(setting(), 7);
        EXPECT_EQ(words(s.words), s.on);
        EXPECT_EQ(musicPlaying(), music);
        close(s);
    }
}

TEST_F(SettingsTest, ThePopupOffersThePrivacyPolicyOnlyOnceConsentIsGivenAndQuitsTheGame) {
    toMenu();
    click("btnsetting");
    EXPECT_FALSE(shown("Privacy Policy"));
    click("btnclosesettings");
    ASSERT_TRUE(until([&] { return !shown("SettingsPopUp"); }, 60));
    EXPECT_TRUE(saved().setInt(savedkey::firstStartgdbr, 1));
    click("btnsetting");
    EXPECT_TRUE(shown("Privacy Policy"));

    // Asked before the click too, so that the quit can only come from the button.
    EXPECT_FALSE(platform().quitRequested());
    click("btnexitgame");
    EXPECT_TRUE(platform().quitRequested());
}

} // namespace
} // namespace flowtest
