#include "economy/AdNetworkSetup.hpp"

#include "core/platform/Platform.hpp"
#include "core/services/ads/AdsMediation.hpp"
#include "economy/AppOpenAdManager.hpp"
#include "economy/MyNewJson.hpp"

namespace {

using core::AdKind;
using core::adKindIndex;

// The first network marks child-directed content by its content rating: G, or none given.
constexpr const char* kContentRating = "max_ad_content_rating";
constexpr const char* kRatedForChildren = "G";
constexpr const char* kUnspecifiedRating = "unspecified";
// The second network reads a metadata flag.
constexpr const char* kChildDirectedFlag = "is_child_directed";

void setKind(core::AdNetworkSettings& n, AdKind kind, const std::string& unit, bool on) {
    n.units[adKindIndex(kind)] = unit;
    n.kindActive[adKindIndex(kind)] = on;
}

// A network's application key, its switch and its units of the kinds it serves (the rewarded
// interstitial only where it has one).
core::AdNetworkSettings fromRecord(const Networksdata& d, bool rewardedInterstitial) {
    core::AdNetworkSettings n;
    n.active = d.is_ads_active;
    n.appKey = d.app_ads_id;
    setKind(n, AdKind::Banner, d.app_ads_banner, d.is_banner_active);
    setKind(n, AdKind::Interstitial, d.app_ads_interstital, d.is_interstital_active);
    setKind(n, AdKind::RewardedVideo, d.app_ads_rewordsvideo, d.is_rewordsvideo_active);
    if (rewardedInterstitial)
        setKind(n, AdKind::RewardedInterstitial, d.app_ads_rewordsinter, d.is_rewordsinter_active);
    return n;
}

core::AdNetworkSettings firstNetwork(const MyNewJson& json, const std::string& installer, bool childDirected) {
    const GameSettings& g = json.gamesttings_data;
    // Its application id is the build's own, not the file's.
    core::AdNetworkSettings n = fromRecord(json.admob_data, true);
    n.appKey.clear();
    n.active = n.active && (!g.isfromgplay || installer == AdNetworkSetup::kStoreInstaller);
    // Once ready it loads its rewarded video, rewarded interstitial and interstitial in this order;
    // the banner when one is asked for.
    n.loadOrder = {AdKind::RewardedVideo, AdKind::RewardedInterstitial, AdKind::Interstitial, AdKind::Banner};
    // Its own consent form only where the game's privacy popup does not ask first.
    n.ownConsentForm = g.is_ump_inapp && !g.show_firstStartgdbr;
    n.metadata[kContentRating] = childDirected ? kRatedForChildren : kUnspecifiedRating;
    return n;
}

core::AdNetworkSettings secondNetwork(const Networksdata& d, bool childDirected) {
    // It has no rewarded interstitial; its kinds are set up banner, interstitial, rewarded video.
    core::AdNetworkSettings n = fromRecord(d, false);
    n.loadOrder = {AdKind::Banner, AdKind::Interstitial, AdKind::RewardedVideo};
    n.metadata[kChildDirectedFlag] = childDirected ? "true" : "false";
    return n;
}

} // namespace

std::map<int, core::AdNetworkSettings>
AdNetworkSetup::networkSettings(const MyNewJson& json, const std::string& installer, bool childDirected) {
    return {{core::kFirstAdNetwork, firstNetwork(json, installer, childDirected)},
            {core::kSecondAdNetwork, secondNetwork(json.ironsource_data, childDirected)},
            {core::kThirdAdNetwork, fromRecord(json.thirdnetwork_data, true)}};
}

void AdNetworkSetup::start(const MyNewJson& json) {
    core::AdsMediation& ads = core::AdsMediation::instance();
    const std::map<int, core::AdNetworkSettings> settings =
        networkSettings(json, core::Platform::instance().installerPackage(), ads.setup().childDirected);
    const bool appOpenWanted = json.admob_data.is_openad_active;
    (void)ads.start(settings, json.gamesttings_data.adorder_txt, [appOpenWanted](int advertiser) {
        if (advertiser != core::kFirstAdNetwork || !appOpenWanted) return;
        if (AppOpenAdManager* manager = AppOpenAdManager::instance()) manager->LoadAppOpenAd();
    });
}
