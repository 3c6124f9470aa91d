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
    // Seconds until the next claim; never more than the waiting time. The player may move the
    // device's clock: set back before the last claim, the claim counts as made now (and that is
    // saved), so the wait is one period at most; set forward again to where it was, the claim made
    // there still holds, so going back and forth never gives a second claim for one period. (A
    // clock set forward alone cannot be told from time that passed while the game was closed.)
    std::int64_t remainingSeconds() const;
    // "HH:MM:SS": two-digit whole hours, minutes and seconds of the remaining time.
    std::string remainingTimeText() const;

    // Claims the current day when the waiting time is over: the calendar moves to the next day and
    // tells the listener (day, amount, picture), and the listener's own saved changes (the reward)
    // are written in one write with the calendar's progress, so a claim is saved whole or not at
    // all. False when not yet, and when the write could not be made.
    [[nodiscard]] bool claim();

    // The popup.
    void showPopup() { popupOpen_ = true; }
    void closePopup() { popupOpen_ = false; }
    bool popupOpen() const { return popupOpen_; }
    std::vector<DayButton> buttons() const;
    // A press on a day's button: only the current day's, once it is ready, claims.
    [[nodiscard]] bool pressDay(int day);

    // The calendar's keys, spelled once (a menu asks every few frames whether a claim is ready).
    const std::string& dayKey() const { return dayKey_; }
    const std::string& lastClaimKey() const { return lastClaimKey_; }
    // The furthest the clock stood at a claim, and the earliest claim once it is there again.
    const std::string& highKey() const { return highKey_; }
    const std::string& nextForwardKey() const { return nextForwardKey_; }

private:
    struct ClaimTimes {
        std::int64_t last = 0;        // the last claim (moved to now when the clock went back before it)
        std::int64_t high = 0;        // the furthest the clock stood at a claim
        std::int64_t nextForward = 0; // at or past `high`, no claim before this
    };
    // A time saved under `key`, in seconds since the epoch; false when there is none.
    bool readTime(const std::string& key, std::int64_t& at) const;
    // The saved claim times as the clock stands `now`; false before the first claim.
    bool times(std::int64_t now, ClaimTimes& at) const;

    SavedStore& store_;
    std::string dayKey_, lastClaimKey_, highKey_, nextForwardKey_;
    RewardCalendarSetup setup_;
    WallClock clock_;
    ClaimListener listener_;
    bool popupOpen_ = false;
};

} // namespace core
