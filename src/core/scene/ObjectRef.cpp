/*
 * Turns a handle into its object through the scene's number, then the slot index and generation.
 */
#include "core/scene/ObjectRef.hpp"

#include "core/scene/Scene.hpp"

namespace core {

ObjectRef::ObjectRef(const SceneObject* object) {
    if (object) *this = object->ref();
}

SceneObject* ObjectRef::get() const {
    const Scene* scene = Scene::byId(scene_);
    return scene ? scene->resolve(index_, generation_) : nullptr;
}

} // namespace core
