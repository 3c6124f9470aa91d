// The soak: the autopilot plays the whole game for an hour of game time (or the seconds given on
// the command line), run after run, continuing for keys (the player's wallet is kept stocked) and
// playing again from the results. Once a minute of game time it notes the process's resident
// memory and the scene's object count. It passes when nothing logged an error, runs were restarted
// and revived, the object count stayed within what the first half reached, and the memory after
// the warm-up stayed flat. Built for the sanitizer build too, where any memory fault aborts it.
//
//   soak_autopilot [GAME_SECONDS [SEED]]

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bot/Autopilot.hpp"
#include "bot/RunTally.hpp"
#include "core/base/Log.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/SceneObject.hpp"
#include "core/services/SavedStore.hpp"
#include "game/SavedKeys.hpp"
#include "game/Vocabulary.hpp"
#include "support/HeadlessScene.hpp"

namespace {

constexpr double kDefaultGameSeconds = 3600.0;
constexpr std::uint64_t kDefaultSeed = 7;
constexpr double kSampleEvery = 60.0; // game seconds
// Memory and objects are judged after this much game time: pools and the track are full by then.
constexpr double kWarmUp = 600.0;
// Flat: the last sample within this much of the first after the warm-up.
constexpr long kMemorySlackKb = 8 * 1024;
constexpr double kMemorySlackShare = 0.1;
// The object count of the second half may not pass the first half's peak by more than this.
constexpr double kObjectSlackShare = 0.1;
// The runner is going nowhere when it has not got a unit further for this much game time (the
// revive offer, the results and the menu between runs take far less).
constexpr double kLongestStill = 60.0;
constexpr float kFurther = 1.0f;
// Placed this far behind its furthest point, it is at the start of a new run.
constexpr float kNewRunBehind = 50.0f;
// Keys are topped up to this whenever they run low, so every crash can be continued.
constexpr int kKeysKept = 200;
constexpr int kKeysLow = 100;

struct Sample {
    double gameSeconds;
    long residentKb;
    std::size_t objects;
    std::size_t runs;
};

bool check(bool ok, const char* what) {
    std::printf("  %-58s %s\n", what, ok ? "ok" : "FAILED");
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    const double gameSeconds = argc > 1 ? std::atof(argv[1]) : kDefaultGameSeconds;
    core::LogCapture log;                       // keeps the lines, and stderr quiet
    core::Log::setLevel(core::LogLevel::Error); // ...the errors' lines only
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : kDefaultSeed;
    testsupport::HeadlessScene game(seed);
    bot::Autopilot pilot;
    core::SavedStore& store = *core::SavedStore::instance();

    std::vector<Sample> samples;
    double nextSample = kSampleEvery;
    float furthest = 0.0f;
    double furthestAt = 0.0, longestStill = 0.0, stillFrom = 0.0;
    while (game.scene().time().time < gameSeconds) {
        if (store.getInt(savedkey::key, 0) < kKeysLow) (void)store.setInt(savedkey::key, kKeysKept);
        pilot.beforeFrame(game.scene());
        game.tick();
        const double now = game.scene().time().time;
        if (const core::SceneObject* runner = game.scene().find(names::Player)) {
            const float z = runner->position().z;
            if (z > furthest + kFurther || z < furthest - kNewRunBehind) {
                furthest = z;
                furthestAt = now;
            }
        }
        if (now - furthestAt > longestStill) {
            longestStill = now - furthestAt;
            stillFrom = furthestAt;
        }
        if (now >= nextSample) {
            nextSample += kSampleEvery;
            samples.push_back({game.scene().time().time, bot::residentKilobytes(), game.scene().objectCount(),
                               pilot.tally().finished().size()});
        }
    }
    pilot.tally().endSession(game.scene());

    std::printf("minute  game s  resident kB  objects  runs\n");
    for (std::size_t i = 0; i < samples.size(); ++i)
        std::printf("%6zu  %6.0f  %11ld  %7zu  %4zu\n", i + 1, samples[i].gameSeconds, samples[i].residentKb,
                    samples[i].objects, samples[i].runs);
    int crashes = 0, revives = 0;
    for (const bot::RunSummary& r : pilot.tally().finished()) {
        crashes += r.crashes;
        revives += r.revives;
    }
    std::printf("%s\n", bot::finalLine(pilot.tally()).c_str());

    std::size_t firstHalfPeak = 0, secondHalfPeak = 0;
    long afterWarmUp = -1, last = 0;
    for (const Sample& s : samples) {
        std::size_t& peak = s.gameSeconds <= gameSeconds / 2 ? firstHalfPeak : secondHalfPeak;
        peak = std::max(peak, s.objects);
        if (s.gameSeconds >= kWarmUp && afterWarmUp < 0) afterWarmUp = s.residentKb;
        last = s.residentKb;
    }
    const long slack =
        std::max(kMemorySlackKb, static_cast<long>(kMemorySlackShare * static_cast<double>(afterWarmUp)));
    const std::vector<std::string> errors = log.lines();
    for (std::size_t i = 0; i < errors.size() && i < 10; ++i)
        std::printf("error: %s\n", errors[i].c_str());

    std::printf("soak checks:\n");
    bool ok = true;
    ok &= check(errors.empty(), "no line logged as an error");
    ok &= check(pilot.tally().finished().size() >= 2, "runs were played again from the results");
    ok &= check(revives >= 1, "crashes were continued for keys");
    ok &= check(secondHalfPeak <=
                    static_cast<std::size_t>(static_cast<double>(firstHalfPeak) * (1.0 + kObjectSlackShare)),
                "objects in the second half stay within the first half's peak");
    ok &= check(afterWarmUp > 0 && last - afterWarmUp <= slack, "resident memory flat after the warm-up");
    ok &= check(longestStill < kLongestStill, "the runner never stood a minute without getting further");
    std::printf("runs %zu, crashes %d, revives %d, objects peak %zu / %zu, memory %ld kB -> %ld kB\n",
                pilot.tally().finished().size(), crashes, revives, firstHalfPeak, secondHalfPeak, afterWarmUp, last);
    std::printf("longest without getting further: %.1f s of game time, from %.1f s\n", longestStill, stillFrom);
    return ok ? 0 : 1;
}
