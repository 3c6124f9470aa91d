// The item store: its popup with the Upgrade page (seven entries that unfold one at a time: the
// four upgrades with their level sliders, hoverboards, headstarts and mystery boxes, each with its
// price and buy button) and the Earn page (videos for coins and keys); the menu's two buttons to
// its pages; and the back button of the box bought there.

#include "content/ItemStoreContent.hpp"

#include <string_view>

#include "content/AdsContent.hpp"
#include "content/ScreenPictures.hpp"
#include "content/UiContent.hpp"
#include "content/UiLayout.hpp"
#include "content/Visuals.hpp"
#include "core/anim/AnimParams.hpp"
#include "core/scene/Scene.hpp"
#include "core/ui/Accordion.hpp"
#include "core/ui/Widget.hpp"
#include "economy/MyNewJson.hpp"
#include "economy/PanelShopPopUp.hpp"
#include "economy/PanelShopbuttoncore.hpp"
#include "economy/checkinternet.hpp"
#include "economy/managerdata.hpp"
#include "flow/UImanager.hpp"
#include "game/Vocabulary.hpp"

namespace content {
namespace {

using core::SceneObject;
using ui::Place;
namespace palette = visuals::palette;

// The store fills the screen under the coin-and-key bar: its title and close button at the top,
// the two tab buttons stacked at the left under them (the open page's on top), the pages below.
constexpr Place kTitle{ui::kTop, {-150.0f, -280.0f}, {560.0f, 110.0f}};
constexpr Place kClose{ui::kTopRight, {-170.0f, -280.0f}, {220.0f, 100.0f}};
constexpr Place kUpgradeTab{ui::kTop, {-260.0f, -410.0f}, {420.0f, 100.0f}};
constexpr Place kEarnTab{ui::kTop, {-260.0f, -530.0f}, {420.0f, 100.0f}};
constexpr Place kPage{ui::kTop, {0.0f, -1210.0f}, {900.0f, 1180.0f}}; // its top 620 under the screen's
// An entry hangs from the page's top: its header (name at the left, level or count at the right)
// and, unfolded, its details under it.
constexpr float kEntryFolded = 120.0f;
constexpr float kEntryUnfolded = 300.0f;
constexpr float kEntryGap = 16.0f;
constexpr Place kEntryName{ui::kTopLeft, {230.0f, -65.0f}, {420.0f, 80.0f}};
constexpr Place kEntrySlider{ui::kTopRight, {-230.0f, -65.0f}, {380.0f, 36.0f}};
constexpr Place kEntryCount{ui::kTopRight, {-230.0f, -65.0f}, {400.0f, 70.0f}};
constexpr Place kDetails{ui::kTop, {0.0f, -200.0f}, {860.0f, 150.0f}};
constexpr Place kAbout{ui::kLeft, {260.0f, 0.0f}, {480.0f, 120.0f}};
constexpr Place kPriceIcon{ui::kRight, {-370.0f, 0.0f}, {70.0f, 70.0f}};
constexpr Place kPrice{ui::kRight, {-260.0f, 0.0f}, {150.0f, 70.0f}};
constexpr Place kBuy{ui::kRight, {-100.0f, 0.0f}, {170.0f, 110.0f}};
// The Earn page: a video for coins, one for keys; or a word that there are none.
constexpr Place kEarnCoins{ui::kTop, {0.0f, -180.0f}, {760.0f, 150.0f}};
constexpr Place kEarnKeys{ui::kTop, {0.0f, -380.0f}, {760.0f, 150.0f}};
constexpr Place kNoVideos{ui::kTop, {0.0f, -180.0f}, {760.0f, 120.0f}};
// The menu's ways in, at the right under the shop's.
constexpr Place kMenuStore{ui::kTopRight, {-150.0f, -520.0f}, {240.0f, 100.0f}};
constexpr Place kMenuEarn{ui::kTopRight, {-150.0f, -640.0f}, {240.0f, 100.0f}};
constexpr float kFont = 44.0f;
constexpr float kTitleFont = 80.0f;
// The buy-hoverboard popup: its title, the boards owned, the price and BUY, CLOSE at the foot.
constexpr Place kBuyPopup{ui::kCentre, {0.0f, 0.0f}, {860.0f, 700.0f}};
constexpr Place kPopupTitle{ui::kTop, {0.0f, -90.0f}, {760.0f, 100.0f}};
constexpr Place kPopupCaption{ui::kCentre, {0.0f, 190.0f}, {500.0f, 56.0f}};
constexpr Place kPopupText{ui::kCentre, {0.0f, 120.0f}, {700.0f, 100.0f}};
constexpr Place kPopupPriceIcon{ui::kCentre, {-200.0f, -40.0f}, {70.0f, 70.0f}};
constexpr Place kPopupPrice{ui::kCentre, {-100.0f, -40.0f}, {150.0f, 70.0f}};
constexpr Place kPopupBuy{ui::kCentre, {170.0f, -40.0f}, {260.0f, 120.0f}};
constexpr Place kPopupCloseLow{ui::kCentre, {0.0f, -240.0f}, {360.0f, 120.0f}};
// The glow that turns behind the boards owned while the popup shows.
constexpr Place kBoardGlow{ui::kCentre, {0.0f, 130.0f}, {420.0f, 420.0f}};

// One entry of the Upgrade page, bound to its image field; its tap unfolds it, its button buys.
struct Entry {
    std::string_view name;
    std::string_view words;
    std::string_view about;
    core::ObjectRef UImanager::*field;
    void (UImanager::*unfold)();
    void (UImanager::*buy)();
    enum class Shows { Level, Count, Nothing } shows;
    core::ObjectRef UImanager::*count; // the count shown (for Count)
    int price;                         // a fixed price (0: the level's, written by the store)
};
constexpr Entry kEntries[] = {
    {"imgjetpack", "JETPACK", "FLIES LONGER", &UImanager::imgjetpack, &UImanager::ClicItemJetpack,
     &UImanager::BuyitemJetpack, Entry::Shows::Level, nullptr, 0},
    {"imgSuperSneakers", "SUPER SNEAKERS", "JUMP HIGH LONGER", &UImanager::imgSuperSneakers,
     &UImanager::ClicItemSuperSneakers, &UImanager::BuyitemSuperSneakers, Entry::Shows::Level, nullptr, 0},
    {"imgSuperMagnet", "COIN MAGNET", "PULLS COINS LONGER", &UImanager::imgSuperMagnet, &UImanager::ClicItemSuperMagnet,
     &UImanager::BuyitemSuperMagnet, Entry::Shows::Level, nullptr, 0},
    {"imgX2Coin", "DOUBLE COINS", "DOUBLES COINS LONGER", &UImanager::imgX2Coin, &UImanager::ClicItemX2,
     &UImanager::BuyitemX2, Entry::Shows::Level, nullptr, 0},
    {"imgHoverboard", "HOVERBOARD", "A BOARD TO RIDE", &UImanager::imgHoverboard, &UImanager::OpenBigMenuHoverboard,
     &UImanager::ClicBuyHoverboardInShop, Entry::Shows::Count, &UImanager::counHoverboard,
     managerdata::kHoverboardPrice},
    {"imgheadstart", "HEADSTART", "A JETPACK START", &UImanager::imgheadstart, &UImanager::OpenBigMenuHeadstart,
     &UImanager::ClicBuyHesdstart, Entry::Shows::Count, &UImanager::showyouhaveHeadstar, managerdata::kHeadstartPrice},
    {"MysteryBox", "MYSTERY BOX", "OPENS AT ONCE", &UImanager::MysteryBox, &UImanager::OpenBigMenuMysteryBox,
     &UImanager::ClicBuyMysteryBox, Entry::Shows::Nothing, nullptr, managerdata::kMysteryBoxPrice},
};
// The counts' names, as the store's fields are named.
constexpr std::string_view kCountNames[] = {"counHoverboard", "showyouhaveHeadstar"};

void buildEntry(core::Scene& scene, SceneObject& page, UImanager& flow, const Entry& e, std::size_t& counts) {
    // The entry is a button: a tap on it unfolds it.
    core::Button& header =
        ui::button(scene, e.name, &page, Place{ui::kTop, {}, {kPage.size.x, kEntryFolded}}, {}, flowui::call(e.unfold));
    header.pivot = {0.5f, 1.0f};
    SceneObject& entry = header.object();
    entry.add<core::AnimParams>(); // "open", "close"
    flow.*e.field = &entry;
    ui::text(scene, "name", &entry, kEntryName, kFont, e.words).raycastTarget = false;
    if (e.shows == Entry::Shows::Level)
        ui::slider(scene, names::Slider, &entry, kEntrySlider);
    else if (e.shows == Entry::Shows::Count)
        flow.*e.count = &ui::text(scene, kCountNames[counts++], &entry, kEntryCount, kFont).object();
    SceneObject& details = ui::image(scene, names::details, &entry, kDetails, palette::panelNavy).object();
    details.setActive(false);
    ui::text(scene, "about", &details, kAbout, kFont, e.about).raycastTarget = false;
    ui::image(scene, "priceicon", &details, kPriceIcon, palette::coinGold).picture = pictures::coin();
    core::Text& price = ui::text(scene, names::price, &details, kPrice, kFont);
    price.raycastTarget = false;
    if (e.price > 0) price.text = std::to_string(e.price);
    ui::button(scene, names::btnbuyitem, &details, kBuy, "BUY", flowui::call(e.buy));
}

void buildUpgradePage(core::Scene& scene, SceneObject& card, UImanager& flow, PanelShopPopUp& store) {
    SceneObject& page = ui::box(scene, "upgradeshoppanel", &card, kPage, false);
    auto& column = page.add<core::Accordion>();
    column.openParameter = std::string(anim::open);
    column.detailsName = std::string(names::details);
    column.foldedHeight = kEntryFolded;
    column.unfoldedHeight = kEntryUnfolded;
    column.spacing = kEntryGap;
    std::size_t counts = 0;
    for (const Entry& e : kEntries)
        buildEntry(scene, page, flow, e, counts);
    store.PanelUpgrade = &page;
}

void buildEarnPage(core::Scene& scene, SceneObject& card, MyNewJson& json, PanelShopPopUp& store) {
    SceneObject& page = ui::box(scene, "earnshoppanel", &card, kPage);
    SceneObject& withAds = ui::panel(scene, "earnwithads", &page);
    ui::button(scene, "btnearncoins", &withAds, kEarnCoins, "VIDEO: +300 COINS", [] {
        if (MyNewJson* live = MyNewJson::instance()) live->showRewardvideo(MyNewJson::kCoinsVideo);
    });
    ui::button(scene, "btnearnkeys", &withAds, kEarnKeys, "VIDEO: +3 KEYS", [] {
        if (MyNewJson* live = MyNewJson::instance()) live->showRewardvideo(MyNewJson::kKeysVideo);
    });
    SceneObject& withoutAds = ui::panel(scene, "earnwithoutads", &page, false);
    ui::text(scene, "novideos", &withoutAds, kNoVideos, kFont, "NO VIDEOS RIGHT NOW");
    json.earnwithads = &withAds;
    json.earnwithoutads = &withoutAds;
    store.PanelEarn = &page;
}

// The menu's buy-hoverboard popup slides in from the right over the dimmed menu (after the menu's
// buttons, so that it covers them).
void buildBuyHoverboardPopup(core::Scene& scene, UImanager& flow) {
    SceneObject& dim = ui::backdrop(scene, "Panelbuy", nullptr, palette::screenDim, false).object();
    auto& popup = ui::popup<checkinternet>(dim, {PopupUI::Animation::SLIDELEFT}, &dim);
    flow.Panelbuy = &dim;
    SceneObject& buy = ui::box(scene, names::Window, &dim, kBuyPopup);
    ui::backdrop(scene, "Panelbuybg", &buy, palette::panelNavy);
    core::Image& glow = ui::image(scene, "boardbghover", &buy, kBoardGlow, palette::white);
    glow.picture = pictures::glow(palette::glowGold);
    glow.raycastTarget = false;
    popup.boardbghover = &glow.object();
    ui::text(scene, "buyvantitle", &buy, kPopupTitle, kTitleFont, "HOVERBOARDS");
    ui::caption(scene, "buyvancaption", &buy, kPopupCaption, "YOU HAVE");
    flow.showvan1 = &ui::text(scene, "showvan1", &buy, kPopupText, kFont).object();
    ui::image(scene, "buyvanicon", &buy, kPopupPriceIcon, palette::coinGold).picture = pictures::coin();
    ui::text(scene, "buyvanprice", &buy, kPopupPrice, kFont, std::to_string(managerdata::kHoverboardPrice));
    ui::button(scene, "btnbuyvanpopup", &buy, kPopupBuy, "BUY", flowui::call(&UImanager::clicthebtnbuyvan));
    ui::button(scene, "btnclosebuyvan", &buy, kPopupCloseLow, "CLOSE", flowui::call(&UImanager::closebuyvan));
}

} // namespace

void buildItemStoreScreens(core::Scene& scene) {
    UImanager& flow = flowui::controller(scene);
    MyNewJson& json = remoteSettings(scene);
    // The store fills the screen: on its own opaque ground, there at once, nothing under it is drawn
    // (the ground takes the place of a clear); the store slides up onto it.
    SceneObject& popupObject = ui::backdrop(scene, "shoppanel", nullptr, palette::panelNavy, false).object();
    auto& store = ui::popup<PanelShopPopUp>(popupObject, {PopupUI::Animation::SLIDEUP}, nullptr);
    flow.shoppanel = &popupObject;
    SceneObject& window = ui::panel(scene, names::Window, &popupObject);
    SceneObject& card = ui::panel(scene, "storecard", &window);
    ui::text(scene, "storetitle", &card, kTitle, kTitleFont, "STORE");
    const core::ObjectRef storeRef = &popupObject;
    ui::button(scene, "btncloseshop", &card, kClose, "CLOSE", [storeRef] {
        if (auto* live = storeRef.as<PanelShopPopUp>()) live->hideUi();
    });
    store.ButtonUpgrade = &ui::button(scene, "btnupgrade", &card, kUpgradeTab, "UPGRADE", [storeRef] {
                               if (auto* live = storeRef.as<PanelShopPopUp>()) live->showPanelUpgrade();
                           }).object();
    store.ButtonEarn = &ui::button(scene, "btnearn", &card, kEarnTab, "EARN", [storeRef] {
                            if (auto* live = storeRef.as<PanelShopPopUp>()) live->showPanelEarn();
                        }).object();
    buildUpgradePage(scene, card, flow, store);
    buildEarnPage(scene, card, json, store);

    buildBuyHoverboardPopup(scene, flow);

    InGamemanager& screens = json.GameUimanager;
    screens.shoppanel = &popupObject;
    screens.upgradeshoppanel = store.PanelUpgrade;
    screens.earnshoppanel = screens.shopearm = store.PanelEarn;
    if (SceneObject* menu = flow.panelmain.get()) {
        screens.upgradebtnshop = &ui::button(scene, "upgradebtnshop", menu, kMenuStore, "STORE", [] {
                                      if (MyNewJson* live = MyNewJson::instance()) live->openupgradenshop();
                                  }).object();
        screens.eranbtnshop = &ui::button(scene, "eranbtnshop", menu, kMenuEarn, "EARN", [] {
                                   if (MyNewJson* live = MyNewJson::instance()) live->openearnshop();
                               }).object();
    }
}

void bindItemStoreBackButton(core::Scene& scene) {
    UImanager& flow = flowui::controller(scene);
    auto& back = scene.create("PanelShopbuttoncore").add<PanelShopbuttoncore>();
    back.backbutton = scene.findIncludingInactive("btnclosebox");
    back.uImanager = &flow.object();
}

} // namespace content
