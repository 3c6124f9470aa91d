#pragma once
// The daily-reward calendar: a row of days, each with a reward amount and picture, claimed one
// after the other with a waiting time between claims. After the last day it starts again at the
// first. Progress (the next day and the time of the last claim) lives in the SavedStore under the
// calendar's own keys, so it survives a restart; wall-clock time is injected so tests can move it.
//
// The popup is a model here (one button per day with its state); the game's popup draws it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/media/Picture.hpp"

namespace core {

class SavedStore;

struct RewardDay {
    int amount = 0;
    PicturePtr picture;
};

struct RewardCalendarSetup {
    static constexpr std::int64_t kDay = 24 * 60 * 60;

    std::vector<RewardDay> days;
    std::int64_t waitSeconds = kDay; // between two claims
    std::string keyPrefix = "RewardCalendar.";
};

class RewardCalendar {
public:
    using WallClock = std::function<std::int64_t()>; // seconds since the epoch
    using ClaimListener = std::function<void(int day, int amount, const PicturePtr& picture)>;

    enum class DayState { Claimed, Ready, Waiting, Locked };
    struct DayButton {
        int day = 0; // from 1
        int amount = 0;
        PicturePtr picture;
        DayState state = DayState::Locked;
    };

    static std::int64_t systemClock();

    RewardCalendar(SavedStore& store, RewardCalendarSetup setup, WallClock clock = systemClock);

    void setClaimListener(ClaimListener listener) { listener_ = std::move(listener); }

    // The day (from 1) the next claim gives.
    int currentDay() const;
    bool canClaim() const { return !setup_.days.empty() && remainingSeconds() == 0; }
    // Seconds until the next claim; never more than the waiting time, even when the clock has
    // been set back since the last claim.
    std::int64_t remainingSeconds() const;
    // "HH:MM:SS": two-digit whole hours, minutes and seconds of the remaining time.
    std::string remainingTimeText() const;

    // Claims the current day when the waiting time is over: the calendar moves to the next day
    // and saves that, then tells the listener (day, amount, picture). False when not yet, and
    // when the progress could not be saved (nothing changes then and the listener is not told).
    [[nodiscard]] bool claim();

    // The popup.
    void showPopup() { popupOpen_ = true; }
    void closePopup() { popupOpen_ = false; }
    bool popupOpen() const { return popupOpen_; }
    std::vector<DayButton> buttons() const;
    // A press on a day's button: only the current day's, once it is ready, claims.
    [[nodiscard]] bool pressDay(int day);

    std::string dayKey() const { return setup_.keyPrefix + "day"; }
    std::string lastClaimKey() const { return setup_.keyPrefix + "lastClaim"; }

private:
    // Seconds since the epoch of the last claim, or nothing before the first.
    bool lastClaim(std::int64_t& at) const;

    SavedStore& store_;
    RewardCalendarSetup setup_;
    WallClock clock_;
    ClaimListener listener_;
    bool popupOpen_ = false;
};

} // namespace core
