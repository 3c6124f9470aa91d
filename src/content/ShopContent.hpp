#pragma once
// Scene content of the character and board shop: the popup "selectcharacters" with the shop
// (CanvatbuyshopNew) on its card, its two tabs, carousel, price and buy/select button; the display
// figure with a model for every entry, in front of the menu camera; the camera rig's switch of
// views (Showandhide); and the menu's "btnshop" that opens it.
//
// Call inside Scene::build after the menu screens and the camera rig.

namespace core {
class Scene;
}

namespace content {

void buildShopScreens(core::Scene& scene);

} // namespace content
