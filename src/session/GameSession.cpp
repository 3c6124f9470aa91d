#include "session/GameSession.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "content/GameStart.hpp"
#include "content/SoundContent.hpp"
#include "core/base/Log.hpp"
#include "core/platform/Platform.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/StateDump.hpp"
#include "core/services/SavedStore.hpp"
#include "economy/MyNewJson.hpp"
#include "economy/WebTextFileChecker.hpp"
#include "session/DumpOutput.hpp"
#include "session/ServiceSetup.hpp"
#include "session/StopSignals.hpp"

namespace session {
namespace {

// A trace line: the clock, the runner and the chaser, and the statics when asked, so a check of
// a static on every frame needs no dump per frame.
nlohmann::json traceLine(const nlohmann::json& dump, bool withStatics) {
    nlohmann::json line = {{"frame", dump["frame"]}, {"time", dump["time"]}, {"timeScale", dump["timeScale"]}};
    for (const char* section : {"runner", "chaser"})
        if (dump.contains(section)) line[section] = dump[section];
    if (withStatics) line["statics"] = dump["statics"];
    return line;
}

// The script's next line to run (its number of lines once it has run them all).
std::size_t lineIndex(const ScenarioScript& script) {
    const ScenarioScript::Command* c = script.current();
    return c ? static_cast<std::size_t>(c - script.commands().data()) : script.commands().size();
}

// One line on stderr, whatever bytes the message quotes.
void say(const std::string& message) { std::fprintf(stderr, "railyard: %s\n", core::Log::printable(message).c_str()); }

} // namespace

GameSession::GameSession(const Options& options, int screenWidth, int screenHeight,
                         std::unique_ptr<core::Platform> platform, SessionHooks hooks)
    : options_(options), hooks_(std::move(hooks)) {
    content::startMakingSounds();
    if (!options.script.empty()) {
        std::string error;
        script_ = ScenarioScript::load(options.script, error);
        if (!script_) {
            say(error);
            exitStatus_ = 2;
            return;
        }
    }
    if (!options.trace.empty()) {
        trace_.open(options.trace, std::ios::binary | std::ios::trunc);
        if (!trace_) {
            say("cannot write the trace to " + options.trace + ": " + std::strerror(errno));
            exitStatus_ = 2;
            return;
        }
    }

    openServices(options, std::move(platform));

    scene_ = std::make_unique<core::Scene>(options.seed);
    MyNewJson::configured.GameSettingsUrl = options.settingsUrl;
    MyNewJson::configured.GameSettingsUrlbackup = options.settingsUrlBackup;
    WebTextFileChecker::configuredLink = options.adCodesUrl;
    content::startGame(*scene_, {.screenWidth = screenWidth, .screenHeight = screenHeight, .fps = options.fps});
}

// The scene goes first (what it writes on its way out reaches the store), then the store, cleanly:
// what it kept is tried once more and its copy brought up to date.
GameSession::~GameSession() {
    scene_.reset();
    core::SavedStore::closeInstance();
}

void GameSession::runScript() {
    const std::size_t from = lineIndex(*script_);
    script_->beforeFrame(*scene_);
    if (hooks_.scriptLineDone)
        for (std::size_t k = from; k < lineIndex(*script_); ++k)
            hooks_.scriptLineDone(*scene_, script_->commands()[k].text);
}

bool GameSession::beforeFrame() {
    if (script_) {
        runScript();
        if (script_->failed() || script_->quitRequested() || (script_->finished() && options_.seconds == 0.0))
            return false;
    }
    if (core::Platform::instance().quitRequested() || !traceFailure_.empty() || StopSignals::received()) return false;
    if (hooks_.beforeFrame) hooks_.beforeFrame(*scene_);
    return true;
}

void GameSession::afterFrame() {
    if (hooks_.afterFrame) hooks_.afterFrame(*scene_);
    // A line that cannot be written (a full disk) ends the run: the trace would be cut anyway.
    if (trace_.is_open() && traceFailure_.empty() &&
        !(trace_ << jsonText(traceLine(core::StateDump::build(*scene_), options_.traceStatics)) << '\n'))
        traceFailure_ = std::strerror(errno);
}

int GameSession::finish(double secondsPlayed, bool cutShort) {
    // A run that ran its time out has reached the lines due at its end (a recording's closing
    // quit stands at the end of its last frame).
    if (script_ && !cutShort) runScript();
    int status = 0;
    // A run stopped by a signal ends as one cut short, with the signal's exit status.
    if (const int signal = StopSignals::received()) {
        char at[32];
        std::snprintf(at, sizeof at, "%.1f", scene_->time().realTime);
        say(std::string("stopped by ") + StopSignals::name(signal) + " at " + at + " s; the run ends here");
        cutShort = true;
        status = StopSignals::kExitStatusBase + signal;
    }
    if (trace_.is_open() && traceFailure_.empty() && !trace_.flush()) traceFailure_ = std::strerror(errno);
    if (!traceFailure_.empty()) {
        say("cannot write the trace to " + options_.trace + ": " + traceFailure_);
        status = 2;
    } else if (script_ && script_->failed() && !status) {
        say(script_->failure());
        status = 1;
    } else if (script_ && !script_->finished() && !script_->quitRequested() && !cutShort) {
        const auto* c = script_->current();
        char played[32];
        std::snprintf(played, sizeof played, "%g", secondsPlayed);
        say(options_.script + ":" + std::to_string(c->line) + ": " + c->text + ": the run ended (after " + played +
            " s) before this line completed");
        status = 1;
    }
    if (hooks_.finish) {
        const int finished = hooks_.finish(*scene_);
        status = status ? status : finished;
    }
    std::string why;
    if (!options_.dumpState.empty() && !writeStateDump(options_.dumpState, *scene_, &why)) {
        say("cannot write the state dump to " + options_.dumpState + ": " + why);
        status = status ? status : 2;
    }
    return status;
}

} // namespace session
