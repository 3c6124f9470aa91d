#pragma once
// Scene content of the tutorial and the intro: the first run's overlay "UIHowToPlay" with its hint
// group "stylemuving" and arrow "img", and the intro text "openitrotxt" that plays over the
// loading screen, its lines under "load".
//
// Call inside Scene::build after the flow controller's screens, so both draw over them.

namespace core {
class Scene;
}

namespace content {

void buildTutorialScreens(core::Scene& scene);
// The statics and the "tutorial" dump section (once per process).
void registerTutorialStatics();

} // namespace content
