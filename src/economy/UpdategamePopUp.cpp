/*
 * Fills in the update message before the base class opens the popup, and builds the store address
 * from a fixed prefix and the application's own package identifier, so the settings need to carry
 * no link.
 */
#include "economy/UpdategamePopUp.hpp"

#include <string>

#include "core/platform/Platform.hpp"
#include "core/scene/SceneObject.hpp"
#include "core/ui/UiRefs.hpp"
#include "economy/MyNewJson.hpp"

void UpdategamePopUp::OnEnable() {
    if (const MyNewJson* json = MyNewJson::instance())
        uiref::setText(object().child(kMessage), json->gamesttings_data.update_message);
    PopupUI::OnEnable();
}

void UpdategamePopUp::updateGameLink() {
    core::Platform& platform = core::Platform::instance();
    (void)platform.openUrl(std::string(kStorePage) + platform.packageIdentifier());
}

void UpdategamePopUp::hideUi() { close(object().ref()); }
