// The settings panel: the saved sound switch shown as a picture and in words, and toggled.

#include "core/ui/UiRefs.hpp"
#include "flow/PopupUI.hpp"
#include "flow/Soundmanager.hpp"
#include "flow/UImanager.hpp"
#include "flow/inthepanelpause.hpp"

void UImanager::LoadDataSound() {
    const std::optional<bool> on = Soundmanager::soundSwitch();
    // With no value to read, the pictures and the words stay as they were.
    if (!on) return;
    uiref::show(notshowsound, !*on);
    uiref::show(showmysound, *on);
    uiref::setText(showsown, *on ? "Sound On" : "Sound OFF");
}

void UImanager::cliconthesetting() {
    LoadDataSound();
    uiref::show(showsetting, true);
}

void UImanager::closeonthesetting() {
    PopupUI::close(showsetting);
    // ispause is set only when the pause panel opened the settings; closemenuseting then clears
    // it, so a later close from elsewhere stops here.
    if (!inthepanelpause::ispause) return;
    if (inthepanelpause* pause = inthepanelpause::instance()) pause->closemenuseting();
}

void UImanager::changesound() {
    Soundmanager::toggleSwitch();
    // Reads the switch back after the toggle, so the panel shows the new state.
    LoadDataSound();
    Soundmanager::PlayBackgroudSound();
}
