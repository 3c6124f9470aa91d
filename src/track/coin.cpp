/*
 * Runs two independent steps each frame: a spin held back by a random delay set in Start, and
 * self-removal that depends on the runner's state.
 */
#include "track/coin.hpp"

#include "core/scene/Scene.hpp"
#include "run/Playermuving.hpp"
#include "track/Spin.hpp"

void coin::Start() {
    rotaychidcoi = false;
    startRoutine(spin::startSpinningAfter(spin::outOfStepDelay(scene()), rotaychidcoi));
}

void coin::Update() {
    const float dt = scene().time().deltaTime;
    // At 150 degrees per second a full turn takes 2.4 s.
    if (core::SceneObject* model = rotaychidcoimian.get(); model && rotaychidcoi)
        spin::turnAboutOwnAxis(*model, spin::kOwnY, kSpinRate * dt);
    const core::SceneObject* runner = Playermuving::player.get();
    if (!Playermuving::isplay && runner && runner->position().z > kLeftTheStartZ) scene().destroy(object());
}
