/*
 * Chooses the sign of its speed from the object's name at start, then moves the object every frame
 * and wraps it once x reaches the limit.
 */
#include "track/ShipMuvinginItro.hpp"

#include "core/scene/Scene.hpp"
#include "game/Vocabulary.hpp"

void ShipMuvinginItro::Start() {
    if (object().name() == names::Shipmuvingright)
        speed = -kSpeed;
    else if (object().name() == names::Shipmuvingleft)
        speed = kSpeed;
}

void ShipMuvinginItro::Update() {
    core::SceneObject& self = object();
    self.translate(core::Vec3(0.0f, 0.0f, speed * scene().time().deltaTime));
    core::Vec3 at = self.position();
    if (at.x >= kWrapX) {
        // Subtracting keeps the overshoot: x = 10.2 becomes -89.8.
        at.x -= kWrapBack;
        self.setPosition(at);
    }
}
