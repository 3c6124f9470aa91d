#include "track/Makeship.hpp"

#include <string>

#include "core/base/Log.hpp"
#include "core/scene/Scene.hpp"
#include "run/Playermuving.hpp"

namespace {

// The group sizes by `randumlocation`, and the lanes by `locationz` (the middle lane first).
constexpr int kGroupSizes[] = {1, 3, 5};
constexpr float kLaneX[] = {0.0f, -Playermuving::kLaneWidth, Playermuving::kLaneWidth};
// The builder's first place; its x and z are replaced before any train is laid.
constexpr core::Vec3 kFirstPlace{0.0f, Makeship::kHeight, 60.0f};

} // namespace

void Makeship::Start() { startRoutine(inthecreate(kSteps)); }

core::Routine Makeship::inthecreate(int count) {
    co_await core::WaitSeconds{kStartWait};
    locationship = kFirstPlace;
    for (int i = 0; i < count; ++i) {
        locationship.z = datalocation + kStepLength * static_cast<float>(i);
        if (i % kGroupEvery == 0 || i == count - 1) randumship();
        co_await core::WaitSeconds{kStepWait};
    }
}

void Makeship::randumship() {
    randumlocation = scene().random().range(0, 3);
    core::Log::info("cho ra " + std::to_string(randumlocation));
    Getlocationy();
    core::Scene& s = scene();
    const core::Prefab* train = s.prefab(ship);
    if (!train) {
        core::Log::warning("Makeship: no parked-train prefab named \"" + ship + "\"");
        return;
    }
    const core::Quat rotation = object().rotation();
    for (int copy = 0; copy < kGroupSizes[randumlocation]; ++copy) {
        s.instantiate(*train, locationship, rotation);
        locationship.z += kStepLength;
    }
}

void Makeship::Getlocationy() {
    locationz = scene().random().range(0, 3);
    locationship.x = kLaneX[locationz];
}
