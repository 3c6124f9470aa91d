#pragma once
// The popup that holds the character and board shop: its two tab buttons switch the shop's tab
// (each only when the other is open), and closing it returns the menu camera to the main view,
// shows the main menu and lets the coin-and-key bar go.

#include "core/scene/ObjectRef.hpp"
#include "flow/PopupUI.hpp"

class SelectCharactersPopUp : public PopupUI {
public:
    core::ObjectRef PanelCharcters; // the characters' carousel
    core::ObjectRef PanelBoards;    // the boards' carousel
    core::ObjectRef shopcharacters; // the shop
    core::ObjectRef Showandhide;    // the menu camera's switch of views

    void showCharacteers();
    void showBoards();
    void hideUi();
};
