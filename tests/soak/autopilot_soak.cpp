// The soak: the autopilot plays the whole game for an hour of game time (or the seconds given on
// the command line), run after run, continuing for keys and playing again from the results (the
// soak lets go of the controls now and then, so the runner crashes). Once a minute of game time
// (sixty times in a shorter soak) it notes the process's resident memory and the scene's object
// count. It passes when nothing logged an error, runs were restarted and revived, the object count
// stayed within what the first half reached and did not creep up, and the memory after the
// warm-up stayed flat. Built for the sanitizer build too, where any memory fault aborts it.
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
#include "game/Vocabulary.hpp"
#include "soak/SoakPlayer.hpp"
#include "soak/SoakVerdict.hpp"
#include "support/HeadlessScene.hpp"

namespace {

constexpr double kDefaultGameSeconds = 3600.0;
constexpr std::uint64_t kDefaultSeed = 7;
// The runner is going nowhere when it has not got a unit further for this much game time (the
// revive offer, the results and the menu between runs take far less).
constexpr double kLongestStill = 60.0;
constexpr float kFurther = 1.0f;
// Placed this far behind its furthest point, it is at the start of a new run.
constexpr float kNewRunBehind = 50.0f;

struct Sample {
    double gameSeconds;
    long residentKb;
    std::size_t objects;
    std::size_t runs;
};

} // namespace

int main(int argc, char** argv) {
    const double gameSeconds = argc > 1 ? std::atof(argv[1]) : kDefaultGameSeconds;
    core::LogCapture log;                       // keeps the lines, and stderr quiet
    core::Log::setLevel(core::LogLevel::Error); // ...the errors' lines only
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : kDefaultSeed;
    testsupport::HeadlessScene game(seed);
    soak::SoakPlayer player(gameSeconds);
    bot::Autopilot& pilot = player.pilot();

    std::vector<Sample> samples;
    const double every = soak::sampleEvery(gameSeconds);
    double nextSample = every;
    float furthest = 0.0f;
    double furthestAt = 0.0, longestStill = 0.0, stillFrom = 0.0;
    while (game.scene().time().time < gameSeconds) {
        player.beforeFrame(game.scene());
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
            nextSample += every;
            samples.push_back({game.scene().time().time, bot::residentKilobytes(), game.scene().objectCount(),
                               pilot.tally().finished().size()});
        }
    }
    pilot.tally().endSession(game.scene());

    std::printf("sample  game s  resident kB  objects  runs\n");
    for (std::size_t i = 0; i < samples.size(); ++i)
        std::printf("%6zu  %6.0f  %11ld  %7zu  %4zu\n", i + 1, samples[i].gameSeconds, samples[i].residentKb,
                    samples[i].objects, samples[i].runs);
    const soak::Played played = soak::playedIn(pilot.tally());
    std::printf("%s\n", bot::finalLine(pilot.tally()).c_str());

    std::vector<soak::Sample> judged;
    for (const Sample& s : samples)
        judged.push_back({s.gameSeconds, s.residentKb, s.objects});
    const soak::Verdict verdict = soak::judge(judged, gameSeconds);
    const std::vector<std::string> errors = log.lines();
    for (std::size_t i = 0; i < errors.size() && i < 10; ++i)
        std::printf("error: %s\n", errors[i].c_str());

    std::printf("soak checks:\n");
    bool ok = true;
    ok &= soak::check(errors.empty(), "no line logged as an error");
    ok &= soak::check(pilot.tally().finished().size() >= 2, "runs were played again from the results");
    ok &= soak::check(played.revives >= 1, "crashes were continued for keys");
    ok &= soak::check(verdict.objectsBounded(), "objects in the second half stay within the first half's peak");
    ok &= soak::check(verdict.objectsNotCreeping(), "the second half's usual object count within the first half's");
    ok &= soak::check(verdict.memoryFlat(), "resident memory flat after the warm-up");
    ok &= soak::check(longestStill < kLongestStill, "the runner never stood a minute without getting further");
    std::printf("runs %zu, let go %d times, crashes %d, revives %d, objects peak %zu / %zu, median %zu / %zu, memory "
                "%ld kB -> %ld kB (medians %ld / %ld kB)\n",
                pilot.tally().finished().size(), player.timesLetGo(), played.crashes, played.revives,
                verdict.firstHalfPeak, verdict.secondHalfPeak, verdict.firstHalfMedian, verdict.secondHalfMedian,
                verdict.afterWarmUpKb, verdict.lastKb, verdict.firstHalfMedianKb, verdict.secondHalfMedianKb);
    std::printf("longest without getting further: %.1f s of game time, from %.1f s\n", longestStill, stillFrom);
    return ok ? 0 : 1;
}
