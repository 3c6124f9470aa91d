#pragma once
// Scene content of the item store: the popup "shoppanel" (PanelShopPopUp) with its Upgrade page
// ("upgradeshoppanel", entries unfolding one at a time) and Earn page ("earnshoppanel"), each
// entry named after the flow controller's field it is bound to; the menu's "upgradebtnshop" and
// "eranbtnshop"; the menu's buy-hoverboard popup "Panelbuy"; and the back button of the box bought
// in the store.
//
// Call buildItemStoreScreens inside Scene::build after the menu screens and before the results (the
// box bought in the store shows over it), and bindItemStoreBackButton after the results.

namespace core {
class Scene;
}

namespace content {

void buildItemStoreScreens(core::Scene& scene);
void bindItemStoreBackButton(core::Scene& scene);

} // namespace content
