/*
 * Keeps the store popup's two tabs in step with the page on show. The buttons' heights are read
 * once when the popup starts, and every later switch glides each button to one of those two
 * recorded places, so repeated switching cannot drift. Closing resets the pages, gives the menu
 * back and leaves the popup's own hiding to a routine started last.
 */
#include "economy/PanelShopPopUp.hpp"

#include "core/anim/TweenSystem.hpp"
#include "core/scene/Scene.hpp"
#include "core/ui/UiRefs.hpp"
#include "economy/MyNewJson.hpp"
#include "flow/UImanager.hpp"

namespace {

// A button's height in the store (its parent's frame): the same wherever the popup stands in its
// slide.
float heightOf(const core::ObjectRef& ref) {
    const core::SceneObject* o = ref.get();
    return o ? o->localPosition().y : 0.0f;
}

} // namespace

void PanelShopPopUp::Start() {
    ButtonUpgradeYPosition = heightOf(ButtonUpgrade);
    ButtonEarnYPosition = heightOf(ButtonEarn);
}

void PanelShopPopUp::showPanelUpgrade() {
    // Only the switch away from a showing Earn page does anything, so a press on the tab already
    // open starts no glide.
    if (!uiref::shown(PanelEarn)) return;
    uiref::show(PanelEarn, false);
    uiref::show(PanelUpgrade, true);
    moveto(ButtonEarn, ButtonEarnYPosition);
    moveto(ButtonUpgrade, ButtonUpgradeYPosition);
}

void PanelShopPopUp::showPanelEarn() {
    if (!uiref::shown(PanelUpgrade)) return;
    uiref::show(PanelEarn, true);
    uiref::show(PanelUpgrade, false);
    // The heights are crossed here and straight in showPanelUpgrade: with Upgrade starting at 100
    // and Earn at 40, this sends Earn to 100 and Upgrade to 40.
    moveto(ButtonEarn, ButtonUpgradeYPosition);
    moveto(ButtonUpgrade, ButtonEarnYPosition);
}

void PanelShopPopUp::moveto(const core::ObjectRef& button, float y) {
    core::SceneObject* o = button.get();
    if (!o) return;
    core::TweenSystem::of(scene()).moveAxis(*o, core::Axis::Y, y, imeSlideBtn);
}

void PanelShopPopUp::hideUi() {
    uiref::show(PanelEarn, true);
    uiref::show(PanelUpgrade, false);
    uiref::show(ButtonEarn, true);
    uiref::show(ButtonUpgrade, true);
    MyNewJson* json = MyNewJson::instance();
    if (json && json->CoinKeyBarVisible()) json->CoinKeyBarVisible(false);
    if (UImanager* flow = UImanager::instance(); flow && !uiref::shown(flow->panellost)) {
        uiref::show(flow->panelmain, true);
        // The menu's buttons to the store's pages were put away when it opened.
        if (json) {
            uiref::show(json->GameUimanager.eranbtnshop, true);
            uiref::show(json->GameUimanager.upgradebtnshop, true);
        }
    }
    startRoutine(HidePopup());
}
