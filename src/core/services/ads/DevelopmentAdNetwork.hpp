#pragma once
// A development ad network: no SDK and no traffic. A kind the settings ask for "loads" after a
// short delay; a full-screen ad is a placeholder the front end draws for a fixed time, which the
// player watches to the end (completed) or closes early (not completed); then the kind reloads.
// The banner is a strip at the top or bottom the front end draws while it shows.

#include <array>

#include "core/services/ads/AdNetwork.hpp"

namespace core {

class DevelopmentAdNetwork : public AdNetwork {
public:
    struct Timing {
        float loadSeconds = 1.0f; // from asking for an ad to having one
        float adSeconds = 5.0f;   // a full-screen placeholder's length
    };

    DevelopmentAdNetwork(std::string name, Timing timing) : name_(std::move(name)), timing_(timing) {}

    const std::string& name() const override { return name_; }
    void setConsent(AdConsent consent) override { consent_ = consent; }
    void initialise(const AdNetworkSettings& settings, bool childDirected) override;
    bool isLoaded(AdKind kind) const override { return kinds_[adKindIndex(kind)].loaded; }
    void show(AdKind kind, Closed closed) override;
    void showBanner(BannerPosition position) override;
    void hideBanner() override { bannerShowing_ = false; }
    bool bannerShowing() const override { return bannerShowing_; }
    std::optional<AdShowing> showing() const override { return showing_; }
    void close() override { end(false); }
    void update(float realSeconds) override;

    AdConsent consent() const { return consent_; }
    bool childDirected() const { return childDirected_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }

private:
    struct KindState {
        bool wanted = false;
        bool loaded = false;
        float loadLeft = 0.0f;
    };
    void load(AdKind kind);
    void end(bool completed);

    std::string name_;
    Timing timing_;
    std::array<KindState, kAdKindCount> kinds_{};
    AdConsent consent_ = AdConsent::Unknown;
    bool childDirected_ = false;
    bool bannerShowing_ = false;
    BannerPosition bannerPosition_ = BannerPosition::Top;
    std::optional<AdShowing> showing_;
    Closed closed_;
};

} // namespace core
