#pragma once
// One advertising network behind the mediation component. The desktop and headless builds use
// development networks (DevelopmentAdNetwork); the Android build's SDK-backed networks implement
// the same interface. Everything is called on the main loop; update() carries time forward.

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/services/ads/AppOpenAd.hpp"

namespace core {

// The four kinds the mediation serves, then the first network's own app-open ad, which no other
// network serves and no mediation picks.
enum class AdKind { Banner, Interstitial, RewardedVideo, RewardedInterstitial, AppOpen };
inline constexpr std::size_t kAdKindCount = 4; // the mediated kinds
inline constexpr std::size_t adKindIndex(AdKind kind) { return static_cast<std::size_t>(kind); }
const char* toString(AdKind kind);

enum class AdConsent { Unknown = 0, Granted = 1, Denied = 2 };
enum class BannerPosition { Top, Bottom };

// What the game passes for one network from its settings: whether the network takes part (the
// game's own conditions already applied), its application key, and per kind the unit identifier
// and the switch. A kind loads only when its switch is on and its unit identifier is set; the
// kinds load in `loadOrder` (kinds it leaves out load after those it names). A network that asks
// for the player's consent with its own form first (`ownConsentForm`) initialises once that is
// done. `metadata` is what the network is told about the app (the child-directed flag, in the
// form that network reads).
struct AdNetworkSettings {
    bool active = false;
    std::string appKey;
    std::array<std::string, kAdKindCount> units;
    std::array<bool, kAdKindCount> kindActive{};
    std::vector<AdKind> loadOrder;
    bool ownConsentForm = false;
    std::map<std::string, std::string> metadata;

    bool wants(AdKind kind) const { return kindActive[adKindIndex(kind)] && !units[adKindIndex(kind)].empty(); }
};

// A full-screen ad on screen: what the front end draws (the development networks' placeholder).
struct AdShowing {
    std::string network;
    AdKind kind = AdKind::Interstitial;
    float elapsed = 0.0f;  // seconds shown so far
    float duration = 0.0f; // watched to the end at this point
};

class AdNetwork {
public:
    // `completed`: watched to the end rather than closed early.
    using Closed = std::function<void(bool completed)>;
    // A load's result: the ad, or none and why.
    using AppOpenLoaded = std::function<void(std::unique_ptr<AppOpenAd> ad, const std::string& error)>;

    virtual ~AdNetwork() = default;
    virtual const std::string& name() const = 0;
    // The player's consent as the network should treat it; may change at any time.
    virtual void setConsent(AdConsent consent) = 0;
    // Sets the network up (after its own consent form, where the settings ask for one) and starts
    // loading the kinds the settings ask for; `initialised` runs once the network is ready, and
    // never when its set-up failed (which it logs).
    virtual void initialise(const AdNetworkSettings& settings, bool childDirected,
                            std::function<void()> initialised) = 0;
    virtual bool isLoaded(AdKind kind) const = 0;
    // Shows a loaded full-screen kind; `closed` runs when it goes away. The kind then reloads.
    virtual void show(AdKind kind, Closed closed) = 0;
    virtual void showBanner(BannerPosition position) = 0;
    virtual void hideBanner() = 0;
    virtual bool bannerShowing() const = 0;
    virtual std::optional<AdShowing> showing() const = 0;
    // The player closes the full-screen ad before its end.
    virtual void close() = 0;
    // Loads an app-open ad for `unit`; `done` hears the result on the main loop.
    virtual void loadAppOpenAd(const std::string& unit, AppOpenLoaded done) = 0;
    virtual void update(float realSeconds) = 0;
};

} // namespace core
