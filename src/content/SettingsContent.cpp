#include "content/SettingsContent.hpp"

#include "content/ScreenPictures.hpp"
#include "content/UiContent.hpp"
#include "content/UiLayout.hpp"
#include "content/Visuals.hpp"
#include "core/scene/Scene.hpp"
#include "core/ui/UiRefs.hpp"
#include "core/ui/Widget.hpp"
#include "economy/MyNewJson.hpp"
#include "flow/SettingsPopUp.hpp"
#include "flow/UImanager.hpp"
#include "flow/inthepanelpause.hpp"
#include "game/Vocabulary.hpp"

namespace content {
namespace {

using core::SceneObject;
using ui::Place;
namespace palette = visuals::palette;

// The settings panel: a window on the dimmed screen, the sound button with its state in words under
// it, and the close button at the bottom.
constexpr Place kPanelWindow{ui::kCentre, {0.0f, 0.0f}, {800.0f, 760.0f}};
constexpr Place kPanelTitle{ui::kTop, {0.0f, -110.0f}, {600.0f, 110.0f}};
constexpr Place kSoundButton{ui::kCentre, {0.0f, 70.0f}, {240.0f, 240.0f}};
constexpr Place kSoundPicture{ui::kCentre, {0.0f, 0.0f}, {200.0f, 200.0f}};
constexpr Place kSoundWords{ui::kCentre, {0.0f, -120.0f}, {600.0f, 90.0f}};
constexpr Place kPanelClose{ui::kCentre, {0.0f, -270.0f}, {360.0f, 130.0f}};
// The popup: the same sound button with its words under it, then the privacy policy, quitting and
// closing, one under the other.
constexpr Place kPopupWindow{ui::kCentre, {0.0f, 0.0f}, {820.0f, 1100.0f}};
constexpr Place kPopupTitle{ui::kTop, {0.0f, -110.0f}, {600.0f, 110.0f}};
constexpr Place kPopupSound{ui::kCentre, {0.0f, 240.0f}, {240.0f, 240.0f}};
constexpr Place kPopupSoundWords{ui::kCentre, {0.0f, -170.0f}, {600.0f, 80.0f}};
constexpr Place kPrivacyButton{ui::kCentre, {0.0f, -80.0f}, {560.0f, 130.0f}};
constexpr Place kQuitButton{ui::kCentre, {0.0f, -240.0f}, {560.0f, 130.0f}};
constexpr Place kPopupClose{ui::kCentre, {0.0f, -400.0f}, {360.0f, 130.0f}};
// The menu's entry to the popup, at the left under the best score.
constexpr Place kMenuSettings{ui::kTopLeft, {150.0f, -400.0f}, {240.0f, 100.0f}};
constexpr float kTitleFont = 80.0f;
constexpr float kFont = 48.0f;

// A window in the middle of a dimmed screen.
SceneObject& window(core::Scene& scene, SceneObject& screen, std::string_view name, const Place& at) {
    SceneObject& w = ui::box(scene, name, &screen, at);
    ui::backdrop(scene, std::string(name) + "bg", &w, palette::panelNavy);
    return w;
}

// The panel opens over the paused game as well: it rises in real time. The popup drops in with a
// little bounce.
constexpr ui::PopupMotion kPanelMotion{PopupUI::Animation::SLIDEUP, core::Ease::OutCubic, core::LoopMode::None, true};
constexpr ui::PopupMotion kPopupMotion{PopupUI::Animation::SLIDEDOWN, core::Ease::OutBack};

void buildSettingsPanel(core::Scene& scene, UImanager& flow) {
    SceneObject& panel = ui::backdrop(scene, "showsetting", nullptr, palette::screenDim, false).object();
    ui::popup(panel, kPanelMotion, &panel);
    flow.showsetting = &panel;
    SceneObject& w = window(scene, panel, names::Window, kPanelWindow);
    ui::text(scene, "settingtitle", &w, kPanelTitle, kTitleFont, "SETTINGS");
    SceneObject& sound =
        ui::button(scene, "btnsound", &w, kSoundButton, {}, flowui::call(&UImanager::changesound)).object();
    core::Image& off = ui::image(scene, "notshowsound", &sound, kSoundPicture, palette::mutedGrey);
    off.picture = pictures::soundOff();
    flow.notshowsound = &off.object();
    core::Image& on = ui::image(scene, "showmysound", &sound, kSoundPicture, palette::buttonGreen);
    on.picture = pictures::soundOn();
    flow.showmysound = &on.object();
    flow.showsown = &ui::text(scene, "showsown", &w, kSoundWords, kFont).object();
    ui::button(scene, "btnclosesetting", &w, kPanelClose, "CLOSE", flowui::call(&UImanager::closeonthesetting));
}

void buildSettingsPopup(core::Scene& scene) {
    SceneObject& popupObject = ui::backdrop(scene, "SettingsPopUp", nullptr, palette::screenDim, false).object();
    SettingsPopUp& popup = ui::popup<SettingsPopUp>(popupObject, kPopupMotion, &popupObject);
    popup.BgSoundOn = pictures::soundOn();
    popup.BgSoundOff = pictures::soundOff();
    SceneObject& w = window(scene, popupObject, names::Window, kPopupWindow);
    ui::text(scene, "settingspopuptitle", &w, kPopupTitle, kTitleFont, "SETTINGS");
    SceneObject& buttons = ui::panel(scene, "Buttons", &w);
    SceneObject& sound =
        ui::button(scene, "sound", &buttons, kPopupSound, {}, [&popup] { popup.changesound(); }).object();
    ui::image(scene, "bg", &sound, kSoundPicture, palette::white);
    ui::text(scene, "text", &sound, kPopupSoundWords, kFont);
    // The privacy popup again, to read the policy (or open its page); the button shows only once
    // consent has been given.
    ui::button(scene, "Privacy Policy", &buttons, kPrivacyButton, "PRIVACY POLICY", [] {
        if (const MyNewJson* json = MyNewJson::instance()) uiref::show(json->GameUimanager.PrivacypolicyPopup, true);
    });
    ui::button(scene, "btnexitgame", &buttons, kQuitButton, "QUIT GAME", [&popup] { popup.exitgame(); });
    ui::button(scene, "btnclosesettings", &buttons, kPopupClose, "CLOSE", [&popup] { popup.hideUi(); });

    if (SceneObject* menu = flowui::controller(scene).panelmain.get())
        ui::button(scene, "btnsetting", menu, kMenuSettings, "SETTINGS",
                   [ref = popupObject.ref()] { uiref::show(ref, true); });
}

} // namespace

void buildSettingsScreens(core::Scene& scene) {
    UImanager& flow = flowui::controller(scene);
    buildSettingsPanel(scene, flow);
    if (const SceneObject* o = scene.findIncludingInactive("inthepanelpause"))
        if (auto* pause = o->get<inthepanelpause>()) pause->panelseting = flow.showsetting;
    buildSettingsPopup(scene);
}

} // namespace content
