#pragma once
// Scene content of the settings: the flow controller's settings panel "showsetting" (opened from
// the pause panel) with its sound button and close button, and the menu's settings popup
// "SettingsPopUp" (opened by the menu's "btnsetting") with the sound button, the privacy policy and
// quitting, each object named after the field or child path it is found by.
//
// Call inside Scene::build after the pause screens, so the settings draw over the pause panel.

namespace core {
class Scene;
}

namespace content {

void buildSettingsScreens(core::Scene& scene);

} // namespace content
