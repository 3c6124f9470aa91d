/*
 * Deactivates an entering `hidecoin` object instead of destroying it, so it can be reactivated.
 */
#include "track/HidecoinEffct.hpp"

#include "core/scene/SceneObject.hpp"
#include "game/Vocabulary.hpp"

void HidecoinEffct::OnTriggerEnter(core::Collider& other) {
    if (other.object().compareTag(tags::hidecoin)) other.object().setActive(false);
}
