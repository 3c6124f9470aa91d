/*
 * Chooses which advertising network serves an ad request, and passes consent, frame time and show
 * or close calls on to the networks. start() runs once: it builds the participants from the setup
 * and the game's settings and settles the order they are ranked by. From then on pick() ranks the
 * networks that have the wanted kind loaded and takes the first, or draws one by percentage.
 * update() has to keep running, because it moves the networks on and brings up a banner that was
 * asked for before one had loaded.
 */
#include "core/services/ads/AdsMediation.hpp"

#include <algorithm>
#include <tuple>
#include <utility>

#include "core/base/Log.hpp"
#include "core/scene/StateDump.hpp"
#include "core/services/JsonRecord.hpp"
#include "core/services/SavedStore.hpp"

namespace core {
namespace {

// The order document's records, by their member names.
struct KindOrderRecord {
    int adType = 0;
    int orderAndroid = 0;
    int percentAndroid = 0;
    // The document also carries iOS and Windows columns and weights; the game does not use them,
    // so they are not read and a wrong type there does not cost the whole order.
    void readFields(const JsonRecord& r) {
        r.member("adType", adType);
        r.member("orderAndroid", orderAndroid);
        r.member("percentAndroid", percentAndroid);
    }
};

// A share is a percentage of the draw.
constexpr int kWholeShare = 100;

// Member names of the per-kind records and modes, in AdKind order.
constexpr const char* kKindSettings[kAdKindCount] = {"bannerSettings", "interstitialSettings", "rewardedSettings",
                                                     "rewardedInterstitialSettings"};
constexpr const char* kKindModes[kAdKindCount] = {"bannerMediation", "interstitialMediation", "rewardedMediation",
                                                  "rewardedInterstitialMediation"};

struct AdvertiserRecord {
    int advertiser = 0;
    std::string advertiserName;
    std::array<KindOrderRecord, kAdKindCount> kinds;
    void readFields(const JsonRecord& r) {
        r.member("advertiser", advertiser);
        r.member("advertiserName", advertiserName);
        for (std::size_t k = 0; k < kAdKindCount; ++k)
            r.member(kKindSettings[k], kinds[k]);
    }
};

struct OrderDocument {
    std::array<int, kAdKindCount> modes{};
    std::vector<AdvertiserRecord> advertisers;
    void readFields(const JsonRecord& r) {
        for (std::size_t k = 0; k < kAdKindCount; ++k)
            r.member(kKindModes[k], modes[k]);
        r.member("advertisers", advertisers);
    }
};

// One name more than the mediated kinds, because toString() is also given AppOpen, whose index is
// 4.
constexpr const char* kKindNames[kAdKindCount + 1] = {"banner", "interstitial", "rewardedVideo", "rewardedInterstitial",
                                                      "appOpen"};

// A stored number that is neither Granted nor Denied, say 7, reads as Unknown instead of being
// cast to a value the enum does not name.
AdConsent consentFrom(int stored) {
    switch (stored) {
    case static_cast<int>(AdConsent::Granted): return AdConsent::Granted;
    case static_cast<int>(AdConsent::Denied): return AdConsent::Denied;
    default: return AdConsent::Unknown;
    }
}

const char* toString(AdConsent consent) {
    switch (consent) {
    case AdConsent::Granted: return "granted";
    case AdConsent::Denied: return "denied";
    case AdConsent::Unknown: break;
    }
    return "unknown";
}

} // namespace

const char* toString(AdKind kind) { return kKindNames[adKindIndex(kind)]; }

AdsSetup AdsMediation::defaultSetup() {
    AdsSetup setup;
    setup.networks = {{kFirstAdNetwork, "first network", true},
                      {kSecondAdNetwork, "second network", true},
                      {kThirdAdNetwork, "third network", true}};
    return setup;
}

// Members initialise in declaration order, so setup_ must stay declared before order_ and random_:
// they read the member, as the parameter has already been moved from.
AdsMediation::AdsMediation(AdsSetup setup, SavedStore* store)
    : setup_(std::move(setup)), store_(store), order_(setup_.ownOrder), random_(setup_.seed) {}

AdsMediation::~AdsMediation() = default;

namespace {
std::unique_ptr<AdsMediation>& processInstance() {
    static std::unique_ptr<AdsMediation> ads = std::make_unique<AdsMediation>();
    return ads;
}
} // namespace

AdsMediation& AdsMediation::instance() { return *processInstance(); }

void AdsMediation::resetInstance(AdsSetup setup) {
    // The previous component is destroyed here with its networks, so a reference or network
    // pointer kept from it dangles. Callers should ask instance() again rather than hold on to the
    // result.
    processInstance() = std::make_unique<AdsMediation>(std::move(setup));
}

// Null when the advertiser did not join in start(). The participant keeps ownership, so the
// pointer must not be deleted.
AdNetwork* AdsMediation::network(int advertiser) const {
    for (const Participant& p : participants_)
        if (p.slot.advertiser == advertiser) return p.network.get();
    return nullptr;
}

void AdsMediation::registerStateDump() {
    // The section calls instance() at each dump instead of capturing a component, so it keeps
    // working after resetInstance().
    StateDump::addSection("ads", [](Scene&) { return instance().describe(); });
}

// A store given at construction comes first. Otherwise the process's store is looked up on each
// call and may be null, which is why callers test the result.
SavedStore* AdsMediation::store() const { return store_ ? store_ : SavedStore::instance(); }

AdConsent AdsMediation::consent() const {
    const SavedStore* s = store();
    // The saved value is preferred; consent_ answers only while there is no store or the key has
    // not been saved.
    return s && s->has(kConsentKey) ? consentFrom(s->getInt(kConsentKey)) : consent_;
}

void AdsMediation::setConsent(AdConsent consent) {
    consent_ = consent;
    // A consent that cannot be saved still holds for this run (the store has said why).
    if (SavedStore* s = store()) (void)s->setInt(kConsentKey, static_cast<int>(consent));
    for (const Participant& p : participants_)
        p.network->setConsent(consent);
}

bool AdsMediation::start(const std::map<int, AdNetworkSettings>& settings, std::string_view orderDocument,
                         NetworkReady initialised) {
    // A second call changes nothing and returns false, even when the first one found no network to
    // start.
    if (started_) return false;
    started_ = true;
    const AdConsent agreed = consent();
    for (const AdNetworkSlot& slot : setup_.networks) {
        const auto it = settings.find(slot.advertiser);
        if (!slot.enabled || it == settings.end() || !it->second.active) continue;
        std::unique_ptr<AdNetwork> network = setup_.makeNetwork
                                                 ? setup_.makeNetwork(slot, setup_.timing)
                                                 : std::make_unique<DevelopmentAdNetwork>(slot.name, setup_.timing);
        // Consent goes in before initialise(), which starts loading ads, so no load begins without
        // the network knowing the player's choice.
        network->setConsent(agreed);
        // Moving the unique_ptr into participants_ does not move the network itself, so this
        // reference stays good. The network joins the list before it initialises, so a callback
        // that runs at once can already find it through network().
        AdNetwork& joined = *network;
        participants_.push_back({slot, std::move(network)});
        // The callback may run long after start() has returned, so it holds its own copies of
        // `initialised` and the advertiser number.
        joined.initialise(it->second, setup_.childDirected, [initialised, advertiser = slot.advertiser] {
            if (initialised) initialised(advertiser);
        });
    }
    // A downloaded order replaces the component's own as a whole, with no merging; one that fails
    // to parse leaves the own order in place.
    order_ = setup_.ownOrder;
    if (setup_.orderFromSettings && !orderDocument.empty()) {
        if (std::optional<MediationOrder> fromSettings = parseOrder(orderDocument)) order_ = std::move(*fromSettings);
    }
    std::string names;
    for (const std::string& n : networkNames())
        names += (names.empty() ? "" : ", ") + n;
    Log::info("ads: started with " + std::to_string(participants_.size()) + " network(s)" +
              (names.empty() ? "" : ": " + names));
    return true;
}

std::optional<MediationOrder> AdsMediation::parseOrder(std::string_view text) {
    const std::optional<nlohmann::json> json = JsonRecord::parse(text, "ads order");
    if (!json) return std::nullopt;
    OrderDocument document;
    try {
        document = JsonRecord::read<OrderDocument>(*json, "");
    } catch (const JsonRecordError& failure) {
        Log::error(std::string("ads order: ") + failure.what() + "; the component's own order is used");
        return std::nullopt;
    }
    MediationOrder order;
    for (std::size_t k = 0; k < kAdKindCount; ++k) {
        // Any mode number other than ByPercentage's counts as ByOrder, so an unfamiliar value does
        // not reject the document.
        order.modes[k] = document.modes[k] == static_cast<int>(MediationMode::ByPercentage)
                             ? MediationMode::ByPercentage
                             : MediationMode::ByOrder;
        // The document groups by advertiser, while the order groups by kind. Each advertiser gets
        // an entry under each kind, so it counts as listed for all of them.
        for (const AdvertiserRecord& a : document.advertisers)
            order.entries[k].push_back({a.advertiser, a.kinds[k].orderAndroid, a.kinds[k].percentAndroid});
    }
    return order;
}

// False sorts before true, so listed networks lead. The setup index differs for each participant,
// so no two ranks are equal and std::sort, which is not stable, still gives one fixed result. With
// orders 2 and 1 and a third network unlisted, the sequence is second, first, third.
bool AdsMediation::Rank::operator<(const Rank& o) const {
    return std::tie(unlisted, order, setup) < std::tie(o.unlisted, o.order, o.setup);
}

// The result is a reference to candidates_, which the next call overwrites, so use it before
// calling ready() or pick() again.
const std::vector<const AdsMediation::Participant*>& AdsMediation::ready(AdKind kind) {
    const std::vector<MediationEntry>& entries = order_.entries[adKindIndex(kind)];
    // Listed networks by their order, then the unlisted ones; ties keep the setup order.
    ranks_.clear();
    for (std::size_t i = 0; i < participants_.size(); ++i) {
        const Participant& p = participants_[i];
        if (!p.network->isLoaded(kind)) continue;
        const auto entry = std::find_if(entries.begin(), entries.end(),
                                        [&p](const MediationEntry& e) { return e.advertiser == p.slot.advertiser; });
        const bool unlisted = entry == entries.end();
        // The 0 for an unlisted network is only a filler: the unlisted flag is compared first, and
        // among unlisted networks the setup index decides.
        ranks_.push_back({unlisted, unlisted ? 0 : entry->order, i, &p});
    }
    std::sort(ranks_.begin(), ranks_.end());
    candidates_.clear();
    for (const Rank& r : ranks_)
        candidates_.push_back(r.participant);
    return candidates_;
}

bool AdsMediation::isAvailable(AdKind kind) const {
    return std::any_of(participants_.begin(), participants_.end(),
                       [kind](const Participant& p) { return p.network->isLoaded(kind); });
}

AdNetwork* AdsMediation::pick(AdKind kind) {
    const std::vector<const Participant*>& candidates = ready(kind);
    if (candidates.empty()) return nullptr;
    if (order_.modes[adKindIndex(kind)] == MediationMode::ByPercentage) {
        const std::vector<MediationEntry>& entries = order_.entries[adKindIndex(kind)];
        shares_.clear();
        int total = 0;
        for (const Participant* p : candidates) {
            int share = 0;
            // A downloaded percentage out of range is held to 0..100, so the sum cannot overflow.
            for (const MediationEntry& e : entries)
                if (e.advertiser == p->slot.advertiser) share = std::clamp(e.percent, 0, kWholeShare);
            // shares_ runs parallel to candidates. A network without an entry gets 0 and cannot be
            // drawn while another ready network has a share.
            shares_.push_back(share);
            // Only ready networks are summed, so shares need not reach 100: if a network with 50
            // is not loaded, the remaining 30 and 20 are drawn out of 50.
            total += share;
        }
        // With no shares among the ready networks the draw falls back to the order.
        if (total > 0) {
            int draw = random_.range(0, total);
            for (std::size_t i = 0; i < candidates.size(); ++i) {
                // Each share is a stretch of the range, walked in rank order. With shares 50, 30
                // and 20, a draw of 60 fails 60 < 50, becomes 10, and 10 < 30 picks the second
                // network. A share of 0 can never match.
                if (draw < shares_[i]) return candidates[i]->network.get();
                draw -= shares_[i];
            }
        }
    }
    return candidates.front()->network.get();
}

// Returning false means no ad was started and `done` will not be called, so the caller must handle
// that case itself.
bool AdsMediation::showFullScreen(AdKind kind, RewardCallback done) {
    if (showing()) return false;
    AdNetwork* network = pick(kind);
    if (!network) return false;
    // The network's name is copied into the callback, which runs only when the ad goes away.
    // `done` may be empty, as it is for interstitials.
    network->show(kind, [done = std::move(done), name = network->name()](bool completed) {
        if (done) done(completed, name);
    });
    return true;
}

bool AdsMediation::showInterstitial() { return showFullScreen(AdKind::Interstitial, nullptr); }
bool AdsMediation::showRewardedVideo(RewardCallback done) {
    return showFullScreen(AdKind::RewardedVideo, std::move(done));
}
bool AdsMediation::showRewardedInterstitial(RewardCallback done) {
    return showFullScreen(AdKind::RewardedInterstitial, std::move(done));
}

void AdsMediation::showBanner(BannerPosition position) {
    // The wish and position are recorded before anything can return, because update() reads them
    // when no network has a banner loaded yet.
    bannerWanted_ = true;
    bannerPosition_ = position;
    if (bannerShowing()) return;
    if (AdNetwork* network = pick(AdKind::Banner)) network->showBanner(position);
}

void AdsMediation::hideBanner() {
    // Clearing the wish matters as much as hiding: otherwise the next update() would put a banner
    // back up.
    bannerWanted_ = false;
    for (const Participant& p : participants_)
        p.network->hideBanner();
}

bool AdsMediation::bannerShowing() const {
    return std::any_of(participants_.begin(), participants_.end(),
                       [](const Participant& p) { return p.network->bannerShowing(); });
}

std::optional<AdShowing> AdsMediation::showing() const {
    for (const Participant& p : participants_)
        if (std::optional<AdShowing> s = p.network->showing()) return s;
    return std::nullopt;
}

void AdsMediation::closeAd() {
    for (const Participant& p : participants_)
        if (p.network->showing()) p.network->close();
}

void AdsMediation::update(float realSeconds) {
    // Networks move on first, so a banner whose load finishes in this step can be shown in the
    // same call.
    for (const Participant& p : participants_)
        p.network->update(realSeconds);
    // A banner asked for before any had loaded shows once one has.
    if (bannerWanted_ && !bannerShowing()) {
        // The pick is made afresh on each update until a banner is up, so whichever networks are
        // loaded by then compete, and a banner that disappears while still wanted is replaced.
        if (AdNetwork* network = pick(AdKind::Banner)) network->showBanner(bannerPosition_);
    }
}

std::vector<std::string> AdsMediation::networkNames() const {
    std::vector<std::string> names;
    for (const Participant& p : participants_)
        names.push_back(p.network->name());
    return names;
}

nlohmann::json AdsMediation::describe() const {
    nlohmann::json out = {{"started", started_}, {"consent", toString(consent())}, {"networks", networkNames()}};
    nlohmann::json available = nlohmann::json::object();
    for (std::size_t k = 0; k < kAdKindCount; ++k)
        available[kKindNames[k]] = isAvailable(static_cast<AdKind>(k));
    out["available"] = available;
    out["banner"] = bannerShowing();
    // The "showing" member is written in both branches, null when no ad is on screen, so readers
    // of the dump can rely on it being there.
    if (const std::optional<AdShowing> s = showing()) {
        out["showing"] = {
            {"network", s->network}, {"kind", toString(s->kind)}, {"elapsed", s->elapsed}, {"duration", s->duration}};
    } else {
        out["showing"] = nullptr;
    }
    return out;
}

} // namespace core
