#pragma once
// The reward calendar's popup: one button per day showing its reward and whether it is claimed,
// ready or still to come, the notice that tells what a claim gave, and the close animation. It
// holds the calendar (days, amounts, pictures, the waiting time and the saved progress); the
// menu's daily-reward button (mDailyRewards) reads it and turns claims into items.

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/routine/Routine.hpp"
#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"
#include "core/services/RewardCalendar.hpp"

class DailyRewardsPopup : public core::Behaviour {
public:
    // The "Close" animation: the window shrinks away; the popup goes 0.1 s after it has ended.
    static constexpr float kCloseSeconds = 0.25f;
    static constexpr float kRemoveAfterClose = 0.1f;

    // The wall clock the calendar reads (seconds since the epoch); tests move it.
    static core::RewardCalendar::WallClock wallClock;

    // The calendar's days and waiting time, set in the scene before the popup wakes.
    core::RewardCalendarSetup setup;
    core::ObjectRef Information;        // the notice's text
    core::ObjectRef NotiInfo;           // the notice
    core::ObjectRef window;             // what the close animation shrinks
    std::vector<core::ObjectRef> days;  // one button per day, in order; its children show the state
    std::vector<core::ObjectRef> marks; // per day: the look of a claimed day
    std::vector<core::ObjectRef> ready; // per day: the glow of the day that can be claimed now

    // While the popup is open, a day whose wait ends becomes ready to claim.
    void Update() override;

    // Made on first use from the setup (the popup may never have been shown yet).
    core::RewardCalendar& calendar() const;

    // Shows the popup with every day's state.
    void show();
    // A day's button: claims it when it is the day that can be claimed now.
    void pressDay(int day);
    // Sets the notice's text and shows it.
    void showNotice(std::string_view text);
    // Plays the close animation, then removes the popup.
    void close();
    // Brings every day's button up to date.
    void refreshDays();

private:
    core::Routine removeAfterClose(float seconds);

    mutable std::optional<core::RewardCalendar> calendar_;
    bool shownReady_ = false; // whether the days were last drawn with one ready to claim
};
