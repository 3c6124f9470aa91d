// The window's soak: the desktop front end (on SDL's offscreen driver, as scripts/soak runs it)
// with the autopilot playing, run after run, for an hour of real time (or the seconds given),
// continuing for keys and playing again from the results (the soak lets go of the controls now
// and then, so the runner crashes). Once a minute (sixty times in a shorter soak) it notes the
// process's resident memory, split into what the address sanitizer holds for itself (its shadow
// memory, and what its allocator holds beyond the live blocks: the quarantine of freed blocks,
// free chunks) and the game's own share, and the scene's object count; at the end, the frames
// played. It passes when nothing logged an error, the sanitizer reported nothing (it aborts the
// process on a report, and a leak check runs before the window closes), runs were restarted and
// revived, the object count stayed within what the first half reached and did not creep up, and
// the game's memory after the warm-up stayed flat.
//
//   soak_window [REAL_SECONDS [SEED]]

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bot/Autopilot.hpp"
#include "bot/RunTally.hpp"
#include "core/base/Log.hpp"
#include "core/platform/PosixPlatform.hpp"
#include "core/scene/Scene.hpp"
#include "desktop/DesktopLoop.hpp"
#include "session/GameSession.hpp"
#include "session/ServiceSetup.hpp"
#include "soak/SoakPlayer.hpp"
#include "soak/SoakVerdict.hpp"

// The sanitizer's own figures and its leak check, where the sanitizer is linked.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));
extern "C" std::size_t __sanitizer_get_heap_size() __attribute__((weak));
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kDefaultSeconds = 3600.0;
constexpr std::uint64_t kDefaultSeed = 7;
// The window: a phone's screen at half size, as the game opens it.
constexpr int kWidth = 540;
constexpr int kHeight = 960;
// On x86-64 the sanitizer's shadow of the application's memory lies in this range of addresses,
// and its allocator's blocks of up to 128 KiB in the second; a larger block is mapped by itself
// wherever the system puts it.
constexpr std::uint64_t kShadowFrom = 0x00007fff8000ull, kShadowTo = 0x10007fff8000ull;
constexpr std::uint64_t kAllocatorFrom = 0x600000000000ull, kAllocatorTo = 0x640000000000ull;

struct Memory {
    long residentKb = 0;
    long shadowKb = 0;    // the sanitizer's shadow memory, resident
    long allocatorKb = 0; // the sanitizer allocator's range, resident (live, quarantined, free)
    long largeKb = 0;     // the large blocks mapped by themselves, as mapped
    long liveKb = 0;      // the live blocks the game holds, small and large
    // The game's own: its live blocks, and what is resident apart from the sanitizer's shadow and
    // allocator (whose live blocks are counted already).
    long gameKb() const { return residentKb - shadowKb - allocatorKb - largeKb + liveKb; }
};

// The resident memory of the process's mappings, by where they lie (/proc/self/smaps), and the
// sanitizer's own count of what its allocator has mapped and what is live.
Memory memoryNow() {
    Memory m;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    std::uint64_t from = 0;
    long allocatorMapped = 0; // kB of the allocator's range mapped for use, not only reserved
    while (std::getline(smaps, line)) {
        unsigned long long begin = 0, end = 0;
        char perms[5] = {};
        if (std::sscanf(line.c_str(), "%llx-%llx %4s", &begin, &end, perms) == 3) {
            from = begin;
            const bool usable = perms[0] == 'r' && perms[1] == 'w';
            if (usable && from >= kAllocatorFrom && from < kAllocatorTo)
                allocatorMapped += static_cast<long>((end - begin) / 1024);
        } else if (line.rfind("Rss:", 0) == 0) {
            const long kb = std::strtol(line.c_str() + 4, nullptr, 10);
            m.residentKb += kb;
            if (from >= kShadowFrom && from < kShadowTo) m.shadowKb += kb;
            if (from >= kAllocatorFrom && from < kAllocatorTo) m.allocatorKb += kb;
        }
    }
    if (__sanitizer_get_current_allocated_bytes && __sanitizer_get_heap_size) {
        m.liveKb = static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
        m.largeKb = std::max(0L, static_cast<long>(__sanitizer_get_heap_size() / 1024) - allocatorMapped);
    }
    return m;
}

struct Sample {
    double seconds;
    Memory memory;
    std::size_t objects;
    std::size_t runs;
};

// A fresh folder of the soak's own, removed at the end.
struct Folder {
    std::filesystem::path path;
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "railyard-soak-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

bool runSoak(double seconds, std::uint64_t seed) {
    core::LogCapture log;                       // keeps the lines, and stderr quiet
    core::Log::setLevel(core::LogLevel::Error); // ...the errors' lines only
    const Folder data, cache;

    session::Options options;
    options.bot = true;
    options.offline = true;
    options.seed = seed;
    options.dataDir = data.path.string();
    desktop::LoopSettings settings;
    settings.frontend.window.width = kWidth;
    settings.frontend.window.height = kHeight;
    settings.frontend.cacheFolder = cache.path;

    soak::SoakPlayer player(seconds);
    bot::Autopilot& pilot = player.pilot();
    session::SessionHooks hooks;
    hooks.beforeFrame = [&player](core::Scene& scene) { player.beforeFrame(scene); };
    std::vector<Sample> samples;
    const Clock::time_point start = Clock::now();
    const double every = soak::sampleEvery(seconds);
    double nextSample = every;
    std::optional<session::GameSession> game;
    std::uint64_t frames = 0;
    hooks.afterFrame = [&](core::Scene& scene) {
        ++frames;
        const double now = std::chrono::duration<double>(Clock::now() - start).count();
        if (now < nextSample) return;
        nextSample += every;
        samples.push_back({now, memoryNow(), scene.objectCount(), pilot.tally().finished().size()});
    };
    const auto build = [&]() -> core::Scene* {
        game.emplace(options, kWidth, kHeight,
                     std::make_unique<core::PosixPlatform>(session::desktopPlatformSettings(options, false)), hooks);
        return game->started() ? &game->scene() : nullptr;
    };
    // The soak ends itself when its time is up, with a leak check while the window and its driver
    // are still up: every block the game holds is reachable then, and the driver's own blocks go
    // unreachable as it unloads.
    int leaks = 0;
    const auto beforeFrame = [&] {
        if (std::chrono::duration<double>(Clock::now() - start).count() < seconds) return game->beforeFrame();
        pilot.tally().endSession(game->scene());
        if (__lsan_do_recoverable_leak_check) leaks = __lsan_do_recoverable_leak_check();
        return false;
    };
    const int status = desktop::runDesktop(build, settings, {beforeFrame, [&game] { game->afterFrame(); }, {}});

    std::printf("sample  real s  resident kB  shadow kB  allocator kB  large kB  live kB  game kB  objects  runs\n");
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        std::printf("%6zu  %6.0f  %11ld  %9ld  %12ld  %8ld  %7ld  %7ld  %7zu  %4zu\n", i + 1, s.seconds,
                    s.memory.residentKb, s.memory.shadowKb, s.memory.allocatorKb, s.memory.largeKb, s.memory.liveKb,
                    s.memory.gameKb(), s.objects, s.runs);
    }
    const soak::Played played = soak::playedIn(pilot.tally());
    std::printf("%s\n", bot::finalLine(pilot.tally()).c_str());
    std::printf("frames %llu, %.1f a second\n", static_cast<unsigned long long>(frames),
                static_cast<double>(frames) / std::max(seconds, 1.0));
    std::vector<soak::Sample> judged;
    for (const Sample& s : samples)
        judged.push_back({s.seconds, s.memory.gameKb(), s.objects});
    const soak::Verdict verdict = soak::judge(judged, seconds);
    const std::vector<std::string> errors = log.lines();
    for (std::size_t i = 0; i < errors.size() && i < 10; ++i)
        std::printf("error: %s\n", errors[i].c_str());

    std::printf("soak checks:\n");
    bool ok = true;
    ok &= soak::check(status == 0 && game && game->started(), "the window opened and ran its time");
    ok &= soak::check(errors.empty(), "no line logged as an error");
    ok &= soak::check(leaks == 0, "no block unreachable before the window closes");
    ok &= soak::check(pilot.tally().finished().size() >= 2, "runs were played again from the results");
    ok &= soak::check(played.revives >= 1, "crashes were continued for keys");
    ok &= soak::check(verdict.objectsBounded(), "objects in the second half stay within the first half's peak");
    ok &= soak::check(verdict.objectsNotCreeping(), "the second half's usual object count within the first half's");
    ok &= soak::check(verdict.memoryFlat(), "the game's memory flat after the warm-up");
    std::printf("runs %zu, let go %d times, crashes %d, revives %d, objects peak %zu / %zu, median %zu / %zu, game "
                "memory %ld kB -> %ld kB (medians %ld / %ld kB)\n",
                pilot.tally().finished().size(), player.timesLetGo(), played.crashes, played.revives,
                verdict.firstHalfPeak, verdict.secondHalfPeak, verdict.firstHalfMedian, verdict.secondHalfMedian,
                verdict.afterWarmUpKb, verdict.lastKb, verdict.firstHalfMedianKb, verdict.secondHalfMedianKb);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : kDefaultSeconds;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : kDefaultSeed;
    const bool ok = runSoak(seconds, seed); // the store closed cleanly and the folders removed
    std::fflush(stdout);
    // The driver's blocks would read as leaks once it has unloaded: the check was made before.
    ::_exit(ok ? 0 : 1);
}
