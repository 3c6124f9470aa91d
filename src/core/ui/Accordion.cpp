/*
 * Restacks the active entries on each LateUpdate, so folding one moves those below it in the same
 * pass.
 */
#include "core/ui/Accordion.hpp"

#include "core/anim/AnimParams.hpp"
#include "core/scene/SceneObject.hpp"
#include "core/ui/Widget.hpp"

namespace core {

void Accordion::LateUpdate() {
    float down = 0.0f;
    for (SceneObject* entry : object().children()) {
        if (!entry->activeSelf()) continue;
        const auto* controller = entry->get<AnimParams>();
        // An entry without a controller counts as folded.
        const bool open = controller && controller->getBool(openParameter);
        const float height = open ? unfoldedHeight : foldedHeight;
        if (auto* widget = entry->get<Widget>()) widget->size.y = height;
        if (SceneObject* details = entry->child(detailsName); details && details->activeSelf() != open)
            details->setActive(open);
        const Vec3 at = entry->localPosition();
        if (at.y != -down) entry->setLocalPosition({at.x, -down, at.z});
        // With the default sizes the second entry starts at -156 below a folded first one and at
        // -316 below an open one.
        down += height + spacing;
    }
}

} // namespace core
