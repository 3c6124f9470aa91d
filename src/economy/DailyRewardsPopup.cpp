/*
 * Carries the calendar's state onto the popup's widgets and the player's presses back to the
 * calendar. Opening, a successful claim and a change of readiness end in refreshDays, which
 * redraws all days from one snapshot. Closing tells the calendar at once, while the object stays
 * active until the shrink has played.
 */
#include "economy/DailyRewardsPopup.hpp"

#include "core/anim/TweenSystem.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/SceneObject.hpp"
#include "core/services/SavedStore.hpp"
#include "core/ui/UiRefs.hpp"
#include "core/ui/Widget.hpp"

core::RewardCalendar::WallClock DailyRewardsPopup::wallClock = core::RewardCalendar::systemClock;

core::RewardCalendar& DailyRewardsPopup::calendar() const {
    if (!calendar_) {
        core::SavedStore* store = core::SavedStore::instance();
        if (!store) store = &core::SavedStore::openInMemoryInstance();
        // The lambda reads wallClock at each call, so a clock swapped in later also reaches a
        // calendar already built.
        calendar_.emplace(*store, setup, [] { return wallClock(); });
    }
    return *calendar_;
}

void DailyRewardsPopup::show() {
    calendar().showPopup();
    object().setActive(true);
    // close() leaves the window at scale zero, so reopening has to restore it.
    if (core::SceneObject* w = window.get()) w->setLocalScale({1.0f, 1.0f, 1.0f});
    uiref::show(NotiInfo, false);
    refreshDays();
}

void DailyRewardsPopup::pressDay(int day) {
    if (calendar().pressDay(day)) refreshDays();
}

void DailyRewardsPopup::showNotice(std::string_view text) {
    uiref::setText(Information, text);
    uiref::show(NotiInfo, true);
}

void DailyRewardsPopup::close() {
    calendar().closePopup();
    if (core::SceneObject* w = window.get())
        core::TweenSystem::of(scene()).scaleTo(*w, {0.0f, 0.0f, 0.0f}, kCloseSeconds, {});
    // 0.25 + 0.1 gives 0.35 s, so the object is still active while the window shrinks.
    startRoutine(removeAfterClose(kCloseSeconds + kRemoveAfterClose));
}

core::Routine DailyRewardsPopup::removeAfterClose(float seconds) {
    co_await core::WaitSeconds{seconds};
    object().setActive(false);
}

void DailyRewardsPopup::Update() {
    // refreshDays stores the new value in shownReady_, so a change costs one redraw, not one per
    // frame.
    if (calendar().canClaim() != shownReady_) refreshDays();
}

void DailyRewardsPopup::refreshDays() {
    shownReady_ = calendar().canClaim();
    const std::vector<core::RewardCalendar::DayButton> buttons = calendar().buttons();
    for (std::size_t i = 0; i < buttons.size() && i < days.size(); ++i) {
        using State = core::RewardCalendar::DayState;
        if (auto* button = days[i].as<core::Button>()) button->interactable = buttons[i].state == State::Ready;
        if (i < marks.size()) uiref::show(marks[i], buttons[i].state == State::Claimed);
        if (i < ready.size()) uiref::show(ready[i], buttons[i].state == State::Ready);
    }
}
