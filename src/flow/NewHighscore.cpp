#include "flow/NewHighscore.hpp"

#include <glm/geometric.hpp>

#include "core/scene/Scene.hpp"
#include "core/scene/Statics.hpp"

namespace {

// It stops once it is within 1 unit of its resting point; the tap moves it 0.6 forward.
constexpr float kRestDistance = 1.0f;
constexpr float kTapStep = 0.6f;

} // namespace

core::ObjectRef NewHighscore::newhigh;

NewHighscore* NewHighscore::instance() { return newhigh.as<NewHighscore>(); }

void NewHighscore::registerStatics() { core::Statics::of("NewHighscore").add("newhigh", &newhigh); }

void NewHighscore::Start() { newhigh = &object(); }

void NewHighscore::Update() {
    const core::SceneObject* rest = getnewPosition.get();
    if (!rest || glm::distance(object().position(), rest->position()) <= kRestDistance) return;
    object().translate(core::Vec3(0.0f, 0.0f, -scene().time().deltaTime));
}

void NewHighscore::backtotranform() { object().translate(core::Vec3(0.0f, 0.0f, kTapStep)); }
