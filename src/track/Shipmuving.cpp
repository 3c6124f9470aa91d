#include "track/Shipmuving.hpp"

#include "core/scene/Scene.hpp"
#include "game/Vocabulary.hpp"
#include "run/Playermuving.hpp"

void Shipmuving::Start() { con = object().child(names::tauchetdi); }

// A train switched off while its car was out (passed and culled, or cleared away) is laid again
// with the car on its anchor, as the runner expects to meet it.
void Shipmuving::OnEnable() { backOnAnchor(); }

void Shipmuving::Update() {
    const core::SceneObject* runner = Playermuving::player.get();
    core::SceneObject* car = con.get();
    if (!runner || !Playermuving::isplay || !car) return;
    const float r = runner->position().z;
    const core::Vec3 anchor = object().position();
    const float a = anchor.z;
    if (a - kWindowBehind < r && r < a + kWindowPast && Playermuving::speedmuving > kMinRunnerSpeed)
        car->translate(core::Vec3(0.0f, 0.0f, -kCarSpeed * scene().time().deltaTime));
    if (glm::distance(anchor, car->position()) > kMaxTravel)
        backOnAnchor();
    else if (a + kResetPast < r && r < a + kWindowPast)
        backOnAnchor();
}

void Shipmuving::backOnAnchor() const {
    if (core::SceneObject* car = con.get()) car->setPosition(object().position());
}
