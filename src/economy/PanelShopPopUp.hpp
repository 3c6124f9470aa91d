#pragma once
// The item store's popup with its two pages, Upgrade and Earn. The page shown has its tab button on
// top: opening the other page swaps the two buttons' heights, each gliding to the other's place.
// Closing the store leaves the Earn page ready for next time with both tab buttons there, gives
// the menu back (unless the results are showing) with its store buttons, and lets the
// coin-and-key bar go.

#include "core/scene/ObjectRef.hpp"
#include "flow/PopupUI.hpp"

class PanelShopPopUp : public PopupUI {
public:
    core::ObjectRef PanelUpgrade, PanelEarn;
    core::ObjectRef ButtonUpgrade, ButtonEarn;
    float ButtonUpgradeYPosition = 0.0f; // the buttons' heights in the store when it starts
    float ButtonEarnYPosition = 0.0f;
    float imeSlideBtn = 1.0f; // seconds of a button's glide

    void Start() override;
    void showPanelUpgrade();
    void showPanelEarn();
    // Glides the button to height `y` in the store over imeSlideBtn seconds.
    void moveto(const core::ObjectRef& button, float y);
    void hideUi();
};
