#pragma once
// The menu's settings popup: the sound switch (the same saved setting as the settings panel),
// the privacy policy once consent has been given, and quitting the game. It animates in and out
// only at the normal pace of the game or faster: opened from a slowed or paused game it is there at
// once and goes at once.

#include "core/media/Picture.hpp"
#include "core/scene/ObjectRef.hpp"
#include "flow/PopupUI.hpp"

class SettingsPopUp : public PopupUI {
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
    // The game runs at the time scale of the menu or faster.
    static constexpr float kFullPace = 1.0f;
    bool atFullPace() const;
    void showSound(bool on);
};
