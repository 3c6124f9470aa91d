#pragma once
// Scene content of the game flow's screens, in the 1080 x 1920 reference frame, each object named
// after the field of the flow controller (or of the runner) it is bound to.
//
// Call inside Scene::build after the run's support objects, the runner and the camera rig, in this
// order: buildMenuScreens, buildRunScreens, buildResultsScreens. The results come last so that
// their black transition screen covers everything before it but the mystery box.

#include <functional>

namespace core {
class Scene;
}
class UImanager;

namespace content {

// The loading screen and the main menu with its play button.
void buildMenuScreens(core::Scene& scene);
// The coin-and-key bar along the top: after the shops, whose opaque grounds it shows over.
void buildCoinKeyBar(core::Scene& scene);
// The run's HUD, the item panel with the headstart button and the five timer bars, the pause
// button, and the revive offer with its ring, key texts, pay and video buttons and popup.
void buildRunScreens(core::Scene& scene);
// The results with their count-up, the new-high-score screen, the rate-us popup, the black
// transition screen and the mystery box above it.
void buildResultsScreens(core::Scene& scene);

// Registers the statics of the screens' small classes (once per process).
void registerFlowStatics();

namespace flowui {
// The flow controller of the scene (built with the run's support objects).
UImanager& controller(core::Scene& scene);
// A button handler calling an operation of the live flow controller.
std::function<void()> call(void (UImanager::*operation)());
} // namespace flowui

} // namespace content
