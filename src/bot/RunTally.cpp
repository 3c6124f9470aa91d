/*
 * Splits a session into runs and reports each one. A press of play only arms a run; it opens on
 * the first later observe call that sees the runner advancing, and the next press or the end of
 * the session closes it into the finished list. observe compares each frame with the one before,
 * so it must be called every frame, in order. The text lines read only finished runs, so an open
 * run appears in them once it is closed.
 */
#include "bot/RunTally.hpp"

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unistd.h>
#include <variant>

#include "core/scene/Scene.hpp"
#include "core/scene/Statics.hpp"

namespace bot {
namespace {

// Takes a copy, so sorting leaves the caller's order alone. With an even count it returns the
// upper of the middle two: 1, 2, 3, 4 gives 3.
template <class T> T median(std::vector<T> values) {
    if (values.empty()) return T{};
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Gives 0 both when the static is not found and when it is held as something other than an int.
int counter(std::string_view cls, std::string_view member) {
    const core::Statics::Location* at = core::Statics::find(cls, member);
    int* const* value = at ? std::get_if<int*>(at) : nullptr;
    return value ? **value : 0;
}

} // namespace

RunTally::RunTally() { finished_.reserve(kRunsReserved); }

void RunTally::observe(const core::Scene& scene, float runnerZ, bool advancing, bool crashShown) {
    gameSeconds_ = scene.time().time;
    realSeconds_ = scene.time().realTime;
    if (playPending_ && advancing && !inRun_) {
        playPending_ = false;
        inRun_ = true;
        current_ = RunSummary{};
        current_.number = static_cast<int>(finished_.size()) + 1;
        startedAt_ = scene.time().realTime;
        closedDistance_ = 0.0f;
        // A stretch counts from where the runner stood before its first step.
        stretchStartZ_ = previousZ_;
        crashedSinceResume_ = false;
        wasAdvancing_ = true;
    }
    if (inRun_) {
        if (advancing && !wasAdvancing_) {
            stretchStartZ_ = previousZ_;
            // Advancing again after a mere pause starts a new stretch but is no revive; that takes
            // a crash since the last resume.
            if (crashedSinceResume_) ++current_.revives;
            crashedSinceResume_ = false;
        }
        // Distance is summed over stretches, so a shift in position while stopped is not counted:
        // 0 to 120, then 118 to 200, gives 120 + 82 = 202.
        if (!advancing && wasAdvancing_) closedDistance_ += lastZ_ - stretchStartZ_;
        // Only the change to shown counts, so a crash that stays on display for many frames is one
        // crash. Each crash overwrites the time and counters, leaving those of the last.
        if (crashShown && !crashWasShown_) {
            ++current_.crashes;
            crashedSinceResume_ = true;
            current_.seconds = scene.time().realTime - startedAt_;
            if (current_.crashes == 1) current_.firstCrashSeconds = current_.seconds;
            current_.timeScale = scene.time().timeScale;
            readCounters(current_);
        }
        if (advancing) lastZ_ = runnerZ;
    }
    wasAdvancing_ = advancing;
    crashWasShown_ = crashShown;
    previousZ_ = runnerZ;
}

void RunTally::readCounters(RunSummary& run) const {
    run.score = counter("UImanager", "coinmuving");
    run.coins = counter("UImanager", "coin");
}

void RunTally::close(const core::Scene& scene, bool over) {
    if (!inRun_) return;
    inRun_ = false;
    // A stretch that has stopped is already in closedDistance_; adding it again would count it
    // twice.
    current_.distance = closedDistance_ + (wasAdvancing_ ? lastZ_ - stretchStartZ_ : 0.0f);
    current_.over = over;
    if (!over) {
        current_.seconds = scene.time().realTime - startedAt_;
        current_.timeScale = scene.time().timeScale;
        readCounters(current_);
    }
    current_.objects = scene.objectCount();
    current_.residentKb = residentKilobytes();
    finished_.push_back(current_);
}

void RunTally::playPressed(const core::Scene& scene) {
    close(scene, true);
    playPending_ = true;
}

void RunTally::endSession(const core::Scene& scene) {
    // A run whose last crash has not been followed by a press of play again is still over.
    close(scene, current_.crashes > 0 && !wasAdvancing_);
}

const RunSummary* RunTally::nextFinished() {
    // The pointer refers into finished_, so it holds only until that vector grows past its
    // reserved room.
    return handedOut_ < finished_.size() ? &finished_[handedOut_++] : nullptr;
}

std::string summaryLine(const RunSummary& run) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "run %d: distance %.1f  score %d  coins %d  crashes %d  revives %d  time %.1f s  scale %.2f%s  "
                  "objects %zu  memory %ld kB",
                  run.number, static_cast<double>(run.distance), run.score, run.coins, run.crashes, run.revives,
                  run.seconds, static_cast<double>(run.timeScale), run.over ? "" : "  (unfinished)", run.objects,
                  run.residentKb);
    return line;
}

std::string finalLine(const RunTally& tally) {
    const std::vector<RunSummary>& runs = tally.finished();
    std::vector<float> distances;
    std::vector<double> seconds;
    int bestScore = 0, coins = 0, crashes = 0, revives = 0;
    for (const RunSummary& r : runs) {
        distances.push_back(r.distance);
        seconds.push_back(r.seconds);
        bestScore = std::max(bestScore, r.score);
        coins += r.coins;
        crashes += r.crashes;
        revives += r.revives;
    }
    char line[256];
    // The two medians are taken separately and may come from different runs; with no runs both are
    // 0.
    std::snprintf(line, sizeof line,
                  "autopilot: %zu runs in %.1f s (game time %.1f s): median distance %.1f  median time %.1f s  best "
                  "score %d  coins %d  crashes %d  revives %d",
                  runs.size(), tally.realSeconds(), tally.gameSeconds(), static_cast<double>(median(distances)),
                  median(seconds), bestScore, coins, crashes, revives);
    return line;
}

// Read into a buffer on the stack: a stream would take its buffer from the heap at every run's end.
long residentKilobytes() {
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[128];
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0) return 0;
    text[got] = '\0';
    char* end = nullptr;
    std::strtol(text, &end, 10); // the whole size; the resident pages follow
    const long resident = std::strtol(end, nullptr, 10);
    // The file counts pages: 2500 resident pages of 4096 bytes give 2500 * 4 = 10000 kB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace bot
