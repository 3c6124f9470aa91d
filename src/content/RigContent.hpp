#pragma once
// Scene content of the camera rig and the police chaser.
//
// Call inside Scene::build after the runner ("Player") exists: buildCameraRig, then buildChaser.
// Both bind to "Player" and its character models; without them the rig and the officer stand still.

namespace core {
class Scene;
}

namespace content {

// "Perencamera" (the rig, with its controller switched off until the loading screen ends, its
// intro animation, "folowtofly" and "EffctsFly"), "camerafolow" (the camera and its aim),
// "TagetLockAT" (the look-at target, following "TAGETPLAYER" ahead of the runner) and the
// "Effects" prefab.
void buildCameraRig(core::Scene& scene);
// "emty" (the officer: follower, chaser, controller and hands) with its model "police" and
// "conhat", the start mark "playertaget", and the hand points on the runner's characters.
void buildChaser(core::Scene& scene);

// Registers the statics of the rig's and the chaser's classes and the "rig" and "chaser" dump
// sections.
void registerRigStatics();

} // namespace content
