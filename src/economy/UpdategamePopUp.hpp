#pragma once
// The popup that offers a newer version (once a run of the application, when the settings name a
// newer build): the settings' message, and the store page of the game.

#include "flow/PopupUI.hpp"

class UpdategamePopUp : public PopupUI {
public:
    static constexpr const char* kMessage = "Window/Message/text";
    static constexpr const char* kStorePage = "market://details?id=";

    // Each time it shows, its words are the settings' as they stand.
    void OnEnable() override;

    // The update button: the game's page in the store.
    void updateGameLink();
    void hideUi();
};
