/*
 * Passes two frame hooks on to services it does not own; with no ads component given, advance()
 * simply does nothing.
 */
#include "core/services/ServicePollSystem.hpp"

#include "core/services/HttpClient.hpp"
#include "core/services/ads/AdsMediation.hpp"

namespace core {

ServicePollSystem::ServicePollSystem() : http_(HttpClient::instance()), ads_(&AdsMediation::instance()) {}

void ServicePollSystem::afterInput(Scene&) { http_.poll(); }

void ServicePollSystem::advance(Scene& scene) {
    if (ads_) ads_->update(scene.time().unscaledDeltaTime);
}

} // namespace core
