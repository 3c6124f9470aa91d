/*
 * Walks the object's whole subtree once at the start and changes the render queue of each Model;
 * children attached later keep their own queue.
 */
#include "flow/Mask3dcharacter.hpp"

#include "core/scene/Model.hpp"
#include "core/scene/SceneObject.hpp"

namespace {

void drawOverTheScreens(core::SceneObject& o) {
    for (const auto& b : o.behaviours())
        if (auto* look = dynamic_cast<core::Model*>(b.get())) look->renderQueue = Mask3dcharacter::kOverTheScreens;
    for (core::SceneObject* child : o.children())
        drawOverTheScreens(*child);
}

} // namespace

void Mask3dcharacter::Start() { drawOverTheScreens(object()); }
