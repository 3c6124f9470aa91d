// The ads component set up from the settings: which networks take part (the installer rule), the
// child-directed flag in each network's form, the first network's own consent form, the kinds'
// loading order, the mediation order document and the banner switch; and the app-open ad, shown on
// coming back within 4 hours of its load, replaced after each showing.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "SettingsScene.hpp"
#include "core/base/Log.hpp"
#include "core/platform/Platform.hpp"
#include "core/services/ads/DevelopmentAdNetwork.hpp"
#include "economy/AdNetworkSetup.hpp"
#include "economy/AppOpenAdManager.hpp"
#include "game/SavedKeys.hpp"

namespace {

using namespace settingstest;
using core::AdKind;
using Json = nlohmann::json;

// Tests either call AdNetworkSetup::networkSettings() directly on settings they have altered, or
// go through startWith(), which serves a settings file, builds the scene from it and waits until
// it has settled. After that they look at the development networks behind ads().
class AdNetworkSetupTest : public SettingsScene {
protected:
    void TearDown() override {
        // The clock is a static function that AppOpenAd replaces with one reading its own member.
        // It is put back before the fixture goes, or later tests would call into a destroyed
        // object.
        AppOpenAdManager::now = [] { return AppOpenAdManager::Clock::now(); };
        SettingsScene::TearDown();
    }
    void startWith(const Json& game, const Json& first = everyKind(), const Json& second = everyKind()) {
        Json switches = {{"is_all_ads_active", true}};
        // The caller's values are laid over the default, so a test can still pass
        // is_all_ads_active itself.
        switches.update(game);
        server.serve("/settings.json", settingsFile(switches, Json::array(), Json::array({first, second})));
        start(addresses());
        // A failed assertion leaves only this function. The calling test goes on with its next
        // line.
        ASSERT_TRUE(settled());
    }
    core::DevelopmentAdNetwork* network(int advertiser) {
        // The result is null when there is no such network and also when it is of another type, so
        // callers check it before use.
        return dynamic_cast<core::DevelopmentAdNetwork*>(ads().network(advertiser));
    }
};

TEST_F(AdNetworkSetupTest, TheFirstNetworkTakesPartForStoreInstallsOnlyWhenTheSettingsAskForThat) {
    start({});
    // With isfromgplay set, only the store's installer name lets the network in, and an empty name
    // is refused like a foreign one. Without it the name does not matter.
    struct Case {
        bool isfromgplay;
        const char* installer;
        bool takesPart;
    } cases[] = {{true, "com.android.vending", true},
                 {true, "com.example.sideloader", false},
                 {true, "", false},
                 {false, "com.example.sideloader", true},
                 {false, "", true}};
    // Switched on first, so that the installer rule alone decides the cases below.
    json().admob_data.is_ads_active = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.installer) + (c.isfromgplay ? " from the store only" : ""));
        json().gamesttings_data.isfromgplay = c.isfromgplay;
        const auto settings = AdNetworkSetup::networkSettings(json(), c.installer, false);
        EXPECT_EQ(settings.at(core::kFirstAdNetwork).active, c.takesPart);
    }
    // The network's own switch comes before the installer rule: isfromgplay is still false from
    // the last case, which lets in any installer, yet the network stays out.
    json().admob_data.is_ads_active = false;
    EXPECT_FALSE(
        AdNetworkSetup::networkSettings(json(), "com.android.vending", false).at(core::kFirstAdNetwork).active);
}

TEST_F(AdNetworkSetupTest, EachNetworkIsToldTheChildDirectedFlagInItsOwnForm) {
    start({});
    for (const bool children : {true, false}) {
        const auto settings = AdNetworkSetup::networkSettings(json(), "", children);
        // The same flag becomes a content rating for the first network and a word for the second:
        // true gives "G" and "true", false gives "unspecified" and "false".
        EXPECT_EQ(settings.at(core::kFirstAdNetwork).metadata.at("max_ad_content_rating"),
                  children ? "G" : "unspecified");
        EXPECT_EQ(settings.at(core::kSecondAdNetwork).metadata.at("is_child_directed"), children ? "true" : "false");
    }
}

TEST_F(AdNetworkSetupTest, KindsLoadInEachNetworksOrderAndTheSecondHasNoRewardedInterstitial) {
    startWith(Json::object());
    ASSERT_NE(network(core::kFirstAdNetwork), nullptr);
    ASSERT_NE(network(core::kSecondAdNetwork), nullptr);
    EXPECT_EQ(network(core::kThirdAdNetwork), nullptr) << "not configured to take part";
    // The whole list is compared, so a changed order, a repeated request or an additional kind
    // fails as well as a missing one.
    EXPECT_EQ(network(core::kFirstAdNetwork)->loadRequests(),
              (std::vector<AdKind>{AdKind::RewardedVideo, AdKind::RewardedInterstitial, AdKind::Interstitial,
                                   AdKind::Banner}));
    EXPECT_EQ(network(core::kSecondAdNetwork)->loadRequests(),
              (std::vector<AdKind>{AdKind::Banner, AdKind::Interstitial, AdKind::RewardedVideo}));
}

TEST_F(AdNetworkSetupTest, TheFirstNetworkAsksForConsentWithItsOwnFormOnlyWhereThePopupDoesNot) {
    // The network's own form is due only when is_ump_inapp is on and show_firstStartgdbr is off.
    // With both on, the popup does the asking; with is_ump_inapp off, the network does not ask.
    struct Case {
        bool ump;
        bool firstStart;
        bool ownForm;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ump) + std::to_string(c.firstStart));
        core::LogCapture log;
        server.serve(
            "/settings.json",
            settingsFile({{"is_all_ads_active", true}, {"is_ump_inapp", c.ump}, {"show_firstStartgdbr", c.firstStart}},
                         Json::array(), Json::array({everyKind(), everyKind()})));
        // The saved mark is the same in each case, so the outcome depends on the two settings
        // alone.
        start(addresses(), [](core::SavedStore& s) { (void)s.setInt(savedkey::firstStartgdbr, 1); });
        ASSERT_TRUE(settled());
        ASSERT_NE(network(core::kFirstAdNetwork), nullptr);
        // Without its own form the network is ready as soon as the settings have settled. With it,
        // the network must still be waiting here and become ready within the 120 frames allowed
        // below.
        EXPECT_EQ(network(core::kFirstAdNetwork)->initialised(), !c.ownForm) << "initialised at once";
        ASSERT_TRUE(until([&] { return network(core::kFirstAdNetwork)->initialised(); }, 120));
        EXPECT_EQ(log.count("first network: consent information arrived"), c.ownForm ? 1u : 0u);
    }
}

TEST_F(AdNetworkSetupTest, TheOrderDocumentOfTheSettingsDecidesWhichNetworkServes) {
    const Json kind = {{"adType", 3}, {"orderAndroid", 1}, {"percentAndroid", 0}};
    Json later = kind;
    later["orderAndroid"] = 2;
    // The second network is given orderAndroid 1 and the first 2, so the second serves. With an
    // empty adorder_txt the first one does.
    const Json order = {{"rewardedMediation", 0},
                        {"advertisers",
                         {{{"advertiser", 9}, {"advertiserName", "second"}, {"rewardedSettings", kind}},
                          {{"advertiser", 0}, {"advertiserName", "first"}, {"rewardedSettings", later}}}}};
    for (const bool withOrder : {true, false}) {
        SCOPED_TRACE(withOrder);
        startWith({{"adorder_txt", withOrder ? order.dump() : ""}});
        ASSERT_TRUE(until([&] { return ads().isRewardedVideoAvailable(); }));
        // One loaded network is enough to make a video available. Waiting a full load time more
        // has both ready, so that the order decides and not which of them was quicker. The two
        // extra frames cover the fraction that int() cuts off.
        frames(int(kAdLoadSeconds / kFrame) + 2); // both have loaded
        std::string servedBy;
        ASSERT_TRUE(ads().showRewardedVideo([&](bool, const std::string& n) { servedBy = n; }));
        // The callback writes to servedBy, a local of this round, so the ad is closed before the
        // round ends and the name is read only afterwards.
        ads().closeAd();
        EXPECT_EQ(servedBy, withOrder ? "second network" : "first network");
    }
}

TEST_F(AdNetworkSetupTest, TheBannerShowsOnlyWhereItsSwitchIsOn) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        Json first = everyKind();
        Json second = everyKind();
        first["is_banner_active"] = on;
        // Off in both rounds, which leaves the first network's switch as the only difference.
        second["is_banner_active"] = false;
        startWith(Json::object(), first, second);
        // The banner is asked for in both rounds, so in the first one it is the switch that holds
        // it back and not a missing request.
        ads().showBanner();
        seconds(1.0f);
        EXPECT_EQ(ads().bannerShowing(), on);
        EXPECT_EQ(shown("adbanner"), on);
    }
}

// Runs the app-open ad on a clock that moves only when a test adds to it. Frames that pass while
// waiting do not age a loaded ad, so expiry times can be compared exactly.
class AppOpenAd : public AdNetworkSetupTest {
protected:
    AppOpenAdManager::Clock::time_point clock = AppOpenAdManager::Clock::now();

    void SetUp() override {
        AdNetworkSetupTest::SetUp();
        // The member is read at each call, so an advance of clock counts at once. It is installed
        // before startWith() builds a scene, so the first load is already timed by it.
        AppOpenAdManager::now = [this] { return clock; };
    }
    AppOpenAdManager& manager() { return *AppOpenAdManager::instance(); }
    // The frame after each change lets the scene react to leaving before the return is reported,
    // and to the return before the test looks.
    void leaveAndComeBack() {
        core::Platform::instance().enterBackground(scene());
        frame();
        core::Platform::instance().enterForeground(scene());
        frame();
    }
    bool appOpenShowing() { return ads().showing() && ads().showing()->kind == AdKind::AppOpen; }
};

TEST_F(AppOpenAd, ShownOnComingBackWithinFourHoursAndReplacedAfterEachShowing) {
    startWith(Json::object());
    ASSERT_TRUE(until([&] { return manager().IsAdAvailable(); }, 120)) << "loaded once the first network is ready";
    // The clock has not moved since the start, so this is exactly the time of the load.
    const auto loadedAt = clock;
    EXPECT_EQ(manager().expireTime(), loadedAt + std::chrono::hours(4));

    // One minute short of the limit, so the ad is still good.
    clock += std::chrono::hours(3) + std::chrono::minutes(59);
    leaveAndComeBack();
    ASSERT_TRUE(appOpenShowing());
    EXPECT_TRUE(shown("adscreen"));
    EXPECT_FALSE(manager().IsAdAvailable()) << "a shown ad is used up";
    click("adclose");
    EXPECT_FALSE(ads().showing());

    // Coming back again at once: the replacement is still loading, so nothing shows.
    leaveAndComeBack();
    EXPECT_FALSE(ads().showing());
    ASSERT_TRUE(until([&] { return manager().IsAdAvailable(); }, 120)) << "replaced after the showing";
    // The replacement's four hours run from its own load, on the clock as it stands after the 3 h
    // 59 min were added.
    EXPECT_EQ(manager().expireTime(), clock + std::chrono::hours(4));
    leaveAndComeBack();
    EXPECT_TRUE(appOpenShowing());
    ASSERT_TRUE(until([&] { return !ads().showing(); }, static_cast<int>((adSeconds + 1.0f) / kFrame)));
    ASSERT_TRUE(until([&] { return manager().IsAdAvailable(); }, 120)) << "replaced after it played to its end";

    // Loaded 4 h 1 min before the return: too old to show.
    clock += std::chrono::hours(4) + std::chrono::minutes(1);
    // No frame has run since the clock moved: the age is worked out when asked, not by an update.
    EXPECT_FALSE(manager().IsAdAvailable());
    leaveAndComeBack();
    EXPECT_FALSE(ads().showing());
}

TEST_F(AppOpenAd, OffOrWithoutAUnitNothingIsHeldAndAFailedOpeningLoadsAgain) {
    Json off = everyKind();
    off["is_openad_active"] = false;
    startWith(Json::object(), off);
    seconds(1.0f);
    EXPECT_FALSE(manager().IsAdAvailable()) << "switched off: never loaded";

    // Started after the first scene, so that the count below covers only the scene without a unit.
    // It stays on for the failed opening further down.
    core::LogCapture log;
    Json noUnit = everyKind();
    noUnit["app_ads_openad"] = "";
    startWith(Json::object(), noUnit);
    seconds(1.0f);
    EXPECT_FALSE(manager().IsAdAvailable());
    EXPECT_EQ(log.count("app open ad failed to load an ad with error : no ad unit is set"), 1u);

    // An ad that cannot open (another is on screen) is replaced.
    startWith(Json::object());
    // Both must be ready: the interstitial to fill the screen, and the app-open ad so that its
    // refusal comes from the screen being taken and not from having nothing to show.
    ASSERT_TRUE(until([&] { return manager().IsAdAvailable() && ads().isInterstitialAvailable(); }, 120));
    ASSERT_TRUE(ads().showInterstitial());
    manager().ShowAppOpenAd();
    EXPECT_TRUE(log.contains("App open ad failed to open full screen content with error : another full-screen ad"));
    // A failed opening uses up the ad just as a showing does, and a fresh one has to load.
    EXPECT_FALSE(manager().IsAdAvailable());
    ads().closeAd();
    ASSERT_TRUE(until([&] { return manager().IsAdAvailable(); }, 120));
}

} // namespace
