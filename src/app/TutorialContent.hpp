#pragma once
// Scene content of the intro: the intro text "openitrotxt" that plays over the loading screen, its
// lines under "load".
//
// Call inside Scene::build after the flow controller's screens, so it draws over them.

namespace core {
class Scene;
}

namespace app {

void buildTutorialScreens(core::Scene& scene);

} // namespace app
