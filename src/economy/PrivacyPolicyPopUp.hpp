#pragma once
// The privacy-consent popup the start-up asks before the ads start (when the settings say so): it
// shows the settings' policy text, opens the policy's address, and its accept gives consent and
// starts the ads. The settings screen opens it again to read the policy.

#include "flow/PopupUI.hpp"

class PrivacyPolicyPopUp : public PopupUI {
public:
    // Where its words go.
    static constexpr const char* kMessage = "Window/message/Text";

    // Each time it shows, its words are the settings' as they stand.
    void OnEnable() override;

    // The accept button: consent given ("firstStartgdbr" saved), then the ads start (once a run of
    // the application, however often it is pressed).
    void Gdpraccept();
    // The link button: the policy's address from the settings.
    void privacypolicylink();
    void hideUi();
};
