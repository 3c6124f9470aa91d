#pragma once
// The command line of the railyard binary.

#include <cstdint>
#include <optional>
#include <string>

namespace session {

struct Options {
    bool headless = false;
    double seconds = 0.0; // 0: until quit (the window) / until the script ends (headless)
    int fps = 60;
    std::uint64_t seed = 1;
    std::string dataDir; // empty: the user's data folder
    bool offline = false;
    std::string settingsUrl;       // the remote settings file; empty: the configured values
    std::string settingsUrlBackup; // asked when the first address gives no answer
    std::string adCodesUrl;        // the ad-codes file in place of the settings' address
    std::string script;
    bool bot = false;          // the autopilot plays
    std::string record;        // FILE: the run's input written as a script that replays it
    std::string dumpState;     // FILE or "-"
    std::string trace;         // FILE: one JSON line per frame
    bool traceStatics = false; // each trace line carries the registered statics too
    // 0: the front end's own size (headless 1080x1920, the window 540x960).
    int windowWidth = 0;
    int windowHeight = 0;
    bool fullscreen = false;
    std::string screenshot; // FILE: render offscreen, write a PNG at `screenshotAt` and exit
    double screenshotAt = 0.0;
    std::string logLevel = "info";
};

// Either options to run with, or an exit status (help printed: 0; bad command line: 2, with a
// one-line error on stderr).
struct ParsedOptions {
    std::optional<Options> options;
    int exitStatus = 0;
};

ParsedOptions parseOptions(int argc, char** argv);

} // namespace session
