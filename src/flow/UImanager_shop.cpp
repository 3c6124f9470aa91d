// The item store: the four upgrades with their level sliders and prices, hoverboards, headstarts
// and mystery boxes, its entries unfolding one at a time; and the menu's buy-hoverboard popup.
// Every purchase goes through the saved-data manager, which writes the coins and what was bought
// together, and refreshes the coin-and-key bar.

#include <string_view>

#include "core/anim/AnimParams.hpp"
#include "core/ui/UiRefs.hpp"
#include "core/ui/Widget.hpp"
#include "economy/MyNewJson.hpp"
#include "economy/managerdata.hpp"
#include "flow/PopupUI.hpp"
#include "flow/UImanager.hpp"
#include "game/Vocabulary.hpp"

namespace {

using Upgrade = managerdata::Upgrade;

// What the store shows of a count: "You have " (or "You have" for headstarts) on opening, and
// "You have : " after a purchase.
constexpr std::string_view kYouHave = "You have ";
constexpr std::string_view kYouHaveHeadstarts = "You have";
constexpr std::string_view kYouHaveNow = "You have : ";
// An upgrade at the top level has no price: the store sells no more of it.
constexpr std::string_view kTopLevelPrice = "MAX";

void refreshBar() {
    if (MyNewJson* json = MyNewJson::instance()) json->updatcoinkey();
}

} // namespace

void UImanager::openshop() {
    loaditem();
    MyNewJson* json = MyNewJson::instance();
    if (json && !json->CoinKeyBarVisible()) json->CoinKeyBarVisible(true);
    refreshBar();
    if (const managerdata* data = managerdata::instance()) {
        uiref::setNumber(counHoverboard, kYouHave, data->getvan());
        uiref::setNumber(showyouhaveHeadstar, kYouHaveHeadstarts, data->GetFly());
    }
}

void UImanager::onpenshopEarm() { openshop(); }

void UImanager::CloseShop() {
    uiref::show(shoppanel, false);
    if (!uiref::shown(panellost))
        if (MyNewJson* json = MyNewJson::instance()) json->CoinKeyBarVisible(false);
}

void UImanager::loaditem() {
    const managerdata* data = managerdata::instance();
    if (!data) return;
    const std::pair<const core::ObjectRef*, Upgrade> upgrades[] = {
        {&imgjetpack, Upgrade::Jetpack},
        {&imgSuperSneakers, Upgrade::Sneakers},
        {&imgSuperMagnet, Upgrade::Magnet},
        {&imgX2Coin, Upgrade::DoubleCoins},
    };
    for (const auto& [image, upgrade] : upgrades) {
        const int level = data->level(upgrade);
        loadatherimg(*image, level, data->Getprice(level));
    }
}

void UImanager::loadatherimg(const core::ObjectRef& image, int level, int price) {
    const core::SceneObject* entry = image.get();
    if (!entry) return;
    jetpackslider = entry->findDescendant(names::Slider);
    if (core::Slider* bar = uiref::slider(jetpackslider)) {
        bar->setMaxValue(static_cast<float>(managerdata::kTopLevel));
        bar->setValue(static_cast<float>(level));
    }
    // Past the last price the store sells nothing more: the slider is full and the price says so.
    const bool forSale = level >= 0 && level < managerdata::kTopLevel;
    const core::ObjectRef label = entry->findDescendant(names::price);
    if (forSale)
        uiref::setNumber(label, price);
    else
        uiref::setText(label, kTopLevelPrice);
    if (core::Button* buy = uiref::button(entry->findDescendant(names::btnbuyitem))) buy->interactable = forSale;
    refreshBar();
}

namespace {

void buyUpgrade(UImanager& flow, Upgrade upgrade, const core::ObjectRef& image) {
    managerdata* data = managerdata::instance();
    if (!data || !data->buyLevel(upgrade)) return;
    const int level = data->level(upgrade);
    flow.loadatherimg(image, level, data->Getprice(level));
}

} // namespace

void UImanager::BuyitemJetpack() { buyUpgrade(*this, Upgrade::Jetpack, imgjetpack); }
void UImanager::BuyitemSuperSneakers() { buyUpgrade(*this, Upgrade::Sneakers, imgSuperSneakers); }
void UImanager::BuyitemSuperMagnet() { buyUpgrade(*this, Upgrade::Magnet, imgSuperMagnet); }
void UImanager::BuyitemX2() { buyUpgrade(*this, Upgrade::DoubleCoins, imgX2Coin); }

void UImanager::ClicBuyHoverboardInShop() {
    managerdata* data = managerdata::instance();
    if (!data || !data->buyHoverboard()) return;
    refreshBar();
    uiref::setNumber(counHoverboard, kYouHaveNow, data->getvan());
    // The menu's count of boards owned says the same.
    uiref::setNumber(showvan, data->getvan());
    uiref::setNumber(showvan1, data->getvan());
}

void UImanager::ClicBuyHesdstart() {
    managerdata* data = managerdata::instance();
    if (!data || !data->buyHeadstart()) return;
    refreshBar();
    uiref::setNumber(showyouhaveHeadstar, kYouHaveNow, data->GetFly());
}

void UImanager::ClicBuyMysteryBox() {
    managerdata* data = managerdata::instance();
    if (!data || !data->buyMysteryBox()) return;
    refreshBar();
    buyitemboxintheshop = true;
    boxisowed = true;
    openbox();
}

void UImanager::setanimation(const core::ObjectRef& image) {
    if (layoutamin) {
        layoutamin->setBool(anim::close, true);
        layoutamin->setBool(anim::open, false);
    }
    layoutamin = uiref::controller(image);
    if (layoutamin) {
        layoutamin->setBool(anim::open, true);
        layoutamin->setBool(anim::close, false);
    }
}

void UImanager::ClicItemJetpack() { setanimation(imgjetpack); }
void UImanager::ClicItemSuperSneakers() { setanimation(imgSuperSneakers); }
void UImanager::ClicItemSuperMagnet() { setanimation(imgSuperMagnet); }
void UImanager::ClicItemX2() { setanimation(imgX2Coin); }
void UImanager::OpenBigMenuHoverboard() { setanimation(imgHoverboard); }
void UImanager::OpenBigMenuMysteryBox() { setanimation(MysteryBox); }
void UImanager::OpenBigMenuHeadstart() { setanimation(imgheadstart); }

void UImanager::openbuyvan() {
    uiref::show(Panelbuy, true);
    if (MyNewJson* json = MyNewJson::instance()) json->CoinKeyBarVisible(true);
}

void UImanager::closebuyvan() {
    PopupUI::close(Panelbuy);
    if (MyNewJson* json = MyNewJson::instance()) json->CoinKeyBarVisible(false);
}

void UImanager::clicthebtnbuyvan() {
    managerdata* data = managerdata::instance();
    if (!data || !data->buyHoverboard()) return;
    refreshBar();
    uiref::setNumber(showvan, data->getvan());
    uiref::setNumber(showvan1, data->getvan());
}
