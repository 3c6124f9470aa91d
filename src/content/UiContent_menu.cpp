// The loading screen, the main menu and the coin-and-key bar.

#include "content/AdsContent.hpp"
#include "content/UiContent.hpp"
#include "content/UiLayout.hpp"
#include "content/Visuals.hpp"
#include "core/anim/AnimParams.hpp"
#include "core/scene/Scene.hpp"
#include "core/ui/Widget.hpp"
#include "economy/MyNewJson.hpp"
#include "flow/NewHighscore.hpp"
#include "flow/UImanager.hpp"
#include "flow/autoscale.hpp"
#include "game/Vocabulary.hpp"

namespace content {
namespace {

using core::SceneObject;
using core::Vec2;
using ui::Place;
namespace palette = visuals::palette;

// The loading bar runs across the lowest sixth with its percentage above it, under the intro's
// lines, which rise to just under four tenths of the screen.
constexpr Place kLoadingBar{ui::kBottom, {0.0f, 260.0f}, {800.0f, 48.0f}};
constexpr Place kLoadingText{ui::kBottom, {0.0f, 350.0f}, {800.0f, 80.0f}};
// The game's name stands high on the loading screen.
constexpr Place kLoadingTitle{ui::kTop, {0.0f, -460.0f}, {900.0f, 320.0f}};
constexpr float kTitleFont = 150.0f;
// The menu: the best score across the top, the play button low in the middle with its glow behind,
// the boards owned beside it.
constexpr Place kHighScoreCaption{ui::kTop, {0.0f, -190.0f}, {500.0f, 56.0f}};
constexpr Place kHighScore{ui::kTop, {0.0f, -260.0f}, {700.0f, 100.0f}};
constexpr Place kPlayGlow{ui::kCentre, {0.0f, -520.0f}, {560.0f, 560.0f}};
constexpr Place kPlayButton{ui::kCentre, {0.0f, -520.0f}, {420.0f, 160.0f}};
constexpr Place kBoardsOwnedCaption{ui::kCentre, {330.0f, -270.0f}, {240.0f, 56.0f}};
constexpr Place kBoardsOwned{ui::kCentre, {330.0f, -330.0f}, {200.0f, 80.0f}};
constexpr Place kPopup{ui::kCentre, {0.0f, 0.0f}, {860.0f, 700.0f}};
// The way to the buy-hoverboard popup, beside the boards owned.
constexpr Place kBuyBoards{ui::kCentre, {470.0f, -330.0f}, {90.0f, 90.0f}};
constexpr Place kPopupClose{ui::kCentre, {0.0f, -220.0f}, {360.0f, 130.0f}};
// The coin-and-key bar along the top.
constexpr Place kCoins{ui::kTop, {-200.0f, -60.0f}, {300.0f, 80.0f}};
constexpr Place kKeys{ui::kTop, {200.0f, -60.0f}, {300.0f, 80.0f}};
constexpr float kBigFont = 72.0f;
constexpr float kFont = 48.0f;

void buildLoading(core::Scene& scene, UImanager& flow) {
    SceneObject& loading = ui::panel(scene, "paneloading", nullptr);
    ui::backdrop(scene, "loadingbackdrop", &loading, palette::panelNavy);
    ui::text(scene, "loadingtitle", &loading, kLoadingTitle, kTitleFont, "RAILYARD\nRUN").colour = palette::titleGold;
    flow.paneloading = &loading;
    core::FillImage& bar = ui::fillImage(scene, "mainloadingslider", &loading, kLoadingBar, palette::loadingOrange);
    bar.setFillAmount(0.0f);
    flow.mainloadingslider = &bar.object();
    flow.slideloadingtext =
        &ui::text(scene, "slideloadingtext", &loading, kLoadingText, kFont, "LOADING...0%").object();
}

void buildMainMenu(core::Scene& scene, UImanager& flow) {
    SceneObject& menu = ui::panel(scene, "panelmain", nullptr, false);
    flow.panelmain = &menu;
    flow.uianimstart = &menu.add<core::AnimParams>();
    ui::caption(scene, "highscorecaption", &menu, kHighScoreCaption, "BEST SCORE");
    flow.ShowHighscor3D = &ui::text(scene, "ShowHighscor3D", &menu, kHighScore, kBigFont).object();
    flow.rewardbg = &ui::image(scene, "rewardbg", &menu, kPlayGlow, palette::glowGold).object();
    flow.btnplay = &ui::button(scene, "btnplay", &menu, kPlayButton, "PLAY", flowui::call(&UImanager::play)).object();
    ui::caption(scene, "boardscaption", &menu, kBoardsOwnedCaption, "BOARDS");
    flow.showvan = &ui::text(scene, "showvan", &menu, kBoardsOwned, kFont).object();

    ui::button(scene, "btnbuyvan", &menu, kBuyBoards, "+", flowui::call(&UImanager::openbuyvan));

    SceneObject& ads = ui::box(scene, "appads", &menu, kPopup, false);
    flow.appads = &ads;
    ui::button(scene, "btncloseappads", &ads, kPopupClose, "CLOSE", flowui::call(&UImanager::closeappads));
}

} // namespace

UImanager& flowui::controller(core::Scene& scene) {
    return *scene.findIncludingInactive("UImanager")->get<UImanager>();
}

std::function<void()> flowui::call(void (UImanager::*operation)()) {
    return [operation] {
        if (UImanager* flow = UImanager::instance()) (flow->*operation)();
    };
}

void registerFlowStatics() {
    NewHighscore::registerStatics();
    autoscale::registerStatics();
}

void buildMenuScreens(core::Scene& scene) {
    UImanager& flow = flowui::controller(scene);
    flow.camerafolow = scene.findIncludingInactive("camerafolow");
    buildLoading(scene, flow);
    buildMainMenu(scene, flow);
}

void buildCoinKeyBar(core::Scene& scene) {
    SceneObject& bar = ui::panel(scene, "coinkeybar", nullptr, false);
    MyNewJson& json = remoteSettings(scene);
    json.GameUimanager.CoinKeyBar = &bar;
    json.GameUimanager.Coin = &ui::text(scene, "Coin", &bar, kCoins, kFont).object();
    json.GameUimanager.Key = &ui::text(scene, "Key", &bar, kKeys, kFont).object();
}

} // namespace content
