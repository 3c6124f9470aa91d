// The promotional panel, the notices and popups of the settings and the ads, and the development
// ad networks' full-screen ad and banner.

#include "content/AdsContent.hpp"

#include "content/UiLayout.hpp"
#include "content/Visuals.hpp"
#include "core/engine/DevelopmentAdScreen.hpp"
#include "core/scene/Scene.hpp"
#include "core/services/ads/AdsMediation.hpp"
#include "core/ui/RowLayout.hpp"
#include "core/ui/Widget.hpp"
#include "economy/AppOpenAdManager.hpp"
#include "economy/MyNewJson.hpp"
#include "economy/PrivacyPolicyPopUp.hpp"
#include "economy/ShowcontentPopUp.hpp"
#include "economy/UiNotificationInfo.hpp"
#include "economy/UpdategamePopUp.hpp"
#include "economy/checkinternet.hpp"
#include "flow/PopupUI.hpp"
#include "game/Vocabulary.hpp"

namespace content {
namespace {

using core::SceneObject;
using ui::Place;
namespace palette = visuals::palette;

constexpr const char* kSettingsObject = "MyNewJson";
constexpr const char* kAppOpenObject = "AppOpenAdManager";
constexpr const char* kPromotionButton = "adsbutton";

// The menu's promotional strip sits in the upper middle, clear of the play button and the boards; each promotional
// button is a square picture with its caption under it, side by side in the strip.
constexpr Place kPromotionPanel{ui::kCentre, {0.0f, 190.0f}, {1000.0f, 300.0f}};
constexpr Place kPromotionRow{ui::kCentre, {0.0f, 0.0f}, {1000.0f, 260.0f}};
// The shop's strip runs along the foot of its card, under the buy button, at a little under half
// the menu's size.
constexpr Place kShopPromotionPanel{ui::kBottom, {0.0f, 62.0f}, {1000.0f, 120.0f}};
constexpr float kShopPromotionScale = 0.42f;
constexpr float kPromotionButtonSide = 200.0f;
constexpr float kPromotionButtonGap = 20.0f;
constexpr Place kPromotionPicture{ui::kTop, {0.0f, -90.0f}, {180.0f, 180.0f}};
constexpr Place kPromotionTitle{ui::kBottom, {0.0f, 20.0f}, {200.0f, 40.0f}};
constexpr float kPromotionTitleFont = 30.0f;
// Popups: a box in the middle with its words above and its buttons under them.
constexpr Place kPopup{ui::kCentre, {0.0f, 0.0f}, {900.0f, 760.0f}};
constexpr Place kPopupText{ui::kCentre, {0.0f, 150.0f}, {800.0f, 360.0f}};
constexpr Place kPopupButton{ui::kCentre, {0.0f, -230.0f}, {380.0f, 130.0f}};
constexpr Place kPopupLeftButton{ui::kCentre, {-210.0f, -230.0f}, {380.0f, 130.0f}};
constexpr Place kPopupRightButton{ui::kCentre, {210.0f, -230.0f}, {380.0f, 130.0f}};
constexpr Place kNotice{ui::kCentre, {0.0f, 300.0f}, {800.0f, 200.0f}};
constexpr Place kNoticeText{ui::kCentre, {0.0f, 0.0f}, {760.0f, 160.0f}};
// The test ad: its name high up, what it stands for under it, the seconds left big in the middle
// and the close button in the top right corner, where a real one has it.
constexpr Place kAdTitle{ui::kTop, {0.0f, -420.0f}, {1000.0f, 160.0f}};
constexpr Place kAdAbout{ui::kTop, {0.0f, -560.0f}, {1000.0f, 80.0f}};
constexpr Place kAdCountdown{ui::kCentre, {0.0f, -40.0f}, {400.0f, 300.0f}};
constexpr Place kAdClose{ui::kTopRight, {-150.0f, -110.0f}, {240.0f, 110.0f}};
constexpr Place kBanner{ui::kTop, {0.0f, -55.0f}, {1080.0f, 110.0f}};
constexpr Place kBannerText{ui::kCentre, {0.0f, 0.0f}, {1000.0f, 80.0f}};
constexpr float kTitleFont = 120.0f;
constexpr float kCountdownFont = 240.0f;
constexpr float kFont = 48.0f;
constexpr float kSmallFont = 40.0f;

// The popups drop in as the game's popups do, in real time: they may show over a paused game.
constexpr ui::PopupMotion kDropIn{PopupUI::Animation::SLIDEDOWN, core::Ease::OutBack, core::LoopMode::None, true};

// A message popup: a window with its words (child "text") and a close button, dropping in over
// the dimmed screen.
SceneObject& messagePopup(core::Scene& scene, const char* name, const char* words) {
    SceneObject& screen = ui::backdrop(scene, name, nullptr, palette::screenDim, false).object();
    checkinternet& popup = ui::popup<checkinternet>(screen, kDropIn, &screen);
    SceneObject& window = ui::box(scene, names::Window, &screen, kPopup);
    ui::backdrop(scene, std::string(name) + "backdrop", &window, palette::panelNavy);
    ui::text(scene, "text", &window, kPopupText, kFont, words).wrap = true;
    ui::button(scene, std::string("btnclose") + name, &window, kPopupButton, "CLOSE", [&popup] { popup.hideUi(); });
    return screen;
}

// A popup whose window drops in over the dimmed screen, its words at `message` inside the window
// (a path "Window/<group>/<text>", where the popup's class looks for them).
template <class P> P& windowPopup(core::Scene& scene, const char* name, std::string_view message) {
    SceneObject& screen = ui::backdrop(scene, name, nullptr, palette::screenDim, false).object();
    P& popup = ui::popup<P>(screen, kDropIn, &screen);
    SceneObject& window = ui::box(scene, names::Window, &screen, kPopup);
    ui::backdrop(scene, std::string(name) + "window", &window, palette::panelNavy);
    const std::string_view inWindow = message.substr(message.find('/') + 1);
    const std::size_t split = inWindow.find('/');
    SceneObject& group = ui::panel(scene, inWindow.substr(0, split), &window);
    ui::text(scene, inWindow.substr(split + 1), &group, kPopupText, kFont).wrap = true;
    return popup;
}

void registerPromotionButton(core::Scene& scene) {
    scene.registerPrefab(kPromotionButton, [](SceneObject& root) {
        core::Scene& scene = root.scene();
        auto& press = root.add<core::Button>();
        press.size = {kPromotionButtonSide, kPromotionButtonSide + kPromotionTitle.size.y};
        auto& picture = scene.create("adsimage", &root).add<core::Image>();
        picture.anchorMin = picture.anchorMax = kPromotionPicture.anchor;
        picture.size = kPromotionPicture.size;
        picture.raycastTarget = false;
        auto& title = scene.create("adstitle", &root).add<core::Text>();
        title.anchorMin = title.anchorMax = kPromotionTitle.anchor;
        title.size = kPromotionTitle.size;
        title.fontSize = kPromotionTitleFont;
    });
}

// A promotional panel in `screen`, with the row the promotional buttons go into.
SceneObject& promotionPanel(core::Scene& scene, const char* name, const char* row, SceneObject* screen,
                            const Place& place, float scale, MyNewJson& json) {
    SceneObject& panel = ui::box(scene, name, screen, place, false);
    SceneObject& buttons = ui::box(scene, row, &panel, kPromotionRow);
    buttons.setLocalScale({scale, scale, 1.0f});
    buttons.add<core::RowLayout>().spacing = kPromotionButtonSide + kPromotionButtonGap;
    json.adscontent.push_back(buttons.ref());
    return panel;
}

void buildPromotions(core::Scene& scene, MyNewJson& json) {
    json.adscontent.clear();
    json.buttonTemplate = kPromotionButton;
    json.bannerpanel = &promotionPanel(scene, "bannerpanel", "adscontent", scene.findIncludingInactive("panelmain"),
                                       kPromotionPanel, 1.0f, json);
    if (SceneObject* shop = scene.findIncludingInactive("selectcharacters"))
        json.bannerpanelshop = &promotionPanel(scene, "bannerpanelshop", "adscontentshop", shop, kShopPromotionPanel,
                                               kShopPromotionScale, json);
}

void buildPopups(core::Scene& scene, MyNewJson& json) {
    InGamemanager& screens = json.GameUimanager;
    SceneObject& notice = ui::box(scene, "NotiInfo", nullptr, kNotice, false);
    ui::popup<UiNotificationInfo>(
        notice, {PopupUI::Animation::FADEIN, core::Ease::OutCubic, core::LoopMode::None, true}, nullptr);
    ui::backdrop(scene, "NotiInfobackdrop", &notice, palette::buttonGreen);
    screens.NotiInfo = &notice;
    screens.Information = &ui::text(scene, "Information", &notice, kNoticeText, kFont).object();
    screens.connecttointernet = &messagePopup(scene, "connecttointernet", "NO INTERNET CONNECTION");
    screens.AdsAvailablePopUp = &messagePopup(scene, "AdsAvailablePopUp", "NO VIDEO IS AVAILABLE\nTRY AGAIN LATER");

    auto& update = windowPopup<UpdategamePopUp>(scene, "UpdatepopUpgame", UpdategamePopUp::kMessage);
    SceneObject* updateWindow = update.object().child(names::Window);
    ui::button(scene, "btnupdate", updateWindow, kPopupLeftButton, "UPDATE", [&update] {
        update.updateGameLink();
        update.hideUi();
    });
    ui::button(scene, "btnlaterupdate", updateWindow, kPopupRightButton, "LATER", [&update] { update.hideUi(); });
    screens.UpdatepopUpgame = &update.object();

    auto& privacy = windowPopup<PrivacyPolicyPopUp>(scene, "PrivacypolicyPopup", PrivacyPolicyPopUp::kMessage);
    SceneObject* privacyWindow = privacy.object().child(names::Window);
    // The link to the policy comes with the popup, not before it.
    SceneObject& link = ui::button(
                            scene, "btnprivacypolicy", privacyWindow, kPopupLeftButton, "POLICY",
                            [&privacy] { privacy.privacypolicylink(); }, false)
                            .object();
    privacy.object().add<ShowcontentPopUp>().content = &link;
    ui::button(scene, "btnacceptprivacy", privacyWindow, kPopupRightButton, "ACCEPT",
               [&privacy] { privacy.Gdpraccept(); });
    screens.PrivacypolicyPopup = &privacy.object();
}

void buildDevelopmentAdScreen(core::Scene& scene) {
    SceneObject& holder = scene.create("developmentads");
    auto& view = holder.add<core::DevelopmentAdScreen>();
    SceneObject& screen = ui::panel(scene, "adscreen", nullptr, false);
    ui::backdrop(scene, "adscreenbackdrop", &screen, palette::screenBlack);
    ui::text(scene, "adtitle", &screen, kAdTitle, kTitleFont, "TEST AD").colour = palette::titleGold;
    view.about = &ui::text(scene, "adabout", &screen, kAdAbout, kSmallFont).object();
    view.countdown = &ui::text(scene, "adcountdown", &screen, kAdCountdown, kCountdownFont).object();
    ui::button(scene, "adclose", &screen, kAdClose, "CLOSE", [] { core::AdsMediation::instance().closeAd(); });
    view.screen = &screen;

    SceneObject& banner = ui::box(scene, "adbanner", nullptr, kBanner, false);
    ui::backdrop(scene, "adbannerbackdrop", &banner, palette::cardSky);
    view.bannerText = &ui::text(scene, "adbannertext", &banner, kBannerText, kFont).object();
    view.banner = &banner;
}

} // namespace

MyNewJson& remoteSettings(core::Scene& scene) {
    if (SceneObject* kept = scene.findIncludingInactive(kSettingsObject))
        if (MyNewJson* json = kept->get<MyNewJson>()) return *json;
    SceneObject& holder = scene.create(kSettingsObject);
    holder.surviveReload = true;
    return holder.add<MyNewJson>();
}

void buildAdsScreens(core::Scene& scene) {
    MyNewJson& json = remoteSettings(scene);
    if (!scene.findIncludingInactive(kAppOpenObject)) {
        SceneObject& manager = scene.create(kAppOpenObject);
        manager.surviveReload = true;
        manager.add<AppOpenAdManager>();
    }
    registerPromotionButton(scene);
    buildPromotions(scene, json);
    buildPopups(scene, json);
    buildDevelopmentAdScreen(scene);
    json.bindScreens();
}

} // namespace content
