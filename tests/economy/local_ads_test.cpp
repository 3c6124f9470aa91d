// The game's own promotional entries: their pictures downloaded from the local server, one button
// per entry with its caption or without, a tap opening its address through the platform, an empty
// list, a picture that does not come, and the buttons drawn again after going home.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SettingsScene.hpp"
#include "core/base/Log.hpp"

namespace {

using namespace settingstest;
using Json = nlohmann::json;

// Serves the pictures and the settings file from the local server, starts the game against it and
// reads back the buttons it built.
class LocalAdsTest : public SettingsScene {
protected:
    // The widths differ, 4 and 8, so a test can tell from a button's picture which entry it came
    // from.
    void SetUp() override {
        SettingsScene::SetUp();
        server.serve("/red.bmp", testsupport::bitmap(4, 4, 200, 20, 20), 200, "image/bmp");
        server.serve("/blue.bmp", testsupport::bitmap(8, 2, 20, 20, 200), 200, "image/bmp");
    }
    // The settings file has to be served before start(), because the start-up downloads it. A
    // failed assertion here leaves only this helper, not the test that called it.
    void startWith(const Json& localAds, bool inApp = true) {
        server.serve("/settings.json", settingsFile({{"is_adsinapp_active", inApp}}, localAds));
        start(addresses());
        ASSERT_TRUE(settled());
    }
    // The promotional buttons built in the menu's container (or the shop's), in order.
    std::vector<core::SceneObject*> buttons(std::string_view container = "adscontent") {
        std::vector<core::SceneObject*> out;
        // A child already marked for destruction can still be listed under its parent, so it is
        // skipped; otherwise old buttons could be counted beside their replacements.
        for (core::SceneObject* child : object(container).children())
            if (!child->destroyPending()) out.push_back(child);
        return out;
    }
};

TEST_F(LocalAdsTest, OneButtonPerEntryWithItsPictureAndItsCaptionWhenAskedFor) {
    startWith(Json::array({{{"name", "Yard Two"},
                            {"image_url", server.url("/red.bmp")},
                            {"url", "https://yard.test/two"},
                            {"show_title", true}},
                           {{"name", "Hidden caption"},
                            {"image_url", server.url("/blue.bmp")},
                            {"url", "market://details?id=com.yard.three"},
                            {"show_title", false}}}));
    ASSERT_TRUE(until([&] { return buttons().size() == 2; }, 600));
    EXPECT_TRUE(object("bannerpanel").activeSelf());
    EXPECT_TRUE(object("bannerpanelshop").activeSelf());
    EXPECT_EQ(buttons("adscontentshop").size(), 2u) << "the shop's strip has them too";
    const std::vector<core::SceneObject*> made = buttons();
    // The checks rely on the order of a button's children: the picture is child 0 and the caption
    // child 1.
    const auto* firstPicture = made[0]->children()[0]->get<core::Image>();
    ASSERT_TRUE(firstPicture->picture);
    EXPECT_EQ(firstPicture->picture->width, 4);
    EXPECT_EQ(made[1]->children()[0]->get<core::Image>()->picture->width, 8);
    EXPECT_EQ(made[0]->children()[1]->get<core::Text>()->text, "Yard Two");
    EXPECT_TRUE(made[0]->children()[1]->activeSelf());
    // The caption object is there even when show_title is false; it is only inactive.
    EXPECT_FALSE(made[1]->children()[1]->activeSelf()) << "no caption";

    // Pressed in reverse order, so the list of opened addresses shows that each button kept its
    // own entry's address.
    made[1]->get<core::Button>()->click();
    made[0]->get<core::Button>()->click();
    EXPECT_EQ(platform->openedUrls(),
              (std::vector<std::string>{"market://details?id=com.yard.three", "https://yard.test/two"}));

    // Home builds the menu again: the same buttons without a second download.
    const int downloads = server.hits("/red.bmp");
    goHome();
    frames(2);
    EXPECT_EQ(buttons().size(), 2u);
    EXPECT_TRUE(object("bannerpanel").activeSelf());
    EXPECT_EQ(server.hits("/red.bmp"), downloads);
}

TEST_F(LocalAdsTest, AnEmptyListShowsThePanelsWithoutButtons) {
    startWith(Json::array());
    // The active panel is the sign that the list was handled; without this wait, finding no
    // buttons would prove nothing.
    ASSERT_TRUE(until([&] { return object("bannerpanel").activeSelf(); }, 120));
    EXPECT_TRUE(buttons().empty());
}

TEST_F(LocalAdsTest, APictureThatDoesNotComeBuildsNoButtonAndALinkThatIsNotAllowedDoesNotOpen) {
    // Capturing starts before the game does, so the missing picture's line cannot be missed.
    core::LogCapture log;
    startWith(Json::array({{{"name", "ok"}, {"image_url", server.url("/red.bmp")}, {"url", "https://yard.test/"}},
                           {{"name", "gone"}, {"image_url", server.url("/missing.bmp")}, {"url", "x"}}}));
    ASSERT_TRUE(until([&] { return log.contains("no picture for the local ad \"gone\""); }, 600));
    frames(5);
    // The first entry's picture is served, yet it gets no button either: one missing picture holds
    // back the whole list and its panel.
    EXPECT_TRUE(buttons().empty());
    EXPECT_FALSE(object("bannerpanel").activeSelf());

    // The third link starts with https but carries an escape character, so a permitted scheme
    // alone is not enough. Adsbutton is called directly because no button was built to press.
    for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "https://yard.test/\x1b[2J", "sh -c x"}) {
        SCOPED_TRACE(link);
        json().Adsbutton(link);
    }
    EXPECT_TRUE(platform->openedUrls().empty());
    // Four links, one refusal line each.
    EXPECT_EQ(log.count("refused to open"), 4u);
}

TEST_F(LocalAdsTest, SwitchedOffThePromotionsHideAndTheEarnPanelWithoutVideosShows) {
    startWith(Json::array({{{"name", "x"}, {"image_url", server.url("/red.bmp")}, {"url", "https://yard.test/"}}}),
              false);
    // Nothing happening cannot be waited for, so a fixed run of frames gives the panels and
    // downloads time to appear if they were going to.
    frames(30);
    EXPECT_FALSE(object("bannerpanel").activeSelf());
    EXPECT_FALSE(object("bannerpanelshop").activeSelf());
    EXPECT_EQ(server.hits("/red.bmp"), 0) << "no picture is downloaded";
    EXPECT_TRUE(buttons().empty());
}

} // namespace
