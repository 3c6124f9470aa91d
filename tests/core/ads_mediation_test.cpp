// The ads mediation component over development networks: which network serves by order and by
// percentage, which never serves, how rewarded ads report their end, and starting only once.

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Log.hpp"
#include "core/services/SavedStore.hpp"
#include "core/services/ads/AdsMediation.hpp"

namespace {

using core::AdKind;
using core::AdNetworkSettings;
using core::AdsMediation;
using core::AdsSetup;

// The tests move time only by calling update() with seconds, so one update(kLoad) is enough for a
// requested ad to become ready. Whole and half seconds are exact in a float, so steps of 0.5 add
// up to these two limits without rounding.
constexpr float kLoad = 1.0f;
constexpr float kAdLength = 5.0f;
// These names must equal the ones the component reports for its three networks: setup() never
// passes them in, and the tests compare them as strings.
const std::string kFirst = "first network";
const std::string kSecond = "second network";
const std::string kThird = "third network";

// Starts from the component's own defaults, so the networks' names and enabled switches stay as
// they are there; just the seed and the two durations are replaced.
AdsSetup setup(std::uint64_t seed = 7) {
    AdsSetup s = AdsMediation::defaultSetup();
    s.seed = seed;
    s.timing = {kLoad, kAdLength};
    return s;
}

// The units and switches are listed by ad kind: banner, interstitial, rewarded video, rewarded
// interstitial. Index 2 is therefore the rewarded video, which the test of switched-off networks
// relies on.
AdNetworkSettings everything() {
    AdNetworkSettings n;
    n.active = true;
    n.appKey = "key";
    n.units = {"banner-unit", "interstitial-unit", "rewarded-unit", "rewarded-interstitial-unit"};
    n.kindActive = {true, true, true, true};
    return n;
}

std::map<int, AdNetworkSettings> allThree() {
    return {{core::kFirstAdNetwork, everything()},
            {core::kSecondAdNetwork, everything()},
            {core::kThirdAdNetwork, everything()}};
}

// An order document: `mode` for every kind; per network (by number) its order and percent.
std::string orderDocument(int mode, const std::vector<std::array<int, 3>>& networks) {
    // Mode 0 serves by order and mode 1 by percentage. The same mode goes to all four kinds, so a
    // test sees the one it asked for whichever kind it shows.
    nlohmann::json doc = {{"bannerMediation", mode},
                          {"interstitialMediation", mode},
                          {"rewardedMediation", mode},
                          {"rewardedInterstitialMediation", mode},
                          {"advertisers", nlohmann::json::array()}};
    for (const auto& [advertiser, order, percent] : networks) {
        // Just the Android columns carry the caller's numbers; the rest stay 0, so an order read
        // from another platform's column would not give the result a test expects.
        nlohmann::json kind = {{"adType", 0},        {"orderAndroid", order},     {"orderiOS", 0},
                               {"orderWindows", 0},  {"weightAndroid", 0},        {"weightiOS", 0},
                               {"weightWindows", 0}, {"percentAndroid", percent}, {"percentiOS", 0},
                               {"percentWindows", 0}};
        doc["advertisers"].push_back({{"advertiser", advertiser},
                                      {"advertiserName", "n" + std::to_string(advertiser)},
                                      {"bannerSettings", kind},
                                      {"interstitialSettings", kind},
                                      {"rewardedSettings", kind},
                                      {"rewardedInterstitialSettings", kind}});
    }
    return doc.dump();
}

// Shows `count` rewarded videos, closing each at once; the names of the networks that served.
std::vector<std::string> serveRewarded(AdsMediation& ads, int count) {
    // The result holds one entry per round: the serving network's name, or "none" when the show
    // was refused. The callback ignores whether the ad was watched to its end, because closing at
    // once is an early close.
    std::vector<std::string> served;
    for (int i = 0; i < count; ++i) {
        // Waiting a full load time first lets the network used in the previous round become ready
        // again, so each round chooses among all usable networks. Without it the rounds would
        // rotate through the networks.
        ads.update(kLoad);
        if (!ads.showRewardedVideo([&served](bool, const std::string& network) { served.push_back(network); }))
            served.push_back("none");
        ads.closeAd();
    }
    return served;
}

// Each test gets a fresh fixture, so nothing saved by one test reaches the next. Components take a
// plain pointer to the store, and as locals of the test body they are gone before the store is.
struct AdsMediationTest : ::testing::Test {
    std::unique_ptr<core::SavedStore> store = core::SavedStore::openInMemory();
    core::LogCapture quiet;
};

TEST_F(AdsMediationTest, ByOrderTheFirstReadyNetworkInOrderServes) {
    AdsMediation ads(setup(), store.get());
    // The second network first, then the third, then the first.
    ASSERT_TRUE(ads.start(allThree(), orderDocument(0, {{core::kFirstAdNetwork, 3, 0},
                                                        {core::kSecondAdNetwork, 1, 0},
                                                        {core::kThirdAdNetwork, 2, 0}})));
    EXPECT_EQ(serveRewarded(ads, 3), (std::vector<std::string>{kSecond, kSecond, kSecond}));

    // While the second is reloading after a show, the next in order serves.
    std::vector<std::string> served;
    const auto note = [&served](bool, const std::string& n) { served.push_back(n); };
    // The single wait before three shows in a row. Time then stands still, so a network that has
    // just been closed cannot be ready again: the orders 1, 2 and 3 give second, third, first.
    ads.update(kLoad);
    ASSERT_TRUE(ads.showRewardedVideo(note));
    ads.closeAd();
    ASSERT_TRUE(ads.showRewardedVideo(note));
    ads.closeAd();
    ASSERT_TRUE(ads.showRewardedVideo(note));
    ads.closeAd();
    EXPECT_EQ(served, (std::vector<std::string>{kSecond, kThird, kFirst}));
    EXPECT_FALSE(ads.isRewardedVideoAvailable()) << "all three are reloading";
}

TEST_F(AdsMediationTest, ByPercentageTheSharesHoldAndTheDrawIsSeeded) {
    const std::string doc = orderDocument(
        1, {{core::kFirstAdNetwork, 1, 75}, {core::kSecondAdNetwork, 2, 25}, {core::kThirdAdNetwork, 3, 0}});
    AdsMediation ads(setup(11), store.get());
    ASSERT_TRUE(ads.start(allThree(), doc));
    const std::vector<std::string> served = serveRewarded(ads, 400);
    const auto share = [&served](const std::string& n) { return std::count(served.begin(), served.end(), n); };
    // With 75 of 100 shares, 400 draws should give about 300. The standard deviation is about 8.7,
    // so a margin of 40 on each side accepts an ordinary spread but not a wrong share.
    EXPECT_GT(share(kFirst), 260);
    EXPECT_LT(share(kFirst), 340);
    // The sum also proves that no round ended in "none", since such an entry would leave it below
    // 400.
    EXPECT_EQ(share(kFirst) + share(kSecond), 400);
    EXPECT_EQ(share(kThird), 0) << "a share of 0 is never drawn";

    // A new component is needed here: the first has already used up 400 draws, so continuing with
    // it would not start from the seed again.
    AdsMediation again(setup(11), store.get());
    ASSERT_TRUE(again.start(allThree(), doc));
    EXPECT_EQ(serveRewarded(again, 400), served) << "the same seed draws the same networks";

    // Percentages far out of range count as whole shares: both draw, the sum does not overflow.
    constexpr int kHuge = std::numeric_limits<int>::max();
    // Two shares of the largest int would overflow if simply added as ints. Treated as equal
    // shares, they should give about 100 of the 200 draws each, well above the bound of 60, while
    // the negative share must count as none.
    AdsMediation huge(setup(11), store.get());
    ASSERT_TRUE(huge.start(allThree(), orderDocument(1, {{core::kFirstAdNetwork, 1, kHuge},
                                                         {core::kSecondAdNetwork, 2, kHuge},
                                                         {core::kThirdAdNetwork, 3, -kHuge}})));
    const std::vector<std::string> even = serveRewarded(huge, 200);
    EXPECT_GT(std::count(even.begin(), even.end(), kFirst), 60);
    EXPECT_GT(std::count(even.begin(), even.end(), kSecond), 60);
    EXPECT_EQ(std::count(even.begin(), even.end(), kThird), 0);
}

TEST_F(AdsMediationTest, ANetworkThatIsOffNeverServes) {
    struct Case {
        const char* name;
        // Each case changes either the component's setup or the network's settings, so the
        // function is handed both and leaves one alone.
        std::function<void(AdsSetup&, AdNetworkSettings&)> turnOff;
    } cases[] = {
        {"disabled in the component's setup", [](AdsSetup& s, AdNetworkSettings&) { s.networks[0].enabled = false; }},
        {"not taking part", [](AdsSetup&, AdNetworkSettings& n) { n.active = false; }},
        {"rewarded switch off", [](AdsSetup&, AdNetworkSettings& n) { n.kindActive[2] = false; }},
        {"no rewarded unit", [](AdsSetup&, AdNetworkSettings& n) { n.units[2].clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both are made anew for each case, so a switch turned off by one case does not stay off
        // in the next and hide what that one tests.
        AdsSetup s = setup();
        AdNetworkSettings first = everything();
        c.turnOff(s, first);
        {
            // Alone, it serves nothing at all.
            AdsMediation alone(s, store.get());
            // Starting succeeds even though the only network cannot serve a rewarded video; that
            // shows up later, as nothing being available.
            ASSERT_TRUE(alone.start({{core::kFirstAdNetwork, first}}, ""));
            // Ten load times pass, so the ad's absence cannot be put down to slow loading.
            alone.update(10 * kLoad);
            EXPECT_FALSE(alone.isRewardedVideoAvailable());
            // A refused show must not call back either, so the callback itself fails the test.
            EXPECT_FALSE(alone.showRewardedVideo([](bool, const std::string&) { ADD_FAILURE(); }));
        }
        // Beside the others, even first in order and with the whole share, it never serves.
        std::map<int, AdNetworkSettings> settings = allThree();
        settings[core::kFirstAdNetwork] = first;
        // By percentage, the network that is off holds all 100 shares and the others 0. The check
        // that no round gives "none" therefore requires the others to step in even though their
        // own shares are zero.
        for (int mode : {0, 1}) {
            AdsMediation ads(s, store.get());
            ASSERT_TRUE(ads.start(settings, orderDocument(mode, {{core::kFirstAdNetwork, 1, 100},
                                                                 {core::kSecondAdNetwork, 2, 0},
                                                                 {core::kThirdAdNetwork, 3, 0}})));
            const std::vector<std::string> served = serveRewarded(ads, 30);
            EXPECT_EQ(std::count(served.begin(), served.end(), kFirst), 0);
            EXPECT_EQ(std::count(served.begin(), served.end(), "none"), 0);
        }
    }
}

TEST_F(AdsMediationTest, RewardedAdsReportWatchedToTheEndOrClosedEarly) {
    AdsMediation ads(setup(), store.get());
    // With an empty order text the component uses its own order, in which the first network comes
    // first, as the name checked below shows.
    ASSERT_TRUE(ads.start(allThree(), ""));
    EXPECT_FALSE(ads.isRewardedVideoAvailable()) << "nothing has loaded yet";
    ads.update(kLoad * 0.5f);
    EXPECT_FALSE(ads.isRewardedVideoAvailable());
    ads.update(kLoad * 0.5f);
    ASSERT_TRUE(ads.isRewardedVideoAvailable());

    std::vector<std::pair<bool, std::string>> results;
    const auto record = [&results](bool completed, const std::string& n) { results.emplace_back(completed, n); };
    ASSERT_TRUE(ads.showRewardedVideo(record));
    ASSERT_TRUE(ads.showing());
    EXPECT_EQ(ads.showing()->kind, AdKind::RewardedVideo);
    EXPECT_EQ(ads.showing()->network, kFirst);
    EXPECT_FALSE(ads.showInterstitial()) << "one full-screen ad at a time";
    // 4.5 of the 5 seconds have played here, so the callback must still be waiting; the next half
    // second ends the ad and reports it as completed.
    ads.update(kAdLength - 0.5f);
    EXPECT_TRUE(results.empty()) << "still playing";
    ads.update(0.5f);
    EXPECT_FALSE(ads.showing());

    // Each kind is loaded separately, so this one is ready although the same network's rewarded
    // video has just been used. It is closed after 1 of its 5 seconds and so reports false.
    ASSERT_TRUE(ads.showRewardedInterstitial(record)); // the first network's other rewarded kind
    ads.update(1.0f);
    ads.closeAd();
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(results, (std::vector<std::pair<bool, std::string>>{{true, kFirst}, {false, kFirst}}));

    // Interstitials play and close the same way, without a callback.
    ASSERT_TRUE(ads.showInterstitial());
    ads.update(kAdLength);
    EXPECT_FALSE(ads.showing());
    // Still two results: the callback of an earlier rewarded ad is not called again when an
    // interstitial ends.
    EXPECT_EQ(results.size(), 2u);
}

TEST_F(AdsMediationTest, AShownAdIsUsedUpUntilTheNextLoadsAfterItEnds) {
    AdsMediation ads(setup(), store.get());
    // One network alone, so no other can cover for it while its ad is in use.
    ASSERT_TRUE(ads.start({{core::kFirstAdNetwork, everything()}}, ""));
    ads.update(kLoad);
    ASSERT_TRUE(ads.showRewardedVideo(nullptr));
    // Nine steps, with `played` going from 0 to 4.0, bring the ad to 4.5 seconds. That is several
    // load times, so an ad requested when the show began would have turned up by now; the next one
    // is requested when the show ends.
    for (float played = 0.0f; played < kAdLength - 0.5f; played += 0.5f) {
        ads.update(0.5f);
        ASSERT_FALSE(ads.isRewardedVideoAvailable()) << "none while the only one plays, at " << played;
    }
    ads.update(0.5f);
    EXPECT_FALSE(ads.showing());
    EXPECT_FALSE(ads.isRewardedVideoAvailable()) << "the next has just been asked for";
    ads.update(kLoad);
    EXPECT_TRUE(ads.isRewardedVideoAvailable());
}

TEST_F(AdsMediationTest, TheBannerShowsAtTheTopOnceOneHasLoadedUntilHidden) {
    AdsMediation ads(setup(), store.get());
    ASSERT_TRUE(ads.start(allThree(), ""));
    // The request is remembered: the banner appears once one has loaded, without a second call.
    ads.showBanner(core::BannerPosition::Top);
    EXPECT_FALSE(ads.bannerShowing()) << "none loaded yet";
    ads.update(kLoad);
    EXPECT_TRUE(ads.bannerShowing());
    ads.hideBanner();
    // Another load time passes after hiding, to show that a newly loaded banner does not bring it
    // back.
    ads.update(kLoad);
    EXPECT_FALSE(ads.bannerShowing());
}

TEST_F(AdsMediationTest, StartsOnceAndAnUnreadableOrderKeepsItsOwn) {
    AdsMediation ads(setup(), store.get());
    core::LogCapture log;
    // An unreadable order is logged but does not make the start fail; the component runs on with
    // the order it already had.
    EXPECT_TRUE(ads.start({{core::kSecondAdNetwork, everything()}}, "{ not json"));
    EXPECT_TRUE(log.contains("ads order: the text is not JSON"));
    EXPECT_FALSE(ads.start(allThree(), "")) << "a second start does nothing";
    // Still the second network alone: the refused start did not add the settings it was given.
    EXPECT_EQ(ads.networkNames(), std::vector<std::string>{kSecond});
    // Counted before the next component starts, because `log` goes on capturing and would see that
    // one's messages too.
    EXPECT_EQ(log.count("ads: started with"), 1u);

    AdsMediation typed(setup(), store.get());
    ASSERT_TRUE(typed.start(allThree(), R"({"rewardedMediation": "1", "advertisers": []})"));
    EXPECT_TRUE(log.contains("ads order: rewardedMediation: expected an integer, found string"));
    // The mode was given as the text "1", not the number, so it is not taken and the kind stays by
    // order.
    EXPECT_EQ(typed.order().modes[core::adKindIndex(AdKind::RewardedVideo)], core::MediationMode::ByOrder);

    // The other platforms' columns are not used, so a wrong type there costs nothing.
    nlohmann::json doc = nlohmann::json::parse(orderDocument(1, {{core::kSecondAdNetwork, 2, 40}}));
    // A reference into the document, so the wrong types set below are part of the text that dump()
    // writes. The second network is the only one listed, hence index 0.
    nlohmann::json& rewarded = doc["advertisers"][0]["rewardedSettings"];
    rewarded["orderiOS"] = "first";
    rewarded["weightWindows"] = nlohmann::json::array();
    rewarded["percentiOS"] = 1.5;
    // Parsing needs no component, so the entries can be checked directly. The order 2 and percent
    // 40 come from the Android columns, which were left intact.
    const std::optional<core::MediationOrder> order = AdsMediation::parseOrder(doc.dump());
    ASSERT_TRUE(order);
    const auto& entries = order->entries[core::adKindIndex(AdKind::RewardedVideo)];
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].order, 2);
    EXPECT_EQ(entries[0].percent, 40);
}

TEST_F(AdsMediationTest, ConsentIsKeptInTheStore) {
    {
        // The inner scope destroys the first component before the second is made, so the second
        // can know the answer only from the store they share.
        AdsMediation ads(setup(), store.get());
        EXPECT_EQ(ads.consent(), core::AdConsent::Unknown);
        ads.setConsent(core::AdConsent::Granted);
    }
    AdsMediation later(setup(), store.get());
    EXPECT_EQ(later.consent(), core::AdConsent::Granted);
    EXPECT_EQ(later.describe()["consent"], "granted");
}

} // namespace
