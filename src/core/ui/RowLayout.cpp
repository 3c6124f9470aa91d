/*
 * Recentres the row on each LateUpdate, so showing or hiding a child shifts the others.
 */
#include "core/ui/RowLayout.hpp"

#include "core/scene/SceneObject.hpp"

namespace core {

void RowLayout::LateUpdate() {
    int count = 0;
    for (const SceneObject* child : object().children())
        count += child->activeSelf() ? 1 : 0;
    // Three active children 100 apart stand at -100, 0 and 100.
    float x = -0.5f * spacing * static_cast<float>(count - 1);
    for (SceneObject* child : object().children()) {
        if (!child->activeSelf()) continue;
        const Vec3 at = child->localPosition();
        if (at.x != x || at.y != 0.0f) child->setLocalPosition({x, 0.0f, at.z});
        x += spacing;
    }
}

} // namespace core
