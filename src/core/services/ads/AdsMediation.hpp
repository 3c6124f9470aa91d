#pragma once
// The ads mediation component: up to three networks, each serving banners, interstitials,
// rewarded videos and rewarded interstitials, and per kind a rule for which network serves:
// by order (the first in order that has an ad ready) or by percentage (a seeded weighted draw
// among those that have one). It starts at most once per application run and lives for the
// whole process (it is not part of the scene, so a reload does not touch it).
//
// The networks taking part come from two places: the component's own setup (which networks it
// has at all) and the game's settings passed to start() (whether each takes part, its unit
// identifiers and per-kind switches). The mediation order is the component's own, or an order
// document in the settings:
//
//   { "bannerMediation": 0, "interstitialMediation": 1, "rewardedMediation": 0,
//     "rewardedInterstitialMediation": 0,            // 0 = by order, 1 = by percentage
//     "advertisers": [ { "advertiser": 0, "advertiserName": "...",
//                        "bannerSettings": { "adType": 1, "orderAndroid": 1, "percentAndroid": 50, ... },
//                        "interstitialSettings": {...}, "rewardedSettings": {...},
//                        "rewardedInterstitialSettings": {...} }, ... ] }
//
// The game is an Android game and the desktop builds stand in for it, so the Android columns
// (orderAndroid, percentAndroid) are the ones used. Callbacks come on the main loop, from update()
// or closeAd(); time moves on through update() with real seconds (ads play while the game is
// paused).

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/base/Random.hpp"
#include "core/services/ads/AdNetwork.hpp"
#include "core/services/ads/DevelopmentAdNetwork.hpp"

namespace core {

class SavedStore;

// Network numbers of the order document.
inline constexpr int kFirstAdNetwork = 0;
inline constexpr int kSecondAdNetwork = 9;
inline constexpr int kThirdAdNetwork = 4;

enum class MediationMode { ByOrder = 0, ByPercentage = 1 };

struct MediationEntry {
    int advertiser = 0;
    int order = 0;   // smaller serves first
    int percent = 0; // share of the draw
};

struct MediationOrder {
    std::array<MediationMode, kAdKindCount> modes{};
    // Per kind; networks without an entry come after those with one, in setup order.
    std::array<std::vector<MediationEntry>, kAdKindCount> entries;
};

// One network of the component's own setup.
struct AdNetworkSlot {
    int advertiser = kFirstAdNetwork;
    std::string name;
    bool enabled = false;
};

struct AdsSetup {
    std::vector<AdNetworkSlot> networks;
    // Take the order from the settings' order document when it is given.
    bool orderFromSettings = true;
    MediationOrder ownOrder;
    bool childDirected = false;
    std::uint64_t seed = 1;
    DevelopmentAdNetwork::Timing timing;
    // Makes the network of a slot; unset: development networks.
    std::function<std::unique_ptr<AdNetwork>(const AdNetworkSlot&, const DevelopmentAdNetwork::Timing&)> makeNetwork;
};

class AdsMediation {
public:
    // completed: watched to the end; network: the name of the network that served it.
    using RewardCallback = std::function<void(bool completed, const std::string& network)>;
    static constexpr const char* kConsentKey = "AdsMediation.consent";

    // The three networks, all enabled, development networks, by order in setup order.
    static AdsSetup defaultSetup();

    // `store` keeps the consent state; unset: the process-wide SavedStore, if one is open.
    explicit AdsMediation(AdsSetup setup = defaultSetup(), SavedStore* store = nullptr);
    ~AdsMediation();
    AdsMediation(const AdsMediation&) = delete;
    AdsMediation& operator=(const AdsMediation&) = delete;

    // The process-wide component the game and the front ends use.
    static AdsMediation& instance();
    // Replaces the process-wide component with a fresh one, not started (a test's fresh process).
    static void resetInstance(AdsSetup setup = defaultSetup());
    // The "ads" section of the state dump: the process-wide component's describe().
    static void registerStateDump();

    // Starts once per application run: later calls do nothing and return false. `settings`:
    // per network number, as the game read them; `orderDocument`: the settings' order text
    // (empty, or not readable: the component's own order). `initialised` hears each network's
    // number once that network is ready to serve.
    using NetworkReady = std::function<void(int advertiser)>;
    [[nodiscard]] bool start(const std::map<int, AdNetworkSettings>& settings, std::string_view orderDocument,
                             NetworkReady initialised = nullptr);
    bool started() const { return started_; }
    const AdsSetup& setup() const { return setup_; }
    // The network taking part under that number, or null.
    AdNetwork* network(int advertiser) const;

    AdConsent consent() const;
    void setConsent(AdConsent consent);

    bool isAvailable(AdKind kind) const;
    bool isInterstitialAvailable() const { return isAvailable(AdKind::Interstitial); }
    bool isRewardedVideoAvailable() const { return isAvailable(AdKind::RewardedVideo); }
    // Each returns false (and shows nothing) when no network has that kind ready or another
    // full-screen ad is on screen.
    [[nodiscard]] bool showInterstitial();
    [[nodiscard]] bool showRewardedVideo(RewardCallback done);
    [[nodiscard]] bool showRewardedInterstitial(RewardCallback done);
    // The banner shows as soon as a network has one; hiding cancels that.
    void showBanner(BannerPosition position = BannerPosition::Top);
    void hideBanner();
    bool bannerShowing() const;

    // The full-screen ad on screen, for the front end to draw.
    std::optional<AdShowing> showing() const;
    // The player closes the full-screen ad early (a rewarded one then is not completed).
    void closeAd();
    void update(float realSeconds);

    // Reads an order document; a text that is not one is logged and gives nothing.
    static std::optional<MediationOrder> parseOrder(std::string_view text);
    const MediationOrder& order() const { return order_; }
    std::vector<std::string> networkNames() const;
    nlohmann::json describe() const;

private:
    struct Participant {
        AdNetworkSlot slot;
        std::unique_ptr<AdNetwork> network;
    };
    // Where a ready participant stands: listed ones by their order, then the unlisted ones.
    struct Rank {
        bool unlisted;
        int order;
        std::size_t setup;
        const Participant* participant;
        bool operator<(const Rank& o) const;
    };
    // The participants with `kind` ready, best first (valid until the next call).
    const std::vector<const Participant*>& ready(AdKind kind);
    AdNetwork* pick(AdKind kind);
    bool showFullScreen(AdKind kind, RewardCallback done);
    SavedStore* store() const;

    AdsSetup setup_;
    SavedStore* store_;
    bool started_ = false;
    AdConsent consent_ = AdConsent::Unknown;
    MediationOrder order_;
    std::vector<Participant> participants_;
    Random random_;
    bool bannerWanted_ = false;
    BannerPosition bannerPosition_ = BannerPosition::Top;
    // Kept between picks: the banner is retried every frame while no network has one, and a
    // steady frame should not allocate.
    std::vector<Rank> ranks_;
    std::vector<const Participant*> candidates_;
    std::vector<int> shares_;
};

} // namespace core
