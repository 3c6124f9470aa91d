#pragma once
// What the soaks judge at their end, alike for the headless game and the window: the object count
// of the second half within the first half's peak and its median within the first half's, the
// memory's median likewise, and one line per check.

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <utility>
#include <vector>

#include "bot/RunTally.hpp"

namespace soak {

// Memory and objects are judged after this long (game or real seconds, as the soak counts them):
// pools, the track and any caches are full by then. A shorter soak warms up for a sixth of its time.
constexpr double kWarmUp = 600.0;
constexpr double kShortWarmUpShare = 1.0 / 6.0;
// Flat: the second half's median within this much of the first half's after the warm-up (the
// window's heap swings by 35 MB from one minute to the next as frames come and go, so a single
// minute against another would judge the swing).
constexpr long kMemorySlackKb = 8 * 1024;
constexpr double kMemorySlackShare = 0.1;
// The object count of the second half may not pass the first half's peak by more than this.
constexpr double kObjectSlackShare = 0.1;
// Nor may its usual count (the median) pass the first half's after the warm-up by more than this:
// objects left behind now and then raise it, where the peaks hide them among the track's busy
// stretches (an hour of the autopilot moves it by -0.5 % to +1.4 %).
constexpr double kObjectCreepShare = 0.03;

// The soaks note memory and objects once a minute, or sixty times in a shorter soak, so that its
// halves' medians are taken over enough samples too.
constexpr double kSampleEvery = 60.0;
constexpr double kSamples = 60.0;
inline double sampleEvery(double totalSeconds) { return std::min(kSampleEvery, totalSeconds / kSamples); }

// At each: when, the memory judged, the scene's objects.
struct Sample {
    double seconds;
    long memoryKb;
    std::size_t objects;
};

struct Verdict {
    std::size_t firstHalfPeak = 0, secondHalfPeak = 0;
    // The halves' medians; the first half's is taken after the warm-up, as is the memory's first.
    std::size_t firstHalfMedian = 0, secondHalfMedian = 0;
    long firstHalfMedianKb = 0, secondHalfMedianKb = 0;
    long afterWarmUpKb = -1, lastKb = 0;
    bool objectsBounded() const {
        return secondHalfPeak <=
               static_cast<std::size_t>(static_cast<double>(firstHalfPeak) * (1.0 + kObjectSlackShare));
    }
    bool objectsNotCreeping() const {
        return firstHalfMedian > 0 &&
               secondHalfMedian <=
                   static_cast<std::size_t>(static_cast<double>(firstHalfMedian) * (1.0 + kObjectCreepShare));
    }
    bool memoryFlat() const {
        const long slack =
            std::max(kMemorySlackKb, static_cast<long>(kMemorySlackShare * static_cast<double>(firstHalfMedianKb)));
        return firstHalfMedianKb > 0 && secondHalfMedianKb - firstHalfMedianKb <= slack;
    }
};

template <typename T> T median(std::vector<T> values) {
    if (values.empty()) return T{};
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

inline Verdict judge(const std::vector<Sample>& samples, double totalSeconds) {
    Verdict v;
    const double warmUp = std::min(kWarmUp, kShortWarmUpShare * totalSeconds);
    std::vector<std::size_t> firstHalf, secondHalf;
    std::vector<long> firstHalfKb, secondHalfKb;
    for (const Sample& s : samples) {
        const bool inFirstHalf = s.seconds <= totalSeconds / 2;
        std::size_t& peak = inFirstHalf ? v.firstHalfPeak : v.secondHalfPeak;
        peak = std::max(peak, s.objects);
        if (!inFirstHalf) {
            secondHalf.push_back(s.objects);
            secondHalfKb.push_back(s.memoryKb);
        } else if (s.seconds >= warmUp) {
            firstHalf.push_back(s.objects);
            firstHalfKb.push_back(s.memoryKb);
        }
        if (s.seconds >= warmUp && v.afterWarmUpKb < 0) v.afterWarmUpKb = s.memoryKb;
        v.lastKb = s.memoryKb;
    }
    v.firstHalfMedian = median(std::move(firstHalf));
    v.secondHalfMedian = median(std::move(secondHalf));
    v.firstHalfMedianKb = median(std::move(firstHalfKb));
    v.secondHalfMedianKb = median(std::move(secondHalfKb));
    return v;
}

inline bool check(bool ok, const char* what) {
    std::printf("  %-62s %s\n", what, ok ? "ok" : "FAILED");
    return ok;
}

// The crashes and the revives of every run played.
struct Played {
    int crashes = 0;
    int revives = 0;
};
inline Played playedIn(const bot::RunTally& tally) {
    Played p;
    for (const bot::RunSummary& r : tally.finished()) {
        p.crashes += r.crashes;
        p.revives += r.revives;
    }
    return p;
}

} // namespace soak
