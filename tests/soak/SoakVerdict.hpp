#pragma once
// What the soaks judge at their end, alike for the headless game and the window: the object count
// of the second half within the first half's peak, the memory after the warm-up flat, and one line
// per check.

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "bot/RunTally.hpp"

namespace soak {

// Memory and objects are judged after this long (game or real seconds, as the soak counts them):
// pools, the track and any caches are full by then. A shorter soak warms up for a sixth of its time.
constexpr double kWarmUp = 600.0;
constexpr double kShortWarmUpShare = 1.0 / 6.0;
// Flat: the last sample within this much of the first after the warm-up.
constexpr long kMemorySlackKb = 8 * 1024;
constexpr double kMemorySlackShare = 0.1;
// The object count of the second half may not pass the first half's peak by more than this.
constexpr double kObjectSlackShare = 0.1;

// Once a minute: when, the memory judged, the scene's objects.
struct Sample {
    double seconds;
    long memoryKb;
    std::size_t objects;
};

struct Verdict {
    std::size_t firstHalfPeak = 0, secondHalfPeak = 0;
    long afterWarmUpKb = -1, lastKb = 0;
    bool objectsBounded() const {
        return secondHalfPeak <=
               static_cast<std::size_t>(static_cast<double>(firstHalfPeak) * (1.0 + kObjectSlackShare));
    }
    bool memoryFlat() const {
        const long slack =
            std::max(kMemorySlackKb, static_cast<long>(kMemorySlackShare * static_cast<double>(afterWarmUpKb)));
        return afterWarmUpKb > 0 && lastKb - afterWarmUpKb <= slack;
    }
};

inline Verdict judge(const std::vector<Sample>& samples, double totalSeconds) {
    Verdict v;
    const double warmUp = std::min(kWarmUp, kShortWarmUpShare * totalSeconds);
    for (const Sample& s : samples) {
        std::size_t& peak = s.seconds <= totalSeconds / 2 ? v.firstHalfPeak : v.secondHalfPeak;
        peak = std::max(peak, s.objects);
        if (s.seconds >= warmUp && v.afterWarmUpKb < 0) v.afterWarmUpKb = s.memoryKb;
        v.lastKb = s.memoryKb;
    }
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
