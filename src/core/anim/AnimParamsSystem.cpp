/*
 * Settles the registered controllers before the first IK handler runs, so a handler sees this
 * frame's pose on whichever of them it reads.
 */
#include "core/anim/AnimParamsSystem.hpp"

#include <algorithm>

#include "core/anim/AnimParams.hpp"

namespace core {

void AnimParamsSystem::add(AnimParams& params) {
    // A controller listed twice would settle twice a frame and its pose time would run at double
    // speed.
    if (std::find(live_.begin(), live_.end(), &params) == live_.end()) live_.push_back(&params);
}

void AnimParamsSystem::remove(const AnimParams& params) { std::erase(live_, &params); }

void AnimParamsSystem::advance(Scene& scene) {
    const Time& time = scene.time();
    for (AnimParams* params : live_)
        params->settle(params->realTime ? time.unscaledDeltaTime : time.deltaTime);

    // Refilling the member reuses its storage. A controller that a handler registers joins live_
    // alone, so it is first settled in the next frame.
    passing_.assign(live_.begin(), live_.end());
    for (AnimParams* params : passing_) {
        // An IK handler may switch a controller (its own or another) off; that one is skipped.
        if (!params->ikPass || std::find(live_.begin(), live_.end(), params) == live_.end()) continue;
        const auto& behaviours = params->object().behaviours();
        for (std::size_t i = 0; i < behaviours.size(); ++i)
            if (behaviours[i]->isActiveAndEnabled()) behaviours[i]->OnAnimatorIK();
    }
}

} // namespace core
