/*
 * Books its own removal at the start, then grows with elapsed time but turns by a fixed step each
 * frame, so its spin follows the frame rate.
 */
#include "flow/BollEffcts.hpp"

#include <glm/gtc/quaternion.hpp>

#include "core/scene/Scene.hpp"

void BollEffcts::Start() { scene().destroy(object(), kLife); }

void BollEffcts::Update() {
    core::SceneObject& self = object();
    self.setLocalScale(self.localScale() + core::Vec3(speed * scene().time().deltaTime));
    const float turn = glm::radians(kTurnPerFrame);
    self.setLocalRotation(self.localRotation() * glm::quat(core::Vec3(turn, turn, turn)));
}
