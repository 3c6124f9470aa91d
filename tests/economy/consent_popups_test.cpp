// The popups around consent: the older two-step consent panel (its first accept shows the second
// step, whose OK gives consent and lets the menu run again, but never changes a run's pace), and
// the menu object kept across reloads exactly once.

#include <gtest/gtest.h>

#include "economy/btngdbrpopup.hpp"
#include "economy/testGPGMenu.hpp"
#include "flow/FlowScene.hpp"

namespace {

class ConsentPopups : public flowtest::FlowScene {
protected:
    btngdbrpopup& steps() { return *object("popupGbdrpanel").get<btngdbrpopup>(); }
    void openTwoStepPanel() {
        object("popupGbdrpanel").setActive(true);
        frames(1);
    }
};

TEST_F(ConsentPopups, TheSecondStepsOkGivesConsentClosesThePanelAndShowsPlay) {
    ASSERT_TRUE(until([&] { return shown("btnplay"); }));
    object("btnplay").setActive(false);
    scene().time().timeScale = 0.0f; // the panel holds the menu still
    openTwoStepPanel();
    EXPECT_FALSE(shown("btnok2"));
    click("btnaccept1");
    EXPECT_TRUE(shown("btnaccept2"));
    click("btnok1"); // there to be read
    EXPECT_TRUE(shown("popupGbdrpanel"));
    click("btnok2");
    EXPECT_EQ(saved().getInt("firstStartgdbr"), 1);
    EXPECT_FALSE(shown("popupGbdrpanel"));
    EXPECT_FALSE(shown("btnaccept2"));
    EXPECT_TRUE(shown("btnplay"));
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(ConsentPopups, TheOkNeverChangesTheRunsPace) {
    startRun();
    for (const float pace : {0.0f /* paused */, 0.8f /* the start of a run */}) {
        SCOPED_TRACE(pace);
        scene().time().timeScale = pace;
        steps().buttonAccept1();
        steps().buttonOk2();
        EXPECT_EQ(timeScale(), pace);
        EXPECT_EQ(saved().getInt("firstStartgdbr"), 1);
    }
}

TEST_F(ConsentPopups, ThePolicyLinkOpensThroughThePlatform) {
    steps().urlRateus = "https://railyard.example/privacy";
    steps().privacypolicy();
    EXPECT_EQ(platform().openedUrls(), std::vector<std::string>{"https://railyard.example/privacy"});
}

TEST_F(ConsentPopups, OneKeptMenuObjectLivesThroughEveryReload) {
    ASSERT_TRUE(until([&] { return shown("btnplay"); }));
    const core::ObjectRef first = testGPGMenu::_instance;
    ASSERT_TRUE(first);
    for (int reload = 0; reload < 3; ++reload) {
        flow().gotohome();
        frames(2);
    }
    EXPECT_EQ(testGPGMenu::_instance, first);
    int kept = 0;
    scene().forEachObject([&](const core::SceneObject& o) { kept += o.name() == "GPGMenu" ? 1 : 0; });
    EXPECT_EQ(kept, 1);
}

} // namespace
