#include "core/scene/Camera.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "core/scene/SceneObject.hpp"

namespace core {

float Camera::cullDistance(int layer) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= kLayers) return farClip;
    const float d = layerCullDistances[static_cast<std::size_t>(layer)];
    return d > 0.0f ? d : farClip;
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
