/*
 * Works out the shadow's place afresh each frame; without a run, a target or a runner it stays
 * where it last was.
 */
#include "flow/shader.hpp"

#include "core/scene/SceneObject.hpp"
#include "run/Playermuving.hpp"

void shader::Update() {
    const core::SceneObject* followed = playertaget.get();
    const Playermuving* runner = Playermuving::instance();
    if (!Playermuving::isplay || !followed || !runner) return;
    const core::Vec3 p = followed->position();
    const float y = runner->object().position().y > kOverTheTrains ? kRoofY : kGroundY;
    object().setPosition(core::Vec3(p.x, y, p.z));
}
