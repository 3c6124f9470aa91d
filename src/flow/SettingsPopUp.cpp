/*
 * Fits the popup base to a settings screen whose animations depend on the time scale. Each enable
 * looks up the sound widgets again, fills them from the saved switch and only then shows the
 * window; hideUi makes the same pace check on the way out. Sound changes go through Soundmanager,
 * and showSound mirrors the result.
 */
#include "flow/SettingsPopUp.hpp"

#include "core/platform/Platform.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/SceneObject.hpp"
#include "core/services/SavedStore.hpp"
#include "core/ui/UiRefs.hpp"
#include "core/ui/Widget.hpp"
#include "flow/Soundmanager.hpp"
#include "game/SavedKeys.hpp"
#include "game/Vocabulary.hpp"

void SettingsPopUp::OnEnable() {
    bgsound = object().child(names::WindowSoundBg);
    textsound = object().child(names::WindowSoundText);
    // The privacy policy is offered only once the player has answered the consent question.
    const core::SavedStore* store = core::SavedStore::instance();
    uiref::show(object().child(names::WindowPrivacyPolicy), store && store->has(savedkey::firstStartgdbr));
    // A stored value that is neither on nor off leaves the picture and text as they were.
    if (const std::optional<bool> on = Soundmanager::soundSwitch()) showSound(*on);
    if (atFullPace())
        playShow();
    else if (core::SceneObject* w = window())
        w->setActive(true);
}

void SettingsPopUp::hideUi() {
    if (atFullPace())
        startRoutine(HidePopup());
    else
        object().setActive(false);
}

bool SettingsPopUp::atFullPace() const { return scene().time().timeScale >= kFullPace; }

void SettingsPopUp::changesound() {
    // The switch is flipped before the music call, which reads it.
    if (const std::optional<bool> on = Soundmanager::toggleSwitch()) showSound(*on);
    Soundmanager::PlayBackgroudSound();
}

void SettingsPopUp::exitgame() { core::Platform::instance().requestQuit(); }

void SettingsPopUp::showSound(bool on) {
    if (core::SceneObject* o = bgsound.get())
        if (auto* image = o->get<core::Image>()) image->picture = on ? BgSoundOn : BgSoundOff;
    uiref::setText(textsound, on ? "Sound ON" : "Sound OFF");
}
