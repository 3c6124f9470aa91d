/*
 * Polls the HTTP client, bound once at construction, and the saved store and default ads instance,
 * both looked up again on each call so that a replaced one is used next frame.
 */
#include "core/services/ServicePollSystem.hpp"

#include "core/services/HttpClient.hpp"
#include "core/services/SavedStore.hpp"
#include "core/services/ads/AdsMediation.hpp"

namespace core {

ServicePollSystem::ServicePollSystem() : http_(HttpClient::instance()), ads_(nullptr), processAds_(true) {}

void ServicePollSystem::afterInput(Scene&) {
    http_.poll();
    if (SavedStore* store = SavedStore::instance()) store->poll();
}

void ServicePollSystem::advance(Scene& scene) {
    if (AdsMediation* ads = processAds_ ? &AdsMediation::instance() : ads_) ads->update(scene.time().unscaledDeltaTime);
}

} // namespace core
