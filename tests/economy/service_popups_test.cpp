// The popups of the remote services against a local settings server: the privacy popup accepted
// twice (the ads start once, the update is offered once) and opened again from the settings, the
// update popup's store page, a message popup letting the coin-and-key bar go, and the reward
// notice starting its stay over when shown again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "SettingsScene.hpp"
#include "economy/UiNotificationInfo.hpp"
#include "economy/UpdategamePopUp.hpp"
#include "game/SavedKeys.hpp"
#include "run/Playermuving.hpp"

namespace {

using namespace settingstest;
using Json = nlohmann::json;

// Drives the popups in the full menu scene by clicking objects by name and reading back what is
// shown, which text it carries and which addresses were opened. Tests about consent and updates go
// through startAskingConsent(), which serves a settings file and then starts the scene. Most
// others start with the network unreachable, wait for the play button and open the popup by a
// direct call. What the server offers has to be in place before start(), since the settings are
// fetched during start-up.
class ServicePopups : public SettingsScene {
protected:
    // Consent asked first, the ads on, and a newer build announced.
    void startAskingConsent() {
        // Each switch is needed: the first holds everything back until consent is given, the
        // second lets the ads start afterwards, and the update pair makes an offer. The offer
        // needs a version above the running build's, which 1000 exceeds by far.
        server.serve("/settings.json", settingsFile({{"show_firstStartgdbr", true},
                                                     {"is_all_ads_active", true},
                                                     {"chackupdate_isenable", true},
                                                     {"app_version_code", 1000},
                                                     {"update_message", "A longer yard is out"},
                                                     {"app_privacy_policy", "We keep your runs"}},
                                                    Json::array(), Json::array({everyKind()})));
        start(addresses());
        // A failed ASSERT leaves only this helper, not the test that called it, so the callers
        // assert that the expected popup is shown before they go on.
        ASSERT_TRUE(settled());
    }
};

TEST_F(ServicePopups, AcceptingTwiceStartsTheAdsOnceAndOffersTheUpdateOnce) {
    startAskingConsent();
    ASSERT_TRUE(shown("PrivacypolicyPopup"));
    click("btnacceptprivacy");
    EXPECT_TRUE(ads().started());
    // Accepting leads to both the ads and the offer, so the offer must be up before it is declined
    // here; otherwise its absence at the end would prove nothing.
    ASSERT_TRUE(shown("UpdatepopUpgame"));
    EXPECT_EQ(popupText("UpdatepopUpgame", UpdategamePopUp::kMessage), "A longer yard is out");
    click("btnlaterupdate");
    EXPECT_FALSE(shown("UpdatepopUpgame"));

    // The settings' privacy button (shown now that consent is given) brings the popup back.
    object("SettingsPopUp").setActive(true);
    click("Privacy Policy");
    ASSERT_TRUE(shown("PrivacypolicyPopup"));
    // The first acceptance already stored 1. Removing the key means that the 1 read below can only
    // come from the second acceptance.
    ASSERT_TRUE(core::SavedStore::instance()->remove(savedkey::firstStartgdbr));
    click("btnacceptprivacy");
    EXPECT_EQ(core::SavedStore::instance()->getInt(savedkey::firstStartgdbr), 1) << "stored again";
    EXPECT_TRUE(ads().started());
    EXPECT_FALSE(shown("UpdatepopUpgame")) << "offered once a run of the application";
}

TEST_F(ServicePopups, TheUpdateButtonOpensTheGamesStorePage) {
    startAskingConsent();
    // The update is offered only after consent, so the popup cannot be reached without this click.
    click("btnacceptprivacy");
    ASSERT_TRUE(shown("UpdatepopUpgame"));
    click("btnupdate");
    EXPECT_EQ(platform->openedUrls().back(), std::string("market://details?id=") + kPackage);
    EXPECT_FALSE(shown("UpdatepopUpgame"));
}

TEST_F(ServicePopups, ClosingAMessagePopupLetsTheCoinAndKeyBarGo) {
    start(addresses(), {}, /*reachable=*/false);
    ASSERT_TRUE(until([&] { return shown("btnplay"); }));
    // Made visible first, so that finding it hidden at the end is the work of the close button and
    // not its earlier state.
    json().CoinKeyBarVisible(true);
    json().noConectionPopUp();
    frames(1);
    ASSERT_TRUE(shown("connecttointernet"));
    click("btncloseconnecttointernet");
    EXPECT_FALSE(shown("connecttointernet"));
    EXPECT_FALSE(json().CoinKeyBarVisible());
}

TEST_F(ServicePopups, AMessageOverTheEarnPageAtTheStoreRefreshesThePage) {
    start(addresses(), {}, /*reachable=*/false);
    ASSERT_TRUE(until([&] { return shown("btnplay"); }));
    // The number the hoverboard label must show once refreshed, "You have 4".
    ASSERT_TRUE(core::SavedStore::instance()->setInt(savedkey::van, 4));
    struct Case {
        float runnerZ;
        bool pageShown;
        bool refreshed;
    };
    // Only with the runner behind -5 (standing at the store) and the earn page up.
    for (const Case c : {Case{-6.0f, true, true}, Case{-5.0f, true, false}, Case{-6.0f, false, false}}) {
        // The unary plus turns each lambda into a plain function pointer. Without it the three
        // would have three different types, and the list in braces could not be deduced.
        for (const auto& message :
             {+[](MyNewJson& j) { j.noConectionPopUp(); }, +[](MyNewJson& j) { j.noAdsAvailablePopUp(); },
              +[](MyNewJson& j) { j.shownotiinfo("Get 3 keys"); }}) {
            // Both panels, the label and the runner are set again for each message, so nothing
            // left by the previous popup decides the next result.
            object("shoppanel").setActive(true);
            object("earnshoppanel").setActive(c.pageShown);
            // A text the refresh never writes, so if it is still there after the message, no
            // refresh took place.
            object("counHoverboard").get<core::Text>()->text = "stale";
            core::SceneObject* runner = Playermuving::player.get();
            runner->setPosition({runner->position().x, runner->position().y, c.runnerZ});
            message(json());
            // No frame runs between the message and this check, so the refresh has to happen
            // within the call itself. The limit is strict: at exactly -5 the label stays stale.
            EXPECT_EQ(text("counHoverboard"), c.refreshed ? "You have 4" : "stale") << "runner at z " << c.runnerZ;
        }
    }
}

TEST_F(ServicePopups, TheBuyHoverboardPopupsGlowTurnsOnceEveryTenSeconds) {
    start(addresses(), {}, /*reachable=*/false);
    ASSERT_TRUE(until([&] { return shown("btnplay"); }));
    UImanager::instance()->openbuyvan();
    frames(1);
    ASSERT_TRUE(shown("Panelbuy"));
    // Looks the object up and reads its angle on each call, so the same lambda serves before and
    // after the wait.
    const auto turned = [&] { return object("boardbghover").localEulerAngles().z; };
    const float before = turned();
    seconds(2.5f);
    // a quarter turn in 2.5 s, whichever way the angle is read
    const float quarter = std::fmod(turned() - before + 720.0f, 360.0f);
    // Adding 720 keeps the remainder positive, and taking the shorter way round makes the
    // direction irrelevant: a turn read as 270 gives 360 - 270 = 90. At 36 degrees a second, the
    // tolerance of 4 allows for about a tenth of a second of frame timing.
    EXPECT_NEAR(std::min(quarter, 360.0f - quarter), 90.0f, 4.0f);
}

TEST_F(ServicePopups, TheNoticeShownAgainStartsItsStayOver) {
    start(addresses(), {}, /*reachable=*/false);
    ASSERT_TRUE(until([&] { return shown("btnplay"); }));
    // Read from the component rather than written as a number, so the waits below follow a change
    // of the setting.
    const float stay = object("NotiInfo").get<UiNotificationInfo>()->HideAfter;
    json().shownotiinfo("Get 3 keys");
    seconds(kPopupMoves + stay - 0.5f);
    // Shown again half a second before the first stay would run out. If the old countdown went on,
    // the notice would be gone well before the next check.
    json().shownotiinfo("Get 300 Coins");
    seconds(kPopupMoves + stay - 0.5f);
    EXPECT_TRUE(shown("NotiInfo")) << "the second showing stays its own two seconds";
    EXPECT_EQ(text("Information"), "Get 300 Coins");
    // The half second left of the second stay, then the closing movement, then a little slack for
    // whole frames.
    seconds(0.5f + kPopupMoves + 0.1f);
    EXPECT_FALSE(shown("NotiInfo"));
}

TEST_F(ServicePopups, TheAdCodesFileTheSettingsNameSwitchesTheMenusPromotionAndRateUs) {
    // The unusual width of 6 is what is checked later, to show that the picture on the menu is the
    // one downloaded from here.
    server.serve("/promotion.bmp", testsupport::bitmap(6, 4, 10, 200, 90), 200, "image/bmp");
    // The file is read by position, one value a line: the first is the picture's address and the
    // second the page opened by a click on the promotion. The lines end in a carriage return and a
    // line feed, and the address checked below must come out without either.
    server.serve("/adcodes.txt",
                 server.url("/promotion.bmp") + "\r\nhttps://yard.test/app\r\ntrue\r\nb\r\nf\r\nv\r\ntrue\r\nd\r\ntrue",
                 200, "text/plain");
    server.serve("/settings.json", settingsFile({{"ad_codes_link", server.url("/adcodes.txt")}}));
    start(addresses());
    ASSERT_TRUE(until([&] { return shown("Admob"); }));
    EXPECT_TRUE(shown("botnrateus"));
    EXPECT_NE(object("maingui").localPosition(), (core::Vec3{0.0f, 0.0f, 0.0f})) << "room kept for the ads";
    frames(2);
    EXPECT_EQ(object("imgads").get<core::Image>()->picture->width, 6);
    click("btnpromotion");
    EXPECT_EQ(platform->openedUrls().back(), "https://yard.test/app");
    click("botnrateus");
    EXPECT_TRUE(shown("prateus"));

    // Settings that name no file: the menu as it always was.
    server.serve("/settings.json", settingsFile());
    // A second start within the same test, so the menu must come up without the promotion that the
    // first one showed.
    start(addresses());
    ASSERT_TRUE(until([&] { return shown("btnplay"); }));
    // The same two frames the first part waited for its picture, so the promotion has had time to
    // appear before its absence is checked.
    frames(2);
    EXPECT_FALSE(shown("Admob"));
    EXPECT_FALSE(shown("botnrateus"));
    EXPECT_EQ(object("maingui").localPosition(), (core::Vec3{0.0f, 0.0f, 0.0f}));
}

} // namespace
