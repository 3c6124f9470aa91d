#pragma once
// The menu's settings popup: the sound switch (the same saved setting as the settings panel),
// the privacy policy once consent has been given, and quitting the game. It opens at once; its
// slide-in comes with the popups' show and hide animations.

#include "core/media/Picture.hpp"
#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class SettingsPopUp : public core::Behaviour {
public:
    core::PicturePtr BgSoundOn, BgSoundOff; // the sound button's picture for each state
    core::ObjectRef bgsound;                // "Window/Buttons/sound/bg"
    core::ObjectRef textsound;              // "Window/Buttons/sound/text"

    // Shows the popup with the sound as it stands.
    void OnEnable() override;
    void hideUi();
    // Switches the sound on or off (saved at once) and lets the music follow.
    void changesound();
    void exitgame();

private:
    void showSound(bool on);
};
