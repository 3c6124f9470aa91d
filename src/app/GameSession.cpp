/*
 * Prepares a game run from the command line options and brackets each frame of it, leaving the
 * ticking to the caller. The constructor checks the script and trace, sets up the process-wide
 * services and builds the scene; the caller then repeats beforeFrame, a tick and afterFrame until
 * beforeFrame returns false, and finish gives the exit status. When the constructor stops with
 * exitStatus_ 2, scene_ stays empty and the other calls must not be made.
 */
#include "app/GameSession.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "app/DumpOutput.hpp"
#include "app/MainScene.hpp"
#include "core/engine/EngineSystems.hpp"
#include "core/platform/Platform.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/StateDump.hpp"
#include "core/services/HttpClient.hpp"
#include "core/services/SavedStore.hpp"
#include "core/services/ServicePollSystem.hpp"

namespace app {
namespace {

// The const dump is indexed with operator[], so frame, time and timeScale must be in it; runner
// and chaser may be missing and are then left out of the line.
nlohmann::json traceLine(const nlohmann::json& dump) {
    nlohmann::json line = {{"frame", dump["frame"]}, {"time", dump["time"]}, {"timeScale", dump["timeScale"]}};
    for (const char* section : {"runner", "chaser"})
        if (dump.contains(section)) line[section] = dump[section];
    return line;
}

// The script's next line to run (its number of lines once it has run them all).
std::size_t lineIndex(const ScenarioScript& script) {
    // A command that is current lies in the commands' own storage, so subtracting its start gives
    // the index: the third command yields 2.
    const ScenarioScript::Command* c = script.current();
    return c ? static_cast<std::size_t>(c - script.commands().data()) : script.commands().size();
}

} // namespace

GameSession::GameSession(const Options& options, int screenWidth, int screenHeight, SessionHooks hooks)
    : options_(options), hooks_(std::move(hooks)) {
    if (!options.script.empty()) {
        std::string error;
        script_ = ScenarioScript::load(options.script, error);
        if (!script_) {
            std::fprintf(stderr, "railyard: %s\n", error.c_str());
            exitStatus_ = 2;
            return;
        }
    }
    // The trace is opened before the store and the scene, so an unwritable path ends the set-up
    // before saved data is opened.
    if (!options.trace.empty()) {
        trace_.open(options.trace, std::ios::binary | std::ios::trunc);
        if (!trace_) {
            std::fprintf(stderr, "railyard: cannot write the trace to %s\n", options.trace.c_str());
            exitStatus_ = 2;
            return;
        }
    }

    core::SavedStore::openInstance(options.dataDir.empty() ? core::SavedStore::defaultDirectory()
                                                           : std::filesystem::path(options.dataDir));
    core::PlatformSettings platform;
    platform.offline = options.offline;
    core::Platform::instance().configure(platform);
    core::HttpClient::instance().setOffline(options.offline);

    scene_ = std::make_unique<core::Scene>(options.seed);
    core::installEngineSystems(*scene_);
    scene_->addSystem(std::make_unique<core::ServicePollSystem>());
    scene_->input().setScreenSize(screenWidth, screenHeight);
    scene_->time().targetFrameRate = options.fps;
    registerGame();
    buildMainScene(*scene_);
}

GameSession::~GameSession() = default;

bool GameSession::beforeFrame() {
    if (script_) {
        const std::size_t from = lineIndex(*script_);
        script_->beforeFrame(*scene_);
        if (hooks_.scriptLineDone)
            for (std::size_t k = from; k < lineIndex(*script_); ++k)
                hooks_.scriptLineDone(*scene_, script_->commands()[k].text);
        // With seconds set, a finished script does not end the run here; a failure or a quit
        // request does in either case.
        if (script_->failed() || script_->quitRequested() || (script_->finished() && options_.seconds == 0.0))
            return false;
    }
    if (core::Platform::instance().quitRequested()) return false;
    if (hooks_.beforeFrame) hooks_.beforeFrame(*scene_);
    return true;
}

void GameSession::afterFrame() {
    if (hooks_.afterFrame) hooks_.afterFrame(*scene_);
    if (trace_.is_open()) trace_ << traceLine(core::StateDump::build(*scene_)).dump() << '\n';
}

int GameSession::finish(double secondsPlayed, bool cutShort) {
    int status = 0;
    if (script_ && script_->failed()) {
        std::fprintf(stderr, "railyard: %s\n", script_->failure().c_str());
        status = 1;
    } else if (script_ && !script_->finished() && !script_->quitRequested() && !cutShort) {
        const auto* c = script_->current();
        std::fprintf(stderr, "railyard: %s:%d: %s: the run ended (after %g s) before this line completed\n",
                     options_.script.c_str(), c->line, c->text.c_str(), secondsPlayed);
        status = 1;
    }
    if (hooks_.finish) {
        const int finished = hooks_.finish(*scene_);
        // The first failure decides: a script's 1 is kept even if the hook returns 3 or the dump
        // fails, though both still run.
        status = status ? status : finished;
    }
    if (!options_.dumpState.empty() && !writeStateDump(options_.dumpState, *scene_)) {
        std::fprintf(stderr, "railyard: cannot write the state dump to %s\n", options_.dumpState.c_str());
        status = status ? status : 2;
    }
    return status;
}

} // namespace app
