#pragma once
// The short notice of a reward (or of a video that gave none): each time it is shown it comes in,
// stays `HideAfter` seconds and goes; shown again while it stands, it starts over.

#include "core/routine/Routine.hpp"
#include "flow/PopupUI.hpp"

class UiNotificationInfo : public PopupUI {
public:
    float HideAfter = 2.0f;

    void OnEnable() override;

    // Shows the notice, or starts its stay over when it is already on the screen.
    void show();

private:
    core::Routine cycle();
};
