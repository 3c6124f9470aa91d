/*
 * Wires the back button once at start and leaves the choice between refreshing and closing the
 * store to each press.
 */
#include "economy/PanelShopbuttoncore.hpp"

#include "core/scene/SceneObject.hpp"
#include "core/ui/UiRefs.hpp"
#include "core/ui/Widget.hpp"
#include "flow/UImanager.hpp"

void PanelShopbuttoncore::Start() {
    core::Button* back = uiref::button(backbutton);
    if (!back) return;
    // The handler keeps its own copy of the reference and resolves it at each press.
    back->onClick([flowRef = uImanager] {
        UImanager* flow = flowRef.as<UImanager>();
        if (!flow) return;
        if (uiref::shown(flow->shoppanel) && !uiref::shown(flow->panellost))
            flow->onpenshopEarm();
        else
            flow->CloseShop();
    });
}
