#include "economy/btngdbrpopup.hpp"

#include "core/platform/Platform.hpp"
#include "core/scene/Scene.hpp"
#include "core/services/SavedStore.hpp"
#include "core/ui/UiRefs.hpp"
#include "game/SavedKeys.hpp"
#include "run/Playermuving.hpp"

namespace {
constexpr int kConsentGiven = 1;
} // namespace

void btngdbrpopup::buttonAccept1() {
    uiref::show(btnaccept2, true);
    uiref::show(btnok2, true);
}

// The first step's OK and the second step's accept are there to be read, not pressed.
void btngdbrpopup::buttonAccept2() {}
void btngdbrpopup::buttonOk1() {}

void btngdbrpopup::buttonOk2() {
    uiref::show(btnaccept2, false);
    uiref::show(btnok2, false);
    if (core::SavedStore* store = core::SavedStore::instance())
        (void)store->setInt(savedkey::firstStartgdbr, kConsentGiven);
    uiref::show(popupGbdrpanel, false);
    uiref::show(playputton, true);
    // The panel holds the menu still; its OK lets the menu run again. A run's pace (paused, or the
    // slower start of a run) is the run's own, and the OK never changes it.
    if (!Playermuving::isplay) scene().time().timeScale = 1.0f;
}

void btngdbrpopup::privacypolicy() {
    if (!urlRateus.empty()) (void)core::Platform::instance().openUrl(urlRateus);
}
