/*
 * Runs a notice as one routine that waits for the entrance, the stay and the exit in turn.
 */
#include "economy/UiNotificationInfo.hpp"

#include "core/scene/SceneObject.hpp"

void UiNotificationInfo::OnEnable() { startRoutine(cycle()); }

void UiNotificationInfo::show() {
    if (!object().activeInHierarchy()) {
        // Enabling leads to OnEnable, which starts the cycle; starting it here too would run two.
        object().setActive(true);
        return;
    }
    // Left running, the old cycle would hide the notice partway through its new stay.
    stopAllRoutines();
    startRoutine(cycle());
}

core::Routine UiNotificationInfo::cycle() {
    co_await core::WaitRoutine{startRoutine(ShowuiPopup())};
    co_await core::WaitSecondsOn{HideAfter, realTime};
    co_await core::WaitRoutine{startRoutine(HidePopup())};
}
