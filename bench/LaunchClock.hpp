#pragma once
// Start-up from the process start: the render benchmark reads the system-wide monotonic clock just
// before it starts a program and hands the reading over in the program's environment; the program
// reads the same clock when its first frame is shown. So the figure holds everything a player
// waits for (loading the program and its libraries, their initialisers, main) and nothing of the
// benchmark's own. Header-only, so the floor program links nothing but SDL.

#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace bench {

// The variable holding the launch time, in nanoseconds of CLOCK_MONOTONIC.
inline constexpr const char* kLaunchedVariable = "RAILYARD_BENCH_LAUNCHED_NS";

inline std::int64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Milliseconds since the benchmark launched this process, or a negative figure when it was not
// launched by the benchmark (the variable is missing or malformed).
inline double millisecondsSinceLaunch() {
    const char* text = std::getenv(kLaunchedVariable);
    if (!text || !*text) return -1.0;
    char* end = nullptr;
    const long long launched = std::strtoll(text, &end, 10);
    if (*end != '\0' || launched <= 0) return -1.0;
    return static_cast<double>(monotonicNanoseconds() - launched) / 1e6;
}

} // namespace bench
