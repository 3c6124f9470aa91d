/*
 * Sorts colliders by tag as they cross the trigger's edges. Entry enables a component or a child
 * object, and exit destroys pickups but only deactivates obstacles, whose whole hierarchy is
 * looked up from the face that left. Start publishes the object through which instance finds the
 * zone.
 */
#include "track/goodCPU.hpp"

#include "core/scene/Camera.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/Statics.hpp"
#include "run/Camerafolow.hpp"
#include "run/Playermuving.hpp"
#include "track/Chekdestroi.hpp"
#include "track/Intheitem.hpp"
#include "track/ZoneTags.hpp"

core::ObjectRef goodCPU::intance;

goodCPU* goodCPU::instance() { return intance.as<goodCPU>(); }

void goodCPU::registerStatics() { core::Statics::of("goodCPU").add("intance", &intance); }

void goodCPU::Start() { intance = &object(); }

void goodCPU::OnTriggerEnter(core::Collider& other) {
    core::SceneObject& o = other.object();
    const std::string& tag = o.tag();
    if (tag == tags::hidecoin) {
        // Only the first child is switched on, so the coin group has to come first.
        if (!o.children().empty()) o.children().front()->setActive(true);
    } else if (tag == tags::coin) {
        if (auto* checks = o.get<Chekdestroi>()) checks->setEnabled(true);
    } else if (zonetags::among(zonetags::kPowerUps, tag)) {
        if (auto* item = o.get<Intheitem>()) item->setEnabled(true);
    }
}

void goodCPU::OnTriggerExit(core::Collider& other) {
    core::SceneObject& o = other.object();
    const std::string& tag = o.tag();
    if (tag == tags::coin || zonetags::among(zonetags::kPowerUps, tag))
        scene().destroy(o);
    else if (zonetags::among(zonetags::kObstacles, tag))
        switchOffPassedObstacle(o);
}

void goodCPU::switchOffPassedObstacle(core::SceneObject& face) {
    const core::SceneObject* runner = Playermuving::player.get();
    // At z = 30 or less, or without a runner, passed obstacles stay active.
    if (!runner || runner->position().z <= kCullFromZ) return;
    // The collider may sit deep inside an obstacle, so the climb goes to the topmost parent, which
    // is also the object whose name is compared with the kept roots.
    core::SceneObject* root = &face;
    while (root->parent())
        root = root->parent();
    if (!zonetags::among(zonetags::kKeptRoots, root->name())) root->setActive(false);
}

void goodCPU::GetStartrotay(bool value) {
    if (core::Collider* box = object().collider()) box->setEnabled(value);
    // Switching off leaves the far clip as it was.
    if (!value) return;
    if (Camerafolow* aim = Camerafolow::instance())
        if (auto* camera = aim->object().get<core::Camera>()) camera->farClip = kRunFarClip;
}
