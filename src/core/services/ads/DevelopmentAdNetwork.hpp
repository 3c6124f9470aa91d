#pragma once
// A development ad network: no SDK and no traffic. A kind the settings ask for "loads" after a
// short delay; a full-screen ad is a placeholder the front end draws for a fixed time, which the
// player watches to the end (completed) or closes early (not completed); then the kind reloads.
// The banner is a strip at the top or bottom the front end draws while it shows. App-open ads load
// after the same delay and show as the same placeholder. A network that asks for consent with its
// own form first takes that delay once more before it initialises (and never needs a form).

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/services/ads/AdNetwork.hpp"

namespace core {

class DevelopmentAdNetwork : public AdNetwork {
public:
    struct Timing {
        float loadSeconds = 1.0f; // from asking for an ad to having one
        float adSeconds = 5.0f;   // a full-screen placeholder's length
    };

    DevelopmentAdNetwork(std::string name, Timing timing);
    ~DevelopmentAdNetwork() override;

    const std::string& name() const override { return name_; }
    void setConsent(AdConsent consent) override { consent_ = consent; }
    void initialise(const AdNetworkSettings& settings, bool childDirected, std::function<void()> initialised) override;
    bool isLoaded(AdKind kind) const override;
    void show(AdKind kind, Closed closed) override;
    void showBanner(BannerPosition position) override;
    void hideBanner() override { bannerShowing_ = false; }
    bool bannerShowing() const override { return bannerShowing_; }
    std::optional<AdShowing> showing() const override { return showing_; }
    void close() override { end(false); }
    void loadAppOpenAd(const std::string& unit, AppOpenLoaded done) override;
    void update(float realSeconds) override;

    AdConsent consent() const { return consent_; }
    bool childDirected() const { return childDirected_; }
    bool initialised() const { return initialised_; }
    // The kinds in the order they were first asked for, and what the app told the network.
    const std::vector<AdKind>& loadRequests() const { return loadRequests_; }
    const std::map<std::string, std::string>& metadata() const { return settings_.metadata; }

private:
    class AppOpen;
    struct KindState {
        bool wanted = false;
        bool loaded = false;
        float loadLeft = 0.0f;
    };
    struct AppOpenLoad {
        std::string unit;
        float left = 0.0f;
        AppOpenLoaded done;
    };
    void finishInitialising();
    void load(AdKind kind);
    void end(bool completed);
    void showAppOpen(AppOpen& ad);

    std::string name_;
    Timing timing_;
    AdNetworkSettings settings_;
    std::array<KindState, kAdKindCount> kinds_{};
    AdConsent consent_ = AdConsent::Unknown;
    bool childDirected_ = false;
    bool initialising_ = false;
    bool initialised_ = false;
    float consentLeft_ = 0.0f;
    std::function<void()> onInitialised_;
    std::vector<AdKind> loadRequests_;
    bool bannerShowing_ = false;
    std::optional<AdShowing> showing_;
    Closed closed_;
    std::vector<AppOpenLoad> appOpenLoads_;
    // Handles still held by their owners read this to know the network is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace core
