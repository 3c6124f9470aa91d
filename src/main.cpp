/*
 * Runs the game from the command line: parses the options, picks the window or the headless front
 * end, and gives either one the same set of hooks. runWithPlayers owns the autopilot and the
 * recorder and ties them to the session only through those hooks, so runWindow handles neither by
 * name. The front end's exit status travels back through runGame to main, where the whole run sits
 * inside the fatal-error reporter.
 */
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include "bot/Autopilot.hpp"
#include "bot/InputRecorder.hpp"
#include "bot/RunTally.hpp"
#include "core/base/Log.hpp"
#include "core/platform/PosixPlatform.hpp"
#include "desktop/DesktopLoop.hpp"
#include "session/DumpOutput.hpp"
#include "session/FatalErrors.hpp"
#include "session/GameSession.hpp"
#include "session/HeadlessGame.hpp"
#include "session/Options.hpp"
#include "session/ServiceSetup.hpp"
#include "session/StopSignals.hpp"

namespace {

// The window opens at half a phone's screen, portrait.
constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;

int runWindow(const session::Options& given, const session::SessionHooks& hooks) {
    // A screenshot's run lasts until the picture is taken, whether or not a script is done by then.
    session::Options options = given;
    const bool capture = !options.screenshot.empty();
    // With seconds at 5 and screenshotAt at 10 the run lasts 11; with seconds at 30 it stays 30.
    if (capture) options.seconds = std::max(options.seconds, options.screenshotAt + 1.0);
    desktop::LoopSettings settings;
    settings.frontend.window.width = options.windowWidth ? options.windowWidth : kWindowWidth;
    settings.frontend.window.height = options.windowHeight ? options.windowHeight : kWindowHeight;
    settings.frontend.window.fullscreen = options.fullscreen;
    // In the window addresses open in the player's browser or store.
    std::unique_ptr<core::Platform> platform =
        std::make_unique<core::PosixPlatform>(session::desktopPlatformSettings(options, true));
    settings.frontend.cacheFolder = platform->cacheFolder();
    settings.seconds = options.seconds;
    settings.screenshot = options.screenshot;
    settings.screenshotAt = options.screenshotAt;

    // The session is built while the window opens. The screen size is set again by the window
    // once it knows its drawable pixels.
    std::optional<session::GameSession> session;
    // Serves one call only, since it moves platform into the session. A null scene tells the loop
    // that the session did not start.
    const auto build = [&]() -> core::Scene* {
        session.emplace(options, settings.frontend.window.width, settings.frontend.window.height, std::move(platform),
                        hooks);
        return session->started() ? &session->scene() : nullptr;
    };
    // The frame callbacks dereference session without a check, so they may run only after build
    // has filled it.
    const int status = desktop::runDesktop(
        build, settings,
        {[&session] { return session->beforeFrame(); }, [&session] { session->afterFrame(); }, hooks.overlayNote});
    // Without a session the loop's status is the only one there is; a session that did not start
    // supplies its own, and finish is skipped for it.
    if (!session || !session->started()) return session ? session->exitStatus() : status;
    const int sessionStatus = session->finish(settings.seconds, capture);
    // A failure of the loop outranks the session's status, which counts only when the loop
    // returned 0.
    return status ? status : sessionStatus;
}

// The autopilot (--bot) and the input recorder (--record) playing along with either front end.
// Run summaries go to stdout, or to stderr when the state dump is written there.
int runWithPlayers(const session::Options& options,
                   const std::function<int(const session::Options&, const session::SessionHooks&)>& run) {
    std::optional<bot::Autopilot> pilot;
    std::optional<bot::InputRecorder> recorder;
    FILE* summaries = options.dumpState == "-" ? stderr : stdout;
    if (options.bot) pilot.emplace();
    if (!options.record.empty()) {
        recorder.emplace();
        const bot::InputRecorder::Setup setup{options.seed, options.fps};
        // Opened before the front end runs, so a recording that cannot be written ends the program
        // with 2 before any play.
        if (!recorder->open(options.record, setup)) {
            std::fprintf(stderr, "railyard: %s\n", recorder->error().c_str());
            return 2;
        }
    }

    // The hooks hold pilot, recorder and summaries by reference, so they must not be called once
    // this function has returned.
    session::SessionHooks hooks;
    hooks.beforeFrame = [&](core::Scene& scene) {
        // The pilot goes first, so the recorder's turn comes after whatever the pilot did to the
        // scene in this frame.
        if (pilot) pilot->beforeFrame(scene);
        if (recorder) recorder->beforeFrame(scene);
    };
    hooks.afterFrame = [&](core::Scene& scene) {
        if (recorder) recorder->afterFrame(scene);
        if (!pilot) return;
        // Drains the tally until it returns null, so several runs finished since the last frame
        // each get their line.
        while (const bot::RunSummary* run = pilot->tally().nextFinished())
            std::fprintf(summaries, "%s\n", bot::summaryLine(*run).c_str());
    };
    if (pilot) hooks.overlayNote = [&pilot] { return bot::describe(pilot->aim()); };
    hooks.scriptLineDone = [&](const core::Scene& scene, const std::string& line) {
        if (recorder) recorder->scriptLine(scene, line);
    };
    hooks.finish = [&](core::Scene& scene) {
        int status = 0;
        if (pilot) {
            // The tally is closed before the last drain, so a run that this finishes is still
            // printed, ahead of the final line.
            pilot->tally().endSession(scene);
            while (const bot::RunSummary* run = pilot->tally().nextFinished())
                std::fprintf(summaries, "%s\n", bot::summaryLine(*run).c_str());
            std::fprintf(summaries, "%s\n", bot::finalLine(pilot->tally()).c_str());
        }
        if (recorder && !recorder->finish(scene)) {
            std::fprintf(stderr, "railyard: %s\n", recorder->error().c_str());
            status = 2;
        }
        // Only a note: unlike a failed finish, it leaves the status as it is.
        if (recorder && recorder->inexactFrames() > 0)
            std::fprintf(stderr,
                         "railyard: %lld frames had two input events at once; the recording keeps one of each\n",
                         static_cast<long long>(recorder->inexactFrames()));
        return status;
    };
    return run(options, hooks);
}

int runGame(int argc, char** argv) {
    session::StopSignals::install();
    session::holdStandardStreams();
    const session::ParsedOptions parsed = session::parseOptions(argc, argv);
    // No options means the parser has already settled the outcome, so its status is returned and
    // no game is built.
    if (!parsed.options) return parsed.exitStatus;
    const session::Options& options = *parsed.options;

    core::LogLevel level = core::LogLevel::Info;
    core::Log::parseLevel(options.logLevel, level);
    core::Log::setLevel(level);

    // the front end: headless, or the window
    if (options.headless) return runWithPlayers(options, session::runHeadless);
    return runWithPlayers(options, runWindow);
}

} // namespace

int main(int argc, char** argv) {
    return session::reportingFatalErrors([argc, argv] { return runGame(argc, argv); });
}
