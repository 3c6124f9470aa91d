#pragma once
// The command line of the railyard binary.

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    double seconds = 0.0; // 0: until quit (the window) / until the script ends (headless)
    int fps = 60;
    std::uint64_t seed = 1;
    std::string dataDir; // empty: the user's data folder
    bool offline = false;
    std::string script;
    bool bot = false;      // the autopilot plays
    std::string record;    // FILE: the run's input written as a script that replays it
    std::string dumpState; // FILE or "-"
    std::string trace;     // FILE: one JSON line per frame
    int windowWidth = 1080;
    int windowHeight = 1920;
    std::string logLevel = "info";
};

// Either options to run with, or an exit status (help printed: 0; bad command line: 2, with a
// one-line error on stderr).
struct ParsedOptions {
    std::optional<Options> options;
    int exitStatus = 0;
};

ParsedOptions parseOptions(int argc, char** argv);

} // namespace app
