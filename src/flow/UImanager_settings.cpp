// The settings panel: the saved sound switch shown as a picture and in words, and toggled.

#include "economy/managerdata.hpp"
#include "flow/Soundmanager.hpp"
#include "flow/UImanager.hpp"
#include "flow/UiRefs.hpp"
#include "flow/inthepanelpause.hpp"

namespace {

// The saved switch: any other stored value is neither shown nor changed.
constexpr int kSoundOff = 0;
constexpr int kSoundOn = 1;

int soundSwitch() {
    const managerdata* data = managerdata::instance();
    return data ? data->getsetting() : -1;
}

} // namespace

void UImanager::LoadDataSound() {
    const int setting = soundSwitch();
    if (setting != kSoundOff && setting != kSoundOn) return;
    const bool on = setting == kSoundOn;
    uiref::show(notshowsound, !on);
    uiref::show(showmysound, on);
    uiref::setText(showsown, on ? "Sound On" : "Sound OFF");
}

void UImanager::cliconthesetting() {
    LoadDataSound();
    uiref::show(showsetting, true);
}

void UImanager::closeonthesetting() {
    uiref::show(showsetting, false);
    if (!inthepanelpause::ispause) return;
    if (inthepanelpause* pause = inthepanelpause::instance()) pause->closemenuseting();
}

void UImanager::changesound() {
    managerdata* data = managerdata::instance();
    const int setting = soundSwitch();
    if (data && setting == kSoundOff)
        data->savesetting(kSoundOn);
    else if (data && setting == kSoundOn)
        data->savesetting(kSoundOff);
    LoadDataSound();
    Soundmanager::PlayBackgroudSound();
}
