#include "flow/SettingsPopUp.hpp"

#include "core/platform/Platform.hpp"
#include "core/scene/SceneObject.hpp"
#include "core/services/SavedStore.hpp"
#include "core/ui/Widget.hpp"
#include "economy/managerdata.hpp"
#include "flow/Soundmanager.hpp"
#include "flow/UiRefs.hpp"
#include "game/SavedKeys.hpp"
#include "game/Vocabulary.hpp"

namespace {

// The saved switch: any other stored value is neither shown nor changed.
constexpr int kSoundOff = 0;
constexpr int kSoundOn = 1;

} // namespace

void SettingsPopUp::OnEnable() {
    bgsound = object().child(names::WindowSoundBg);
    textsound = object().child(names::WindowSoundText);
    // The privacy policy is offered only once the player has answered the consent question.
    const core::SavedStore* store = core::SavedStore::instance();
    uiref::show(object().child(names::WindowPrivacyPolicy), store && store->has(savedkey::firstStartgdbr));
    if (const managerdata* data = managerdata::instance()) {
        const int setting = data->getsetting();
        if (setting == kSoundOn || setting == kSoundOff) showSound(setting == kSoundOn);
    }
    uiref::show(object().child(names::Window), true);
}

void SettingsPopUp::hideUi() { object().setActive(false); }

void SettingsPopUp::changesound() {
    managerdata* data = managerdata::instance();
    if (!data) return;
    const int setting = data->getsetting();
    if (setting == kSoundOff || setting == kSoundOn) {
        const bool on = setting == kSoundOff;
        data->savesetting(on ? kSoundOn : kSoundOff);
        showSound(on);
    }
    Soundmanager::PlayBackgroudSound();
}

void SettingsPopUp::exitgame() { core::Platform::instance().requestQuit(); }

void SettingsPopUp::showSound(bool on) {
    if (core::SceneObject* o = bgsound.get())
        if (auto* image = o->get<core::Image>()) image->picture = on ? BgSoundOn : BgSoundOff;
    uiref::setText(textsound, on ? "Sound ON" : "Sound OFF");
}
