/*
 * Drives two singletons from the scene's frame: HTTP is polled after input, and ads advance in
 * unscaled time, which the time scale does not slow.
 */
#include "core/ServicePollSystem.hpp"

#include "core/AdsMediation.hpp"
#include "core/HttpClient.hpp"

namespace core {

ServicePollSystem::ServicePollSystem() : http_(HttpClient::instance()), ads_(&AdsMediation::instance()) {}

void ServicePollSystem::afterInput(Scene&) { http_.poll(); }

void ServicePollSystem::advance(Scene& scene) {
    if (ads_) ads_->update(scene.time().unscaledDeltaTime);
}

} // namespace core
