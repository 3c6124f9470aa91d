/*
 * Passes tab presses on to the shop, which does the switching, and on closing restores the menu
 * around the popup before its own hiding routine starts.
 */
#include "economy/SelectCharactersPopUp.hpp"

#include "core/scene/SceneObject.hpp"

#include "core/ui/UiRefs.hpp"
#include "economy/CanvatbuyshopNew.hpp"
#include "economy/MyNewJson.hpp"
#include "flow/Showandhide.hpp"
#include "flow/UImanager.hpp"

void SelectCharactersPopUp::showCharacteers() {
    if (!uiref::shown(PanelBoards)) return;
    if (auto* shop = shopcharacters.as<CanvatbuyshopNew>()) shop->BTNbuyCharacter();
}

void SelectCharactersPopUp::showBoards() {
    if (!uiref::shown(PanelCharcters)) return;
    if (auto* shop = shopcharacters.as<CanvatbuyshopNew>()) shop->BTNbuyvan();
}

void SelectCharactersPopUp::hideUi() {
    if (MyNewJson* json = MyNewJson::instance()) json->CoinKeyBarVisible(false);
    // The member has the same name as the class, so the leading :: is needed to reach the type.
    if (auto* views = Showandhide.as<::Showandhide>()) views->gotothemain();
    if (UImanager* flow = UImanager::instance()) uiref::show(flow->panelmain, true);
    startRoutine(HidePopup());
}
