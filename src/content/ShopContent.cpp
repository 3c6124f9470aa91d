// The character and board shop: its popup over the lower part of the screen (the tabs, the
// carousel, the price and the buy/select button), the display figure the menu camera sees above
// it in its character view, the menu's button that opens it and the camera rig's switch of views.

#include "content/ShopContent.hpp"

#include <string>
#include <string_view>

#include "content/AdsContent.hpp"
#include "content/CharacterCards.hpp"
#include "content/CharacterModels.hpp"
#include "content/ScreenPictures.hpp"
#include "content/UiContent.hpp"
#include "content/UiLayout.hpp"
#include "content/Visuals.hpp"
#include "core/anim/AnimParams.hpp"
#include "core/scene/Scene.hpp"
#include "core/ui/Widget.hpp"
#include "economy/CanvatbuyshopNew.hpp"
#include "economy/MyNewJson.hpp"
#include "economy/SelectCharactersPopUp.hpp"
#include "flow/Mask3dcharacter.hpp"
#include "flow/Showandhide.hpp"
#include "flow/UImanager.hpp"
#include "flow/swipe_menu.hpp"
#include "game/Vocabulary.hpp"
#include "run/FigurePoses.hpp"
#include "track/rotaychilditem.hpp"

namespace content {
namespace {

using core::SceneObject;
using core::Vec2;
using core::Vec3;
using ui::Place;
namespace palette = visuals::palette;

// The shop's card fills the lower 860 of the screen; the display figure shows above it.
constexpr Place kShopCard{ui::kBottom, {0.0f, 430.0f}, {1080.0f, 860.0f}};
constexpr Place kBack{ui::kTopLeft, {130.0f, -180.0f}, {220.0f, 100.0f}};
constexpr Place kCharactersTab{ui::kBottom, {-230.0f, 790.0f}, {420.0f, 110.0f}};
constexpr Place kBoardsTab{ui::kBottom, {230.0f, 790.0f}, {420.0f, 110.0f}};
// The carousel: entries 300 apart in a view 1000 wide; its scrollbar along its foot.
constexpr float kCarouselY = 520.0f;
constexpr Vec2 kViewSize{1000.0f, 360.0f};
constexpr float kEntrySpacing = 300.0f;
constexpr Vec2 kEntrySize{240.0f, 300.0f};
constexpr Place kScrollbar{ui::kBottom, {0.0f, 12.0f}, {600.0f, 18.0f}};
constexpr float kCardScale = 0.68f; // a portrait card on an entry
constexpr Place kHighlight{ui::kBottom, {0.0f, -14.0f}, {200.0f, 14.0f}};
// The price and the buy/select button low in the middle, the currency icon at its left end and
// the video marker at its top right.
constexpr Place kBuyButton{ui::kBottom, {0.0f, 230.0f}, {560.0f, 150.0f}};
constexpr Place kPriceTag{ui::kCentre, {-200.0f, 0.0f}, {96.0f, 96.0f}};
constexpr Place kCurrencyIcon{ui::kCentre, {0.0f, 0.0f}, {84.0f, 84.0f}};
constexpr Place kVideoMarker{ui::kCentre, {236.0f, 56.0f}, {70.0f, 56.0f}};
constexpr float kLabelFont = 56.0f;
// The menu's way in, at the right under the best score (the settings are at the left).
constexpr Place kMenuShop{ui::kTopRight, {-150.0f, -400.0f}, {240.0f, 100.0f}};

// The display figure, in the camera's frame: 0.7 in front of it (the view sees 1.81 deep), its
// feet a little under the view's middle so it stands in the upper part of the screen, turned to
// face the camera; the boards stand tilted up to show their decks.
constexpr Vec3 kFigureAt{0.0f, 0.05f, 0.7f};
constexpr Vec3 kFacingTheCamera{0.0f, 180.0f, 0.0f};
constexpr Vec3 kBoardsAt{0.0f, 0.9f, 0.0f};
constexpr Vec3 kBoardsTilt{-75.0f, 0.0f, 0.0f};

CanvatbuyshopNew* liveShop(const core::ObjectRef& ref) { return ref.as<CanvatbuyshopNew>(); }

// A carousel row: a widget as wide as the view plus the entries' travel, with the carousel on it.
SceneObject& row(core::Scene& scene, std::string_view name, SceneObject& view, std::size_t entries, bool active) {
    SceneObject& r = ui::box(
        scene, name, &view,
        Place{ui::kCentre, {}, {kViewSize.x + kEntrySpacing * static_cast<float>(entries - 1), kViewSize.y}}, active);
    return r;
}

Vec2 entryAt(std::size_t i, std::size_t entries) {
    return {kEntrySpacing * (static_cast<float>(i) - static_cast<float>(entries - 1) * 0.5f), 0.0f};
}

// An entry: a button-like frame, spinning its card while it is the candidate; a character's takes taps.
SceneObject& entry(core::Scene& scene, SceneObject& parent, std::string_view name, Vec2 at,
                   std::function<void()> onTap) {
    SceneObject& e =
        ui::button(scene, name, &parent, Place{ui::kCentre, at, kEntrySize}, {}, std::move(onTap)).object();
    e.add<rotaychilditem>();
    return e;
}

void buildCarousel(core::Scene& scene, SceneObject& card, CanvatbuyshopNew& shop, const core::ObjectRef& shopRef) {
    SceneObject& view = ui::box(scene, "panebuyall", &card, Place{ui::kBottom, {0.0f, kCarouselY}, kViewSize});
    auto& scroll = view.add<core::ScrollView>();
    scroll.size = kViewSize;
    SceneObject& bar = ui::box(scene, "scrollbar", &view, kScrollbar);
    bar.add<core::Scrollbar>();
    shop.panebuyall = &view;
    shop.Objectcheck = &ui::box(scene, "Objectcheck", &card, Place{ui::kBottom, {0.0f, kCarouselY}, {0.0f, 0.0f}});

    const std::size_t characters = std::size(models::kCharacters);
    SceneObject& characterRow = row(scene, "panebuycharacter", view, characters, true);
    for (std::size_t i = 0; i < characters; ++i) {
        const std::string_view name = models::kCharacters[i];
        SceneObject& e = entry(scene, characterRow, name, entryAt(i, characters), [shopRef, i] {
            if (CanvatbuyshopNew* live = liveShop(shopRef); live && i < live->imgcharacter.size())
                live->GetCharacTerOnClic(live->imgcharacter[i]);
        });
        cards::character(scene, e, names::item, name, {}).setLocalScale(Vec3(kCardScale));
        shop.groundb.push_back(&ui::image(scene, "groundb", &e, kHighlight, palette::black).object());
    }
    const std::size_t boards = std::size(models::kBoards);
    SceneObject& boardRow = row(scene, "panebuyvan", view, boards, false);
    for (std::size_t i = 0; i < boards; ++i) {
        SceneObject& e = entry(scene, boardRow, models::kBoards[i], entryAt(i, boards), {});
        cards::board(scene, e, names::item, models::kBoards[i], {}).setLocalScale(Vec3(kCardScale));
    }
    for (SceneObject* r : {&characterRow, &boardRow})
        r->add<swipe_menu>().scrollbar = &bar;
    shop.tranformlistcharacter = shop.panebuycharacter = &characterRow;
    shop.tranformlist = shop.panebuyvan = &boardRow;
    scroll.content = &characterRow;
    scroll.scrollbar = &bar;
    scroll.onValueChanged([shopRef] {
        if (CanvatbuyshopNew* live = liveShop(shopRef)) live->CheckiteminTheList();
    });
}

void buildPrice(core::Scene& scene, SceneObject& card, CanvatbuyshopNew& shop, const core::ObjectRef& shopRef) {
    core::Button& buy = ui::button(scene, "btnbuy", &card, kBuyButton, {}, [shopRef] {
        if (CanvatbuyshopNew* live = liveShop(shopRef)) live->ClicBuyvan();
    });
    core::Text& label = ui::text(scene, "cost", &buy.object(), Place{ui::kCentre, {}, kBuyButton.size}, kLabelFont);
    label.raycastTarget = false;
    shop.cost = &label.object();
    SceneObject& tag = ui::box(scene, "pricetag", &buy.object(), kPriceTag);
    core::Image& icon = ui::image(scene, "coinbuyicon", &tag, kCurrencyIcon, palette::coinGold);
    shop.coinicon = icon.picture = pictures::coin();
    shop.videoadsicon = pictures::video();
    shop.coinbuyicon = &icon.object();
    core::Image& marker = ui::image(scene, "imgshowads", &buy.object(), kVideoMarker, palette::white);
    marker.picture = pictures::video();
    shop.imgshowads = &marker.object();
}

// One model per catalogue entry, each named after it, for the shop to show one at a time.
SceneObject& buildDisplayFigure(core::Scene& scene, SceneObject& camera, CanvatbuyshopNew& shop) {
    SceneObject& figure = scene.create("shopfigure", &camera, kFigureAt, false);
    figure.setLocalEulerAngles(kFacingTheCamera);
    // It stands on the shop's ground, which hides the yard behind it.
    figure.add<Mask3dcharacter>();
    SceneObject& characters = scene.create("characterselecshow", &figure);
    SceneObject& models = scene.create("playeritemCharacter", &characters);
    for (const std::string_view name : models::kCharacters) {
        SceneObject& model = scene.create(name, &models, Vec3(0.0f), false);
        model.add<core::AnimParams>().setPoseRules(figureposes::kRunner);
        models::addCharacter(model, name);
    }
    SceneObject& boardGroup = scene.create("charactershowvan", &figure, kBoardsAt, false);
    boardGroup.setLocalEulerAngles(kBoardsTilt);
    SceneObject& boards = scene.create("playeritem", &boardGroup);
    for (const std::string_view name : models::kBoards)
        models::addBoard(scene.create(name, &boards, Vec3(0.0f), false), name);
    shop.characterselecshow = &characters;
    shop.playeritemCharacter = &models;
    shop.charactershowvan = &boardGroup;
    shop.playeritem = &boards;
    return figure;
}

} // namespace

void buildShopScreens(core::Scene& scene) {
    UImanager& flow = flowui::controller(scene);
    SceneObject& popupObject = ui::panel(scene, "selectcharacters", nullptr, false);
    auto& popup = ui::popup<SelectCharactersPopUp>(popupObject, {PopupUI::Animation::SLIDEUP}, nullptr);
    // The shop's ground covers the screen: nothing of the yard is drawn under it, and the display
    // figure stands over it. Its card holds the carousel and the buttons.
    ui::backdrop(scene, "shopground", &popupObject, palette::shopSky);
    SceneObject& window = ui::panel(scene, names::Window, &popupObject);
    // A flat card (one layer to fill: the shop's frames cost no more than a run's).
    SceneObject& card = ui::image(scene, "shopcard", &window, kShopCard, palette::panelNavy).object();
    auto& shop = card.add<CanvatbuyshopNew>();
    const core::ObjectRef shopRef = &card;
    buildCarousel(scene, card, shop, shopRef);
    buildPrice(scene, card, shop, shopRef);
    const core::ObjectRef popupRef = &popupObject;
    ui::button(scene, "btncharacters", &card, kCharactersTab, "CHARACTERS", [popupRef] {
        if (auto* live = popupRef.as<SelectCharactersPopUp>()) live->showCharacteers();
    });
    ui::button(scene, "btnboards", &card, kBoardsTab, "BOARDS", [popupRef] {
        if (auto* live = popupRef.as<SelectCharactersPopUp>()) live->showBoards();
    });
    ui::button(scene, "btnbackshop", &window, kBack, "BACK", [popupRef] {
        if (auto* live = popupRef.as<SelectCharactersPopUp>()) live->hideUi();
    });
    popup.PanelCharcters = shop.panebuycharacter;
    popup.PanelBoards = shop.panebuyvan;
    popup.shopcharacters = shopRef;

    // The camera rig switches between the menu and the character view.
    SceneObject* rig = scene.findIncludingInactive("Perencamera");
    SceneObject* camera = flow.camerafolow.get();
    if (rig && camera) {
        auto& views = rig->add<Showandhide>();
        views.MEnubuy = popupRef;
        views.thismenu = flow.panelmain;
        views.player = &buildDisplayFigure(scene, *camera, shop);
        views.map = scene.findIncludingInactive(names::mainmap);
        views.cam = camera;
        popup.Showandhide = rig;
        if (SceneObject* menu = flow.panelmain.get())
            ui::button(scene, "btnshop", menu, kMenuShop, "SHOP", [rigRef = core::ObjectRef(rig)] {
                if (auto* live = rigRef.as<Showandhide>()) live->backcameratobehigh();
            });
    }

    InGamemanager& screens = remoteSettings(scene).GameUimanager;
    screens.selectcharacters = popupRef;
    screens.cost = shop.cost;
    screens.imgshowads = shop.imgshowads;
}

} // namespace content
