/*
 * Turns the model by rate times frame time, so 0.02 s gives 1 degree, until play stops and the
 * object is destroyed.
 */
#include "track/Intheitem.hpp"

#include "core/scene/Scene.hpp"
#include "game/Vocabulary.hpp"
#include "run/Playermuving.hpp"
#include "track/Spin.hpp"

void Intheitem::Start() { con = object().child(names::conitem); }

void Intheitem::Update() {
    if (core::SceneObject* model = con.get())
        spin::turnAboutOwnAxis(*model, spin::kOwnZ, kSpinRate * scene().time().deltaTime);
    if (!Playermuving::isplay) scene().destroy(object());
}
