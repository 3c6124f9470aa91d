#include "core/services/ads/DevelopmentAdNetwork.hpp"

#include <limits>
#include <utility>

namespace core {

void DevelopmentAdNetwork::initialise(const AdNetworkSettings& settings, bool childDirected) {
    childDirected_ = childDirected;
    for (std::size_t i = 0; i < kAdKindCount; ++i) {
        const auto kind = static_cast<AdKind>(i);
        kinds_[i] = KindState{};
        kinds_[i].wanted = settings.active && settings.wants(kind);
        if (kinds_[i].wanted) load(kind);
    }
}

void DevelopmentAdNetwork::load(AdKind kind) {
    KindState& k = kinds_[adKindIndex(kind)];
    k.loaded = false;
    k.loadLeft = timing_.loadSeconds;
}

void DevelopmentAdNetwork::show(AdKind kind, Closed closed) {
    if (kind == AdKind::Banner || showing_ || !isLoaded(kind)) return;
    // An ad is used up by showing it; the next is asked for when this one ends.
    KindState& used = kinds_[adKindIndex(kind)];
    used.loaded = false;
    used.loadLeft = std::numeric_limits<float>::infinity();
    showing_ = AdShowing{name_, kind, 0.0f, timing_.adSeconds};
    closed_ = std::move(closed);
}

void DevelopmentAdNetwork::showBanner(BannerPosition position) {
    if (!isLoaded(AdKind::Banner)) return;
    bannerPosition_ = position;
    bannerShowing_ = true;
}

void DevelopmentAdNetwork::end(bool completed) {
    if (!showing_) return;
    const AdKind kind = showing_->kind;
    showing_.reset();
    load(kind);
    // Last, so that the listener may show the next ad at once.
    if (Closed closed = std::exchange(closed_, nullptr)) closed(completed);
}

void DevelopmentAdNetwork::update(float realSeconds) {
    for (KindState& k : kinds_) {
        if (!k.wanted || k.loaded) continue;
        k.loadLeft -= realSeconds;
        if (k.loadLeft <= 0.0f) k.loaded = true;
    }
    if (showing_) {
        showing_->elapsed += realSeconds;
        if (showing_->elapsed >= showing_->duration) end(true);
    }
}

} // namespace core
