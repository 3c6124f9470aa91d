#pragma once
// The simple message popups (no connection, no video to watch, the buy-hoverboard offer): closing
// one also lets the coin-and-key bar go. On the buy-hoverboard popup ("Panelbuy") the glow behind
// the board turns, once every ten seconds, for as long as it shows.

#include "core/scene/ObjectRef.hpp"
#include "flow/PopupUI.hpp"

class checkinternet : public PopupUI {
public:
    static constexpr const char* kBuyBoardPopup = "Panelbuy";
    static constexpr float kGlowTurnSeconds = 10.0f;

    core::ObjectRef boardbghover; // the glow behind the board

    void OnEnable() override;

    void hideUi();
};
