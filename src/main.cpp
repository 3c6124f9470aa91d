#include <cstdio>
#include <optional>

#include "app/HeadlessGame.hpp"
#include "app/Options.hpp"
#include "bot/Autopilot.hpp"
#include "bot/InputRecorder.hpp"
#include "bot/RunTally.hpp"
#include "core/base/Log.hpp"

namespace {

// The autopilot (--bot) and the input recorder (--record) playing along with the headless loop.
// Run summaries go to stdout, or to stderr when the state dump is written there.
int runHeadlessWithPlayers(const app::Options& options) {
    std::optional<bot::Autopilot> pilot;
    std::optional<bot::InputRecorder> recorder;
    FILE* summaries = options.dumpState == "-" ? stderr : stdout;
    if (options.bot) pilot.emplace();
    if (!options.record.empty()) {
        recorder.emplace();
        const bot::InputRecorder::Setup setup{options.seed, options.fps};
        if (!recorder->open(options.record, setup)) {
            std::fprintf(stderr, "railyard: %s\n", recorder->error().c_str());
            return 2;
        }
    }

    app::HeadlessHooks hooks;
    hooks.beforeFrame = [&](core::Scene& scene) {
        if (pilot) pilot->beforeFrame(scene);
        if (recorder) recorder->beforeFrame(scene);
    };
    hooks.afterFrame = [&](core::Scene& scene) {
        if (recorder) recorder->afterFrame(scene);
        if (!pilot) return;
        while (const bot::RunSummary* run = pilot->tally().nextFinished())
            std::fprintf(summaries, "%s\n", bot::summaryLine(*run).c_str());
    };
    hooks.scriptLineDone = [&](const core::Scene& scene, const std::string& line) {
        if (recorder) recorder->scriptLine(scene, line);
    };
    hooks.finish = [&](core::Scene& scene) {
        int status = 0;
        if (pilot) {
            pilot->tally().endSession(scene);
            while (const bot::RunSummary* run = pilot->tally().nextFinished())
                std::fprintf(summaries, "%s\n", bot::summaryLine(*run).c_str());
            std::fprintf(summaries, "%s\n", bot::finalLine(pilot->tally()).c_str());
        }
        if (recorder && !recorder->finish(scene)) {
            std::fprintf(stderr, "railyard: %s\n", recorder->error().c_str());
            status = 2;
        }
        if (recorder && recorder->inexactFrames() > 0)
            std::fprintf(stderr,
                         "railyard: %lld frames had two input events at once; the recording keeps one of each\n",
                         static_cast<long long>(recorder->inexactFrames()));
        return status;
    };
    return app::runHeadless(options, hooks);
}

} // namespace

int main(int argc, char** argv) {
    const app::ParsedOptions parsed = app::parseOptions(argc, argv);
    if (!parsed.options) return parsed.exitStatus;
    const app::Options& options = *parsed.options;

    core::LogLevel level = core::LogLevel::Info;
    core::Log::parseLevel(options.logLevel, level);
    core::Log::setLevel(level);

    if (!options.headless) core::Log::info("the desktop window is not part of this build yet; playing headless");
    return runHeadlessWithPlayers(options);
}
