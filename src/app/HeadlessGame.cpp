/*
 * Plays a whole run in one call, from options to exit status, with a frame length that is fixed
 * rather than measured. In each pass of the loop the script goes first, then the before-frame
 * hook, then the tick, so input fed for a frame is there when it is simulated; the after-frame
 * hook and the trace follow. After the loop the status is gathered from the script, the finish
 * hook and the state dump.
 */
#include "app/HeadlessGame.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>

#include "app/DumpOutput.hpp"
#include "app/MainScene.hpp"
#include "app/ScenarioScript.hpp"
#include "core/base/Log.hpp"
#include "core/engine/EngineSystems.hpp"
#include "core/platform/Platform.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/StateDump.hpp"
#include "core/services/HttpClient.hpp"
#include "core/services/SavedStore.hpp"
#include "core/services/ServicePollSystem.hpp"

namespace app {
namespace {

// Without a script or --seconds a headless run plays this long.
constexpr double kDefaultHeadlessSeconds = 60.0;

// Only a missing runner or chaser is tolerated: the const operator[] used for the other three
// needs their keys to exist.
nlohmann::json traceLine(const nlohmann::json& dump) {
    nlohmann::json line = {{"frame", dump["frame"]}, {"time", dump["time"]}, {"timeScale", dump["timeScale"]}};
    for (const char* section : {"runner", "chaser"})
        if (dump.contains(section)) line[section] = dump[section];
    return line;
}

// The script's next line to run (its number of lines once it has run them all).
std::size_t lineIndex(const ScenarioScript& script) {
    const ScenarioScript::Command* c = script.current();
    return c ? static_cast<std::size_t>(c - script.commands().data()) : script.commands().size();
}

} // namespace

int runHeadless(const Options& options, const HeadlessHooks& hooks) {
    std::optional<ScenarioScript> script;
    if (!options.script.empty()) {
        std::string error;
        script = ScenarioScript::load(options.script, error);
        if (!script) {
            std::fprintf(stderr, "railyard: %s\n", error.c_str());
            return 2;
        }
    }
    std::ofstream trace;
    if (!options.trace.empty()) {
        trace.open(options.trace, std::ios::binary | std::ios::trunc);
        if (!trace) {
            std::fprintf(stderr, "railyard: cannot write the trace to %s\n", options.trace.c_str());
            return 2;
        }
    }

    core::SavedStore::openInstance(options.dataDir.empty() ? core::SavedStore::defaultDirectory()
                                                           : std::filesystem::path(options.dataDir));
    core::PlatformSettings platform;
    platform.offline = options.offline;
    core::Platform::instance().configure(platform);
    core::HttpClient::instance().setOffline(options.offline);

    core::Scene scene(options.seed);
    core::installEngineSystems(scene);
    scene.addSystem(std::make_unique<core::ServicePollSystem>());
    // There is no window to measure, so the size from the options, 1080 by 1920 by default, serves
    // as the screen.
    scene.input().setScreenSize(options.windowWidth, options.windowHeight);
    scene.time().targetFrameRate = options.fps;
    registerGame();
    buildMainScene(scene);

    // Zero here means no time limit, which only a script allows: without one, zero or negative
    // seconds become 60.
    const double seconds = options.seconds > 0.0 ? options.seconds : (script ? 0.0 : kDefaultHeadlessSeconds);
    // Rounded to whole frames: 2.5 s at 60 fps is 150 frames, while 0.005 s is 0.3 of a frame and
    // gives none.
    const auto frames = static_cast<std::int64_t>(std::llround(seconds * options.fps));
    const float frameTime = 1.0f / static_cast<float>(options.fps);
    // Without a time limit the loop ends only through the breaks below.
    for (std::int64_t i = 0; seconds == 0.0 || i < frames; ++i) {
        if (script) {
            const std::size_t from = lineIndex(*script);
            script->beforeFrame(scene);
            if (hooks.scriptLineDone)
                for (std::size_t k = from; k < lineIndex(*script); ++k)
                    hooks.scriptLineDone(scene, script->commands()[k].text);
            // Checked before the tick, so the frame on which the script stops the run is neither
            // simulated nor traced.
            if (script->failed() || script->quitRequested() || (script->finished() && seconds == 0.0)) break;
        }
        if (core::Platform::instance().quitRequested()) break;
        if (hooks.beforeFrame) hooks.beforeFrame(scene);
        scene.tick(frameTime);
        if (hooks.afterFrame) hooks.afterFrame(scene);
        if (trace.is_open()) trace << traceLine(core::StateDump::build(scene)).dump() << '\n';
    }

    int status = 0;
    if (script && script->failed()) {
        std::fprintf(stderr, "railyard: %s\n", script->failure().c_str());
        status = 1;
    } else if (script && !script->finished() && !script->quitRequested()) {
        // Running out of frames or a platform quit before the last line counts as a failure; a
        // quit the script asked for does not.
        const auto* c = script->current();
        std::fprintf(stderr, "railyard: %s:%d: %s: the run ended (after %g s) before this line completed\n",
                     options.script.c_str(), c->line, c->text.c_str(), seconds);
        status = 1;
    }
    if (hooks.finish) {
        const int finished = hooks.finish(scene);
        // An earlier status wins: a script failure of 1 and a hook result of 3 give 1.
        status = status ? status : finished;
    }
    // The dump is attempted even after a failure, and it follows the finish hook, so it shows the
    // scene as that hook left it.
    if (!options.dumpState.empty() && !writeStateDump(options.dumpState, scene)) {
        std::fprintf(stderr, "railyard: cannot write the state dump to %s\n", options.dumpState.c_str());
        status = status ? status : 2;
    }
    return status;
}

} // namespace app
