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
    : store_(store), setup_(std::move(setup)), clock_(std::move(clock)) {}

int RewardCalendar::currentDay() const {
    const int count = static_cast<int>(setup_.days.size());
    if (count == 0) return 0;
    // A stored day outside the calendar (an older, longer calendar) wraps into it.
    const int stored = store_.getInt(dayKey(), 0);
    return ((stored % count) + count) % count + 1;
}

bool RewardCalendar::lastClaim(std::int64_t& at) const {
    // A string: epoch seconds outgrow the store's integers in 2038.
    const std::string text = store_.getString(lastClaimKey());
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), at);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::int64_t RewardCalendar::remainingSeconds() const {
    std::int64_t last = 0;
    if (!lastClaim(last)) return 0;
    const std::int64_t elapsed = clock_() - last;
    if (elapsed < 0) return setup_.waitSeconds; // the clock went back: wait once, not for years
    return std::clamp<std::int64_t>(setup_.waitSeconds - elapsed, 0, setup_.waitSeconds);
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
    // Both or neither: a reward handed out without its day saved could be claimed again, and a
    // claim time saved without the day would make the player wait for nothing.
    const std::string at = std::to_string(clock_());
    const bool saved =
        store_.writeTogether([&] { return store_.setString(lastClaimKey(), at) && store_.setInt(dayKey(), next); });
    if (!saved) return false;
    if (listener_) listener_(day, reward.amount, reward.picture);
    return true;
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
