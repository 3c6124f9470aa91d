/*
 * Builds the consent panel and one separate menu object into a scene. The panel carries a
 * btngdbrpopup component, which is handed the panel, the menu's play button, the policy's link and
 * the four step buttons, and which receives the press of every button here. This code only wires
 * the pieces together; what a press does is up to the component.
 */
#include "content/ConsentContent.hpp"

#include "content/UiLayout.hpp"
#include "content/Visuals.hpp"
#include "core/scene/Scene.hpp"
#include "core/ui/Widget.hpp"
#include "economy/MyNewJson.hpp"
#include "economy/btngdbrpopup.hpp"
#include "economy/testGPGMenu.hpp"

namespace content {
namespace {

using core::SceneObject;
using ui::Place;
namespace palette = visuals::palette;

// The two-step panel: its words at the top, the first step's two buttons side by side, the second
// step's two under them, the policy's link at the bottom.
constexpr Place kPanel{ui::kCentre, {0.0f, 0.0f}, {900.0f, 1000.0f}};
constexpr Place kWords{ui::kTop, {0.0f, -200.0f}, {800.0f, 300.0f}};
// Offsets are to a button's middle: 380 wide and 210 off centre, the pair spans -400 to -20 and 20
// to 400, flush with the 800 wide words. The second pair is 170 lower, leaving 40 between the
// rows.
constexpr Place kAccept1{ui::kCentre, {-210.0f, 20.0f}, {380.0f, 130.0f}};
constexpr Place kOk1{ui::kCentre, {210.0f, 20.0f}, {380.0f, 130.0f}};
constexpr Place kAccept2{ui::kCentre, {-210.0f, -150.0f}, {380.0f, 130.0f}};
constexpr Place kOk2{ui::kCentre, {210.0f, -150.0f}, {380.0f, 130.0f}};
constexpr Place kPolicy{ui::kBottom, {0.0f, 110.0f}, {560.0f, 120.0f}};
constexpr float kFont = 44.0f;

void buildTwoStepConsent(core::Scene& scene) {
    SceneObject& panel = ui::box(scene, "popupGbdrpanel", nullptr, kPanel, false);
    ui::backdrop(scene, "popupGbdrpanelbg", &panel, palette::panelNavy);
    auto& steps = panel.add<btngdbrpopup>();
    steps.popupGbdrpanel = &panel;
    // Looked up by name once, so the menu's button must exist by now, though it may be inactive.
    steps.playputton = scene.findIncludingInactive("btnplay");
    steps.urlRateus = MyNewJson::configured.gamesttings_data.privacy_policy_link;
    ui::text(scene, "popupGbdrtext", &panel, kWords, kFont,
             "We keep your progress on this device.\nAccept to play with ads chosen for you.");
    // The handlers refer to the component itself, not to this function's local name for it, so
    // they stay valid while the panel keeps it.
    steps.btnaccept1 =
        &ui::button(scene, "btnaccept1", &panel, kAccept1, "ACCEPT", [&steps] { steps.buttonAccept1(); }).object();
    steps.btnok1 = &ui::button(scene, "btnok1", &panel, kOk1, "OK", [&steps] { steps.buttonOk1(); }).object();
    steps.btnaccept2 = &ui::button(
                            scene, "btnaccept2", &panel, kAccept2, "ACCEPT", [&steps] { steps.buttonAccept2(); }, false)
                            .object();
    steps.btnok2 = &ui::button(
                        scene, "btnok2", &panel, kOk2, "OK", [&steps] { steps.buttonOk2(); }, false)
                        .object();
    ui::button(scene, "btngdbrpolicy", &panel, kPolicy, "PRIVACY POLICY", [&steps] { steps.privacypolicy(); });
}

} // namespace

void buildConsentScreens(core::Scene& scene) {
    buildTwoStepConsent(scene);
    // One of it lives for the whole session, whatever the reloads make.
    scene.create("GPGMenu").add<testGPGMenu>();
}

} // namespace content
