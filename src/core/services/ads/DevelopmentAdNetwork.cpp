/*
 * Simulates an ad network with countdowns that move only in update(): consent wait, one load timer
 * per kind, a queue of app-open loads and the ad on screen. initialise() leads to
 * finishInitialising(), directly or after the consent wait, and that starts the first loads.
 * Ordinary and app-open ads share showing_ and closed_, so one full-screen ad runs at a time.
 * Watched or closed early, it leaves through end(), which restarts an ordinary kind's load and
 * then tells the listener.
 */
#include "core/services/ads/DevelopmentAdNetwork.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/base/Log.hpp"

namespace core {

// A loaded app-open ad of a development network: shown once, as the network's placeholder.
class DevelopmentAdNetwork::AppOpen : public AppOpenAd {
public:
    AppOpen(DevelopmentAdNetwork& network, std::weak_ptr<bool> networkAlive)
        : network_(network), networkAlive_(std::move(networkAlive)) {}

    bool canShow() const override { return !used_ && !networkAlive_.expired(); }
    // The check comes before network_ is touched, because the handle may outlive the network and
    // the reference would then dangle.
    void show() override {
        if (!canShow()) {
            fail(used_ ? "the ad has been shown or destroyed already" : "the network is gone");
            return;
        }
        // Set before the network is asked, so a show refused because another ad is on screen still
        // uses the handle up.
        used_ = true;
        network_.showAppOpen(*this);
    }
    // Blocks later shows only: an ad already on screen runs on, and its closed event still comes
    // while the handle exists.
    void destroy() override { used_ = true; }

    // The owner may let the handle go inside an event, so each event runs from a copy.
    void fail(const std::string& error) const {
        if (auto failed = events.failedToOpen) failed(error);
    }
    std::weak_ptr<bool> alive() const { return alive_; }

private:
    DevelopmentAdNetwork& network_;
    std::weak_ptr<bool> networkAlive_;
    bool used_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

DevelopmentAdNetwork::DevelopmentAdNetwork(std::string name, Timing timing) : name_(std::move(name)), timing_(timing) {}

DevelopmentAdNetwork::~DevelopmentAdNetwork() = default;

// Without a consent form, `initialised` is called before this returns; with one, it comes from a
// later update().
void DevelopmentAdNetwork::initialise(const AdNetworkSettings& settings, bool childDirected,
                                      std::function<void()> initialised) {
    settings_ = settings;
    childDirected_ = childDirected;
    onInitialised_ = std::move(initialised);
    kinds_ = {};
    initialised_ = false;
    initialising_ = true;
    consentLeft_ = settings.ownConsentForm ? timing_.loadSeconds : 0.0f;
    if (!settings.ownConsentForm) finishInitialising();
}

void DevelopmentAdNetwork::finishInitialising() {
    if (settings_.ownConsentForm)
        Log::info(name_ + ": consent information arrived: no form is needed, ads may be requested");
    initialising_ = false;
    initialised_ = true;
    // Kinds the settings leave out follow the listed ones in enum order, so a partial or empty
    // loadOrder still covers every kind.
    std::vector<AdKind> order = settings_.loadOrder;
    for (std::size_t i = 0; i < kAdKindCount; ++i)
        if (std::find(order.begin(), order.end(), static_cast<AdKind>(i)) == order.end())
            order.push_back(static_cast<AdKind>(i));
    for (AdKind kind : order) {
        if (kind == AdKind::AppOpen) continue;
        KindState& k = kinds_[adKindIndex(kind)];
        k.wanted = settings_.active && settings_.wants(kind);
        if (!k.wanted) continue;
        loadRequests_.push_back(kind);
        load(kind);
    }
    // Taken out before the call, so it runs once and the listener may set a new one by
    // initialising again.
    if (std::function<void()> ready = std::exchange(onInitialised_, nullptr)) ready();
}

bool DevelopmentAdNetwork::isLoaded(AdKind kind) const {
    return kind != AdKind::AppOpen && kinds_[adKindIndex(kind)].loaded;
}

// Also used for reloads, which is why loadRequests_ is filled by the caller and keeps just the
// first requests.
void DevelopmentAdNetwork::load(AdKind kind) {
    KindState& k = kinds_[adKindIndex(kind)];
    k.loaded = false;
    k.loadLeft = timing_.loadSeconds;
}

// A refused show returns without calling `closed`, so callers check isLoaded() and showing()
// first.
void DevelopmentAdNetwork::show(AdKind kind, Closed closed) {
    if (kind == AdKind::Banner || kind == AdKind::AppOpen || showing_ || !isLoaded(kind)) return;
    // An ad is used up by showing it; the next is asked for when this one ends.
    KindState& used = kinds_[adKindIndex(kind)];
    used.loaded = false;
    // update() keeps subtracting from this while the ad plays; infinity stays infinity, so the
    // kind cannot become ready until end() calls load().
    used.loadLeft = std::numeric_limits<float>::infinity();
    showing_ = AdShowing{name_, kind, 0.0f, timing_.adSeconds};
    closed_ = std::move(closed);
}

void DevelopmentAdNetwork::showAppOpen(AppOpen& ad) {
    if (showing_) {
        ad.fail("another full-screen ad is on screen");
        return;
    }
    showing_ = AdShowing{name_, AdKind::AppOpen, 0.0f, timing_.adSeconds};
    // The owner may let the handle go while the ad is on screen; the weak pointer tells the
    // callback not to touch `ad` then.
    closed_ = [&ad, alive = ad.alive()](bool) {
        if (alive.expired()) return;
        if (auto closed = ad.events.closed) closed();
    };
    if (auto opened = ad.events.opened) opened();
    if (auto impression = ad.events.impression) impression();
}

// Where the banner stands is the mediation's to say to the front end that draws it.
void DevelopmentAdNetwork::showBanner(BannerPosition) {
    // A request without a loaded banner is not remembered and has to be repeated. Showing does not
    // use the banner up, unlike a full-screen ad.
    if (!isLoaded(AdKind::Banner)) return;
    bannerShowing_ = true;
}

void DevelopmentAdNetwork::end(bool completed) {
    if (!showing_) return;
    // Copied out because the reset on the next line discards it.
    const AdKind kind = showing_->kind;
    showing_.reset();
    if (kind != AdKind::AppOpen) load(kind);
    // Last, so that the listener may show the next ad at once.
    if (Closed closed = std::exchange(closed_, nullptr)) closed(completed);
}

void DevelopmentAdNetwork::loadAppOpenAd(const std::string& unit, AppOpenLoaded done) {
    // The unit is checked when the delay ends, so an empty one also fails through `done` later,
    // not here.
    appOpenLoads_.push_back({unit, timing_.loadSeconds, std::move(done)});
}

void DevelopmentAdNetwork::update(float realSeconds) {
    if (initialising_) {
        consentLeft_ -= realSeconds;
        // Loads started here lose this frame's time in the loop below. With loadSeconds 1 and
        // steps of 0.5, consent ends in the second update, which leaves the loads at 0.5, and they
        // are ready in the third.
        if (consentLeft_ <= 0.0f) finishInitialising();
    }
    for (KindState& k : kinds_) {
        if (!k.wanted || k.loaded) continue;
        k.loadLeft -= realSeconds;
        if (k.loadLeft <= 0.0f) k.loaded = true;
    }
    // Finished loads are taken out first: a result's listener may ask for the next load at once.
    std::vector<AppOpenLoad> finished;
    for (AppOpenLoad& l : appOpenLoads_)
        l.left -= realSeconds;
    // Pending loads move to the front and finished ones to the back, both keeping their request
    // order, so results are reported in the order asked.
    const auto due = std::stable_partition(appOpenLoads_.begin(), appOpenLoads_.end(),
                                           [](const AppOpenLoad& l) { return l.left > 0.0f; });
    std::move(due, appOpenLoads_.end(), std::back_inserter(finished));
    appOpenLoads_.erase(due, appOpenLoads_.end());
    for (AppOpenLoad& l : finished) {
        if (l.unit.empty()) {
            l.done(nullptr, "no ad unit is set");
        } else {
            l.done(std::make_unique<AppOpen>(*this, alive_), {});
        }
    }
    if (showing_) {
        showing_->elapsed += realSeconds;
        if (showing_->elapsed >= showing_->duration) end(true);
    }
}

} // namespace core
