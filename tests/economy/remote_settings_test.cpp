// The remote settings through the real start-up sequence against a local server: which address is
// used and when the fallback is, what is applied when a step fails, the update offer and the
// consent question, and that all of it happens once per process, not again after going home.

#include <gtest/gtest.h>

#include <string>

#include "SettingsScene.hpp"
#include "core/base/Log.hpp"
#include "economy/PrivacyPolicyPopUp.hpp"
#include "economy/UpdategamePopUp.hpp"
#include "game/SavedKeys.hpp"
#include "support/LocalSockets.hpp"

namespace {

using namespace settingstest;
using Json = nlohmann::json;

// A port nobody listens on: connections to it are refused.
std::string refusedAddress() {
    const testsupport::SilentPort closed(false);
    return closed.url("/settings.json");
}

// What the component holds before any download: values a file would change.
MyNewJson::Configuration configuredValues(MyNewJson::Configuration c) {
    c.gamesttings_data.show_inter_after = 7;
    c.gamesttings_data.update_message = "configured";
    c.ironsource_data.app_ads_id = "configured-key";
    return c;
}

struct RemoteSettings : SettingsScene {};

TEST_F(RemoteSettings, TheFallbackIsUsedWhenThePrimaryGivesNoAnswerOnly) {
    const Json networks = Json::array({everyKind(), everyKind()});
    const std::string primary = settingsFile({{"show_inter_after", 2}}, Json::array(), networks);
    const std::string fallback = settingsFile({{"show_inter_after", 5}}, Json::array(), networks);
    struct Case {
        const char* what;
        bool primaryRefused;
        int primaryStatus;
        int expectedEvery;
        MyNewJson::Source source;
        int fallbackHits;
        const char* logged;
    } cases[] = {
        {"primary answers", false, 200, 2, MyNewJson::Source::Primary, 0, "settings: applied from"},
        {"primary refused", true, 0, 5, MyNewJson::Source::Fallback, 1, "); applied from http"},
        {"primary answers 500", false, 500, 7, MyNewJson::Source::Configured, 0, "answered with status 500"},
        {"primary answers 404", false, 404, 7, MyNewJson::Source::Configured, 0, "answered with status 404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.serve("/settings.json", c.primaryStatus == 200 ? primary : "<html>trouble</html>", c.primaryStatus,
                     "text/html");
        server.serve("/backup.json", fallback);
        const int before = server.hits("/backup.json");
        MyNewJson::Configuration config = configuredValues(addresses());
        if (c.primaryRefused) config.GameSettingsUrl = refusedAddress();
        core::LogCapture log;
        start(config);
        ASSERT_TRUE(settled());
        EXPECT_EQ(json().gamesttings_data.show_inter_after, c.expectedEvery);
        EXPECT_EQ(json().source(), c.source);
        EXPECT_EQ(server.hits("/backup.json") - before, c.fallbackHits);
        EXPECT_EQ(log.count(c.logged), 1u);
    }
}

TEST_F(RemoteSettings, NoAddressOfflineOrNeitherAnsweringKeepsTheConfiguredValuesWithOneLine) {
    struct Case {
        const char* what;
        bool reachable;
        bool noAddress;
        const char* logged;
    } cases[] = {
        {"no address", true, true, "settings: no settings address is set"},
        {"offline", false, false, "settings: the network is not reachable"},
        {"neither answers", true, false, "settings: no answer from"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MyNewJson::Configuration config = configuredValues({});
        if (!c.noAddress) {
            config.GameSettingsUrl = refusedAddress();
            config.GameSettingsUrlbackup = refusedAddress();
        }
        core::LogCapture log;
        start(config, {}, c.reachable);
        ASSERT_TRUE(settled());
        EXPECT_EQ(json().gamesttings_data.show_inter_after, 7);
        EXPECT_EQ(json().ironsource_data.app_ads_id, "configured-key");
        EXPECT_EQ(json().source(), MyNewJson::Source::Configured);
        EXPECT_EQ(log.count(c.logged), 1u);
        EXPECT_EQ(log.count("settings: "), 1u) << "one line says the configured values are in force";
    }
}

TEST_F(RemoteSettings, AStepThatFailsKeepsWhatWasAppliedBeforeIt) {
    // Only the first network's element: game settings, local ads and the first network are the
    // file's, the second network keeps what was configured.
    const Json firstNetwork = everyKind();
    server.serve("/settings.json",
                 settingsFile({{"show_inter_after", 4}}, Json::array({{{"name", "Yard"}, {"url", "https://x.test/"}}}),
                              Json::array({firstNetwork})));
    core::LogCapture log;
    start(configuredValues(addresses()));
    ASSERT_TRUE(settled());
    EXPECT_EQ(json().gamesttings_data.show_inter_after, 4);
    ASSERT_EQ(json().local_ads.size(), 1u);
    EXPECT_EQ(json().local_ads[0].name, "Yard");
    EXPECT_EQ(json().admob_data.app_ads_rewordsvideo, "video");
    EXPECT_TRUE(json().admob_data.is_ads_active);
    EXPECT_EQ(json().ironsource_data.app_ads_id, "configured-key");
    EXPECT_EQ(log.count("settings: app_data.ads_settings: has 1 elements, element 1 needed; the remaining"), 1u);

    // A member of the wrong type stops at its own record: nothing of that record is taken.
    server.serve("/settings.json", settingsFile({{"show_inter_after", "often"}}));
    start(configuredValues(addresses()));
    ASSERT_TRUE(settled());
    EXPECT_EQ(json().gamesttings_data.show_inter_after, 7);
    EXPECT_EQ(json().gamesttings_data.update_message, "configured");
}

TEST_F(RemoteSettings, ANewerVersionIsOfferedOncePerProcessAndNotAgainAfterHome) {
    for (const int version : {9, 10}) {
        SCOPED_TRACE(version);
        server.serve("/settings.json", settingsFile({{"chackupdate_isenable", true},
                                                     {"app_version_code", version},
                                                     {"update_message", "A new yard is open"}}));
        const int hitsBefore = server.hits("/settings.json");
        start(addresses());
        ASSERT_TRUE(settled());
        EXPECT_EQ(shown("UpdatepopUpgame"), version > 9);
        EXPECT_EQ(json().checkupdateisshowing, version > 9);
        if (version == 9) continue;
        EXPECT_EQ(popupText("UpdatepopUpgame", UpdategamePopUp::kMessage), "A new yard is open");
        click("btnupdate");
        EXPECT_FALSE(shown("UpdatepopUpgame"));
        EXPECT_EQ(platform->openedUrls(), std::vector<std::string>{std::string("market://details?id=") + kPackage});

        // A second Initializead (consent accepted later) offers nothing again.
        json().Initializead();
        EXPECT_FALSE(shown("UpdatepopUpgame"));
        // Home builds the scene again around the same component: no second download, no offer.
        goHome();
        ASSERT_TRUE(until([&] { return UImanager::instance() && UImanager::instance()->loadingscreenisdone; }));
        frames(30);
        EXPECT_FALSE(shown("UpdatepopUpgame"));
        EXPECT_EQ(server.hits("/settings.json") - hitsBefore, 1);
        EXPECT_EQ(MyNewJson::instance(), &json()) << "the same component";
    }
}

TEST_F(RemoteSettings, ConsentIsAskedByThePrivacyPopupUnlessGivenBefore) {
    server.serve("/settings.json", settingsFile({{"show_firstStartgdbr", true},
                                                 {"is_all_ads_active", true},
                                                 {"app_privacy_policy", "We keep your runs"},
                                                 {"privacy_policy_link", "https://yard.test/privacy"}},
                                                Json::array(), Json::array({everyKind()})));
    // Not given yet: the popup asks, and nothing starts until it is accepted.
    start(addresses());
    ASSERT_TRUE(settled());
    EXPECT_EQ(json().stage(), MyNewJson::Stage::ConsentPending);
    EXPECT_TRUE(shown("PrivacypolicyPopup"));
    EXPECT_EQ(popupText("PrivacypolicyPopup", PrivacyPolicyPopUp::kMessage), "We keep your runs");
    EXPECT_FALSE(ads().started());
    click("btnprivacypolicy");
    EXPECT_EQ(platform->openedUrls(), std::vector<std::string>{"https://yard.test/privacy"});
    // Home while it asks: the new screens ask again, and the download is not made again.
    goHome();
    EXPECT_TRUE(shown("PrivacypolicyPopup"));
    click("btnacceptprivacy");
    EXPECT_FALSE(shown("PrivacypolicyPopup"));
    EXPECT_TRUE(ads().started());
    EXPECT_EQ(core::SavedStore::instance()->getInt(savedkey::firstStartgdbr), 1);

    // Given on an earlier start: the ads start straight after the loading screen.
    start(addresses(), [](core::SavedStore& s) { (void)s.setInt(savedkey::firstStartgdbr, 1); });
    ASSERT_TRUE(settled());
    EXPECT_EQ(json().stage(), MyNewJson::Stage::AdsStarted);
    EXPECT_FALSE(shown("PrivacypolicyPopup"));
    EXPECT_TRUE(ads().started());
}

TEST_F(RemoteSettings, TheAdsStartOnlyAfterTheLoadingScreenAndOnlyWhenSwitchedOn) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        server.serve("/settings.json",
                     settingsFile({{"is_all_ads_active", on}}, Json::array(), Json::array({everyKind()})));
        start(addresses());
        ASSERT_TRUE(until([&] { return json().stage() == MyNewJson::Stage::WaitingForLoading; }));
        EXPECT_FALSE(UImanager::instance()->loadingscreenisdone);
        EXPECT_FALSE(ads().started()) << "the loading screen is still up";
        ASSERT_TRUE(settled());
        EXPECT_EQ(ads().started(), on);
    }
}

} // namespace
