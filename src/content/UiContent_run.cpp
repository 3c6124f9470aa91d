// The run's screens: the HUD, the item panel with the headstart button and the five timer bars,
// the pause button, and the revive offer.

#include <string_view>

#include "content/UiContent.hpp"
#include "content/UiLayout.hpp"
#include "content/Visuals.hpp"
#include "core/anim/AnimParams.hpp"
#include "core/scene/Scene.hpp"
#include "core/ui/Widget.hpp"
#include "economy/MyNewJson.hpp"
#include "flow/UImanager.hpp"
#include "flow/autoscale.hpp"
#include "flow/inthepanelpause.hpp"
#include "game/Vocabulary.hpp"
#include "run/Playermuving.hpp"

namespace content {
namespace {

using core::SceneObject;
using ui::Place;
namespace palette = visuals::palette;

// The HUD: score at the top right, the run's coins below it, the frame rate small at the top left.
constexpr Place kScore{ui::kTopRight, {-230.0f, -80.0f}, {400.0f, 90.0f}};
constexpr Place kRunCoins{ui::kTopRight, {-230.0f, -180.0f}, {400.0f, 80.0f}};
constexpr Place kFps{ui::kTopLeft, {170.0f, -40.0f}, {300.0f, 50.0f}};
constexpr Place kPauseButton{ui::kTopLeft, {90.0f, -130.0f}, {120.0f, 120.0f}};
// The headstart button low on the right with its count; the timer bars stacked at the left.
constexpr Place kHeadstart{ui::kBottom, {360.0f, 300.0f}, {220.0f, 220.0f}};
constexpr Place kHeadstartPicture{ui::kCentre, {0.0f, 0.0f}, {200.0f, 200.0f}};
constexpr Place kHeadstartCount{ui::kCentre, {0.0f, -140.0f}, {200.0f, 60.0f}};
constexpr Place kHeadstartCaption{ui::kCentre, {0.0f, 145.0f}, {300.0f, 56.0f}};
constexpr float kBarsTop = 700.0f;
constexpr float kBarGap = 110.0f;
constexpr core::Vec2 kBarPanelSize{420.0f, 90.0f};
constexpr Place kBar{ui::kCentre, {0.0f, 0.0f}, {380.0f, 40.0f}};
// The revive offer: the ring in the middle, keys owned and needed under it with their captions,
// pay and video below.
constexpr Place kRing{ui::kCentre, {0.0f, 250.0f}, {420.0f, 420.0f}};
constexpr Place kKeysOwnedCaption{ui::kCentre, {-200.0f, 0.0f}, {340.0f, 56.0f}};
constexpr Place kKeysOwned{ui::kCentre, {-200.0f, -65.0f}, {300.0f, 80.0f}};
constexpr Place kKeysNeededCaption{ui::kCentre, {200.0f, 0.0f}, {340.0f, 56.0f}};
constexpr Place kKeysNeeded{ui::kCentre, {200.0f, -65.0f}, {300.0f, 80.0f}};
constexpr float kPayY = -200.0f;
constexpr float kVideoY = -420.0f;
constexpr Place kPopup{ui::kCentre, {0.0f, 0.0f}, {860.0f, 600.0f}};
constexpr Place kPopupText{ui::kCentre, {0.0f, 120.0f}, {760.0f, 100.0f}};
constexpr Place kPopupClose{ui::kCentre, {0.0f, -180.0f}, {360.0f, 130.0f}};
constexpr float kBigFont = 64.0f;
constexpr float kFont = 44.0f;
constexpr float kSmallFont = 32.0f;

void buildHud(core::Scene& scene, UImanager& flow) {
    SceneObject& hud = ui::panel(scene, "panelcoin", nullptr, false);
    flow.panelcoin = &hud;
    flow.cointxt = &ui::text(scene, "cointxt", &hud, kScore, kBigFont, "0").object();
    flow.coinmain = &ui::text(scene, "coinmain", &hud, kRunCoins, kFont, "0").object();
    flow.SHOW = &ui::text(scene, "SHOW", &hud, kFps, kSmallFont).object();
    // After the flow controller in scene order: the zeros go in front of what it wrote this frame.
    autoscale& widths = hud.add<autoscale>();
    widths.distance = flow.cointxt;
    widths.valuecointxt = flow.coinmain;
    // Part of the HUD, so a run from the menu shows it; the end of a run hides it and play-again
    // shows it again.
    flow.BtnPause = &ui::button(scene, names::BtnPause, &hud, kPauseButton, "II", [] {
                         if (inthepanelpause* pause = inthepanelpause::instance()) pause->pause();
                     }).object();
}

struct Bar {
    std::string_view panel, bar;
    core::ObjectRef UImanager::*panelField;
    core::ObjectRef UImanager::*barField;
};
constexpr Bar kBars[] = {
    {"panelslidervan", "timeriteam", &UImanager::panelslidervan, &UImanager::timeriteam},
    {"panelsliderhut", "timeriteamhut", &UImanager::panelsliderhut, &UImanager::timeriteamhut},
    {"panelsliderx2", "timeriteamx2", &UImanager::panelsliderx2, &UImanager::timeriteamx2},
    {"panelslidergiay", "timeriteamgiay", &UImanager::panelslidergiay, &UImanager::timeriteamgiay},
    {"panelsliderbay", "timeriteambay", &UImanager::panelsliderbay, &UImanager::timeriteambay},
};

void buildItemPanel(core::Scene& scene, UImanager& flow) {
    SceneObject& items = ui::panel(scene, "panelshowitem", nullptr, false);
    items.add<core::AnimParams>(); // "clic": the headstart was used
    flow.panelshowitem = &items;

    core::Button& headstart =
        ui::button(scene, "btnitemfly", &items, kHeadstart, {}, flowui::call(&UImanager::ClicOnFly), false);
    ui::image(scene, names::img, &headstart.object(), kHeadstartPicture, palette::flameOrange);
    flow.btnitemfly = &headstart.object();
    ui::caption(scene, "headstartcaption", &headstart.object(), kHeadstartCaption, "HEADSTART");
    flow.CountItemFly = &ui::text(scene, "CountItemFly", &headstart.object(), kHeadstartCount, kFont).object();

    float y = kBarsTop;
    for (const Bar& b : kBars) {
        SceneObject& panel = ui::box(scene, b.panel, &items, Place{ui::kTopLeft, {260.0f, -y}, kBarPanelSize}, false);
        flow.*b.panelField = &panel;
        flow.*b.barField = &ui::slider(scene, b.bar, &panel, kBar).object();
        y += kBarGap;
    }
}

void buildReviveOffer(core::Scene& scene, UImanager& flow) {
    SceneObject& panel = ui::panel(scene, "panelseleckey", nullptr, false);
    SceneObject& dim = ui::backdrop(scene, "offerbackdrop", &panel, palette::screenDim).object();
    // The offer is there at once (its seconds are counted) over a dimming that fades in.
    ui::popup(panel, {PopupUI::Animation::FADEIN}, &dim);
    flow.panelseleckey = &panel;
    SceneObject& offer = ui::panel(scene, names::Window, &panel);
    core::FillImage& ring = ui::fillImage(scene, "testmslider", &offer, kRing, palette::ringCyan);
    ring.fillMethod = core::FillMethod::Radial; // the countdown ring empties clockwise
    flow.testmslider = &ring.object();
    ui::caption(scene, "yourkeycaption", &offer, kKeysOwnedCaption, "YOUR KEYS");
    flow.yourkeytxt = &ui::text(scene, "yourkeytxt", &offer, kKeysOwned, kFont).object();
    ui::caption(scene, "keyneedcaption", &offer, kKeysNeededCaption, "KEYS NEEDED");
    flow.yourkeyneed = &ui::text(scene, "yourkeyneed", &offer, kKeysNeeded, kFont).object();

    // The runner's two continue buttons (shown at a crash) sit on the offer.
    SceneObject* player = scene.findIncludingInactive(names::Player);
    Playermuving* runner = player ? player->get<Playermuving>() : nullptr;
    const std::pair<core::ObjectRef Playermuving::*, float> continues[] = {
        {&Playermuving::savemekeybtn, kPayY},
        {&Playermuving::savemevid, kVideoY},
    };
    for (const auto& [field, y] : continues) {
        SceneObject* button = runner ? (runner->*field).get() : nullptr;
        if (!button) continue;
        button->setParent(&offer, false);
        button->setLocalPosition(core::Vec3(0.0f, y, 0.0f));
    }
    if (runner && runner->savemekeybtn) {
        runner->savemekeybtn->get<core::Button>()->onClick(flowui::call(&UImanager::ontheseleckey));
        ui::text(scene, names::label, runner->savemekeybtn.get(), Place{ui::kCentre, {}, {420.0f, 160.0f}}, kFont,
                 "PAY KEYS")
            .raycastTarget = false;
    }
    if (runner && runner->savemevid) {
        runner->savemevid->get<core::Button>()->onClick([] {
            if (MyNewJson* json = MyNewJson::instance()) json->showRewardvideo(MyNewJson::kReviveVideo);
        });
        ui::text(scene, names::label, runner->savemevid.get(), Place{ui::kCentre, {}, {420.0f, 160.0f}}, kFont,
                 "WATCH VIDEO")
            .raycastTarget = false;
    }

    SceneObject& tooFew = ui::box(scene, "notinapkey", &offer, kPopup, false);
    ui::popup(tooFew, {PopupUI::Animation::SLIDEDOWN, core::Ease::OutBack}, nullptr);
    ui::backdrop(scene, "notinapkeybackdrop", &tooFew, palette::panelNavy);
    ui::text(scene, "notinapkeytext", &tooFew, kPopupText, kFont, "NOT ENOUGH KEYS");
    ui::button(scene, "btnclosenotinapkey", &tooFew, kPopupClose, "CLOSE", flowui::call(&UImanager::Hidenotinnapkey));
    flow.notinapkey = &tooFew;
}

} // namespace

void buildRunScreens(core::Scene& scene) {
    UImanager& flow = flowui::controller(scene);
    buildHud(scene, flow);
    buildItemPanel(scene, flow);
    buildReviveOffer(scene, flow);
}

} // namespace content
