#pragma once
// A handle to a scene object: scene, slot index and generation. A destroyed object's handle resolves
// to nothing, so game code holding a coin or the runner can always ask whether it is still there;
// so does a handle that outlives its scene (a static of a game class after a test's scene is gone).

#include <cstdint>

#include "core/base/Assert.hpp"

namespace core {

class Scene;
class SceneObject;

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(const SceneObject* object); // NOLINT: implicit, a live object is its own handle
    ObjectRef(std::uint32_t sceneId, std::uint32_t index, std::uint32_t generation)
        : scene_(sceneId), index_(index), generation_(generation) {}

    // The object, or nullptr once it has been destroyed (or for an empty handle).
    SceneObject* get() const;
    // Only for a handle known to be live: reaching through one that resolves to nothing is a bug.
    SceneObject* operator->() const { return live(); }
    SceneObject& operator*() const { return *live(); }
    // The behaviour T on the object, or nullptr when the object is gone or has none (defined with
    // SceneObject): `Door* door = doorRef.as<Door>();`.
    template <class T> T* as() const;
    explicit operator bool() const { return get() != nullptr; }
    bool empty() const { return scene_ == 0; }
    void reset() { *this = ObjectRef(); }

    bool operator==(const ObjectRef& other) const = default;

private:
    SceneObject* live() const {
        SceneObject* object = get();
        CORE_ASSERT(object, "a handle reached through resolves to a live object");
        return object;
    }

    std::uint32_t scene_ = 0; // Scene::id(); 0 for an empty handle
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace core
