#pragma once
// Scene content of the pause: the "inthepanelpause" object, the pause panel with its resume
// button, and the countdown display with its real-time animation, each object named
// after the field it is bound to.
//
// Call inside Scene::build after the flow controller's screens (it binds their item panel and
// menu panel), so the pause draws over the run's HUD.

namespace core {
class Scene;
}

namespace content {

void buildPauseScreens(core::Scene& scene);
// The statics of the pause panel and the countdown (once per process).
void registerPauseStatics();

} // namespace content
