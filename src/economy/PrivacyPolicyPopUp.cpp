/*
 * Carries the consent step between the settings, the saved store and the start of the ads.
 * Accepting saves the consent first and then calls Initializead, which also closes the privacy
 * popup, while hideUi only closes and saves nothing.
 */
#include "economy/PrivacyPolicyPopUp.hpp"

#include "core/platform/Platform.hpp"
#include "core/scene/SceneObject.hpp"
#include "core/services/SavedStore.hpp"
#include "core/ui/UiRefs.hpp"
#include "economy/MyNewJson.hpp"
#include "game/SavedKeys.hpp"

namespace {
constexpr int kConsentGiven = 1;
} // namespace

void PrivacyPolicyPopUp::OnEnable() {
    if (const MyNewJson* json = MyNewJson::instance())
        uiref::setText(object().child(kMessage), json->gamesttings_data.app_privacy_policy);
    PopupUI::OnEnable();
}

void PrivacyPolicyPopUp::Gdpraccept() {
    // The start-up checks only that this key exists, so saving it keeps the question from being
    // asked again.
    if (core::SavedStore* store = core::SavedStore::instance())
        (void)store->setInt(savedkey::firstStartgdbr, kConsentGiven); // a store that cannot write has said why
    if (MyNewJson* json = MyNewJson::instance()) json->Initializead();
}

void PrivacyPolicyPopUp::privacypolicylink() {
    if (const MyNewJson* json = MyNewJson::instance())
        (void)core::Platform::instance().openUrl(json->gamesttings_data.privacy_policy_link);
}

void PrivacyPolicyPopUp::hideUi() { close(object().ref()); }
