#include "core/services/RewardCalendar.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>

#include "core/services/SavedStore.hpp"

namespace core {
namespace {
constexpr std::int64_t kSecondsPerHour = 3600;
constexpr std::int64_t kSecondsPerMinute = 60;
} // namespace

std::int64_t RewardCalendar::systemClock() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

RewardCalendar::RewardCalendar(SavedStore& store, RewardCalendarSetup setup, WallClock clock)
    : store_(store), dayKey_(setup.keyPrefix + "day"), lastClaimKey_(setup.keyPrefix + "lastClaim"),
      highKey_(setup.keyPrefix + "high"), nextForwardKey_(setup.keyPrefix + "nextForward"), setup_(std::move(setup)),
      clock_(std::move(clock)) {}

int RewardCalendar::currentDay() const {
    const int count = static_cast<int>(setup_.days.size());
    if (count == 0) return 0;
    // A stored day outside the calendar (an older, longer calendar) wraps into it.
    const int stored = store_.getInt(dayKey(), 0);
    return ((stored % count) + count) % count + 1;
}

bool RewardCalendar::readTime(const std::string& key, std::int64_t& at) const {
    // A string: epoch seconds outgrow the store's integers in 2038.
    const std::string text = store_.getString(key);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), at);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool RewardCalendar::times(std::int64_t now, ClaimTimes& at) const {
    if (!readTime(lastClaimKey(), at.last)) return false;
    // Progress saved before the clock's high mark was kept: the last claim is both.
    if (!readTime(highKey(), at.high) || !readTime(nextForwardKey(), at.nextForward)) {
        at.high = at.last;
        at.nextForward = at.last + setup_.waitSeconds;
    }
    if (now < at.last) {
        // The clock was set back past the last claim: the claim counts as made now, so the player
        // waits one period from here, not until the clock has caught up again.
        if (store_.setString(lastClaimKey(), std::to_string(now))) at.last = now;
    }
    return true;
}

std::int64_t RewardCalendar::remainingSeconds() const {
    const std::int64_t now = clock_();
    ClaimTimes at;
    if (!times(now, at)) return 0;
    std::int64_t left = at.last + setup_.waitSeconds - now;
    // Back at or past where the clock stood before it was set back, the claims made meanwhile
    // still count: setting the clock back and forward again gives nothing.
    if (now >= at.high) left = std::max(left, at.nextForward - now);
    return std::clamp<std::int64_t>(left, 0, setup_.waitSeconds);
}

std::string RewardCalendar::remainingTimeText() const {
    const std::int64_t left = remainingSeconds();
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(left / kSecondsPerHour),
                  static_cast<long long>(left % kSecondsPerHour / kSecondsPerMinute),
                  static_cast<long long>(left % kSecondsPerMinute));
    return text;
}

bool RewardCalendar::claim() {
    if (!canClaim()) return false;
    const int day = currentDay();
    const RewardDay& reward = setup_.days[static_cast<std::size_t>(day - 1)];
    const int next = day % static_cast<int>(setup_.days.size()); // after the last day, the first again
    // All or nothing: a reward handed out without its day saved could be claimed again, a day
    // saved without its reward would be lost, and a claim time saved without the day would make
    // the player wait for nothing.
    const std::int64_t now = clock_();
    ClaimTimes at{now, now, now};
    if (times(now, at) && now < at.high) {
        // A claim while the clock stands behind an earlier one: the time waited for it is owed
        // again once the clock is forward, so the claim after it there waits as long.
        at.nextForward += now - at.last;
    } else {
        at.high = now;
        at.nextForward = now + setup_.waitSeconds;
    }
    return store_.writeTogether([&] {
        if (!store_.setString(lastClaimKey(), std::to_string(now)) ||
            !store_.setString(highKey(), std::to_string(at.high)) ||
            !store_.setString(nextForwardKey(), std::to_string(at.nextForward)) || !store_.setInt(dayKey(), next))
            return false;
        if (listener_) listener_(day, reward.amount, reward.picture);
        return true;
    });
}

std::vector<RewardCalendar::DayButton> RewardCalendar::buttons() const {
    std::vector<DayButton> out;
    const int current = currentDay();
    const bool ready = canClaim();
    for (std::size_t i = 0; i < setup_.days.size(); ++i) {
        const int day = static_cast<int>(i) + 1;
        DayState state = DayState::Locked;
        if (day < current) state = DayState::Claimed;
        if (day == current) state = ready ? DayState::Ready : DayState::Waiting;
        out.push_back({day, setup_.days[i].amount, setup_.days[i].picture, state});
    }
    return out;
}

bool RewardCalendar::pressDay(int day) { return day == currentDay() && claim(); }

} // namespace core
