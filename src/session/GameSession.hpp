#pragma once
// One run of the game as either front end drives it: the saved store, the platform and the scene
// "mainlv" set up from the command line, the scenario script fed before every frame, the per-frame
// trace after it, and at the end the script's verdict and the state dump. The headless loop and
// the window loop differ only in where frame time comes from and what is shown.

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "session/Options.hpp"
#include "session/ScenarioScript.hpp"

namespace core {
class Platform;
class Scene;
} // namespace core

namespace session {

// Players besides the script (the autopilot, the input recorder), each optional.
struct SessionHooks {
    // Right before each frame is ticked, after the script has fed its input.
    std::function<void(core::Scene&)> beforeFrame;
    // Right after each frame.
    std::function<void(core::Scene&)> afterFrame;
    // The script has run one of its lines (as written, without its comment), before the frame.
    std::function<void(const core::Scene&, const std::string& line)> scriptLineDone;
    // The run has ended; returns 0, or an exit status for something that failed.
    std::function<int(core::Scene&)> finish;
    // A line for the window's overlay (the autopilot's aim); the headless game has none.
    std::function<std::string()> overlayNote;
};

class GameSession {
public:
    // Reads the script and opens the trace first: if either fails, the session does not start and
    // exitStatus() says why (2, with a one-line message on stderr). Then installs the front end's
    // `platform` and opens the services.
    GameSession(const Options& options, int screenWidth, int screenHeight, std::unique_ptr<core::Platform> platform,
                SessionHooks hooks = {});
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    bool started() const { return scene_ != nullptr; }
    int exitStatus() const { return exitStatus_; }
    core::Scene& scene() { return *scene_; }

    // Before a frame: runs the script's lines that are due, then the players' hook. False when the
    // run is over (the script failed, asked to quit or, without --seconds, finished; the game asked
    // to quit).
    bool beforeFrame();
    // After a frame: the players' hook and the trace line.
    void afterFrame();
    // The process exit status: 0, or 1 when the script failed or did not finish (unless the run was
    // cut short on purpose, as a screenshot does); writes the dump.
    int finish(double secondsPlayed, bool cutShort = false);

private:
    // Runs the script's lines that are due, telling the players which ran.
    void runScript();

    const Options& options_;
    SessionHooks hooks_;
    std::optional<ScenarioScript> script_;
    std::ofstream trace_;
    std::string traceFailure_; // why a trace line could not be written; the run stops there
    std::unique_ptr<core::Scene> scene_;
    int exitStatus_ = 0;
};

} // namespace session
