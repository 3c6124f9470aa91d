#pragma once
// A handle to a scene object: slot index plus generation. A destroyed object's handle resolves to
// nothing, so game code holding a coin or the runner can always ask whether it is still there.

#include <cstdint>

namespace core {

class Scene;
class SceneObject;

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(const SceneObject* object); // NOLINT: implicit, a live object is its own handle
    ObjectRef(Scene* scene, std::uint32_t index, std::uint32_t generation)
        : scene_(scene), index_(index), generation_(generation) {}

    // The object, or nullptr once it has been destroyed (or for an empty handle).
    SceneObject* get() const;
    SceneObject* operator->() const { return get(); }
    SceneObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool empty() const { return scene_ == nullptr; }
    void reset() { *this = ObjectRef(); }

    bool operator==(const ObjectRef& other) const = default;

private:
    Scene* scene_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace core
