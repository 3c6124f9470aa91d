#pragma once
// The older two-step consent panel: the first accept shows the second step's buttons, and its
// OK gives consent ("firstStartgdbr" saved), closes the panel, shows the play button and lets the
// menu run at its normal pace again (never a run: its pace is its own). Nothing in the game opens
// the panel by itself.

#include <string>

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class btngdbrpopup : public core::Behaviour {
public:
    core::ObjectRef btnaccept1, btnaccept2, btnok1, btnok2;
    core::ObjectRef popupGbdrpanel; // the panel itself
    core::ObjectRef playputton;     // the menu's play button
    std::string urlRateus;          // the privacy policy's address

    void buttonAccept1();
    void buttonAccept2();
    void buttonOk1();
    void buttonOk2();
    void privacypolicy();
};
