#pragma once
// Scene content of the runner: the "Player" object with its colliders, models and visuals, the
// marker and the continue buttons; the small flow objects the runner calls; and a plain test track.
//
// Call inside Scene::build, in this order: buildRunSupport, buildRunner (then the camera rig and
// the chaser, which look for "Player"), and for tests buildTestTrack. The runner takes its
// character and board from the saved data when it starts, so the SavedStore is open and the
// managerdata object is built in the same scene.

namespace core {
class Scene;
}

namespace content {

// "Manageritem", "UImanager" (with the board's timer bar), "Soundmanager" (with its nine players)
// and "Makesupway".
void buildRunSupport(core::Scene& scene);
// The runner "Player" at (0, 0.8, 0), bound to its models, visuals, marker and buttons.
void buildRunner(core::Scene& scene);
// A ground slab (top at y = -0.17, tagged "wall") from z = -20 to `length`, with side walls whose
// inner faces stand at x = +-3.9; swiping into one is a stumble, as into a barrier's side.
void buildTestTrack(core::Scene& scene, float length);

// Registers the statics and the "runner" dump section of the classes built here (once per process).
void registerRunnerStatics();

} // namespace content
