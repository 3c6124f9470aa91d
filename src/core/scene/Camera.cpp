#include "core/scene/Camera.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "core/scene/Scene.hpp"
#include "core/scene/SceneObject.hpp"

namespace core {

float Camera::cullDistance(int layer) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= kLayers) return farClip;
    const float d = layerCullDistances[static_cast<std::size_t>(layer)];
    return d > 0.0f ? d : farClip;
}

namespace {

// Depth first through the active objects only, while `visit` asks for more.
template <class Visit> bool visitActive(SceneObject& object, Visit& visit) {
    if (!object.activeInHierarchy()) return true;
    if (!visit(object)) return false;
    for (SceneObject* child : object.children())
        if (!visitActive(*child, visit)) return false;
    return true;
}

} // namespace

const Camera* Camera::active(const Scene& scene) {
    const Camera* found = nullptr;
    auto look = [&found](SceneObject& o) {
        if (const Camera* c = o.get<Camera>(); c && c->isActiveAndEnabled()) found = c;
        return !found;
    };
    for (SceneObject* root : scene.roots())
        if (!visitActive(*root, look)) break;
    return found;
}

Mat4 Camera::viewMatrix() const {
    // The object's position and rotation without its scale; z flipped so that the object's
    // forward becomes the view's -z.
    const Mat4 pose = glm::translate(Mat4(1.0f), object().position()) * glm::mat4_cast(object().rotation());
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    if (!orthographic) return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
    const float halfWidth = orthographicSize * aspect;
    return glm::ortho(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClip, farClip);
}

} // namespace core
