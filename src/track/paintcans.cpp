#include "track/paintcans.hpp"

#include "core/scene/SceneObject.hpp"
#include "core/ui/UiRefs.hpp"
#include "game/Vocabulary.hpp"

void paintcans::OnTriggerEnter(core::Collider& other) { spray(other, true); }

void paintcans::OnTriggerExit(core::Collider& other) { spray(other, false); }

// The can answers to the name of what touches it, whatever its tag.
void paintcans::spray(const core::Collider& other, bool on) const {
    if (other.object().name() != names::pain) return;
    uiref::show(PHUN, on);
}
