/*
 * Switches on the children of an entering power-up or `x2coin` object. The exit test covers only
 * `kPowerUps` tags, and destroys the whole object, children included.
 */
#include "track/GoddCPUshow.hpp"

#include "core/scene/Scene.hpp"
#include "track/ZoneTags.hpp"

void GoddCPUshow::OnTriggerEnter(core::Collider& other) {
    core::SceneObject& o = other.object();
    if (!zonetags::among(zonetags::kPowerUps, o.tag()) && !o.compareTag(tags::x2coin)) return;
    for (core::SceneObject* child : o.children())
        child->setActive(true);
}

void GoddCPUshow::OnTriggerExit(core::Collider& other) {
    core::SceneObject& o = other.object();
    if (zonetags::among(zonetags::kPowerUps, o.tag())) scene().destroy(o);
}
