/*
 * Start gives a spark its speeds and its end, and Update then chooses by tag first and name
 * second, so an object with neither does nothing.
 */
#include "flow/UiBoxEffct.hpp"

#include "core/scene/Scene.hpp"
#include "game/Vocabulary.hpp"

core::Random& UiBoxEffct::sparks() {
    static core::Random generator;
    return generator;
}

void UiBoxEffct::seedSparks(std::uint64_t seed) { sparks().seed(seed); }

float UiBoxEffct::drawSpeed() {
    const int speed = sparks().range(kSlowest, kFastest + 1);
    // A draw of 2 stays 2, while -1 becomes 10, not -10.
    return static_cast<float>(speed >= -1 && speed <= 1 ? kInsteadOfStill : speed);
}

void UiBoxEffct::Start() {
    if (object().tag() != tags::bum) return;
    speedx = drawSpeed();
    speedy = drawSpeed();
    scene().destroy(object(), kSparkLife);
}

void UiBoxEffct::Update() {
    core::SceneObject& self = object();
    if (self.tag() == tags::bum) {
        // A step each frame, whatever its length.
        self.translate(core::Vec3(speedx, speedy, 0.0f));
        return;
    }
    if (self.name() != names::imgshow) return;
    timer += scene().time().deltaTime;
    if (timer < delay) return;
    // Time past the delay is dropped: at 0.1, a frame of 0.25 s makes one spark, not two.
    timer = 0.0f;
    if (const core::Prefab* spark = scene().prefab(intance))
        scene().instantiate(*spark, self.position(), self.rotation(), &self);
}
