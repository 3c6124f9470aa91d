#pragma once
// Runs the game without a window: fixed frame time, the scenario script feeding the pointer, the
// state dump and the per-frame trace written as asked. What else plays along (the autopilot, the
// input recorder) comes in through hooks, so this front end needs nothing from it.

#include <functional>
#include <string>

#include "app/Options.hpp"

namespace core {
class Scene;
}

namespace app {

// Players besides the script, each optional.
struct HeadlessHooks {
    // Right before each frame is ticked, after the script has fed its input.
    std::function<void(core::Scene&)> beforeFrame;
    // Right after each frame.
    std::function<void(core::Scene&)> afterFrame;
    // The script has run one of its lines (as written, without its comment), before the frame.
    std::function<void(const core::Scene&, const std::string& line)> scriptLineDone;
    // The loop has ended; returns 0, or an exit status for something that failed.
    std::function<int(core::Scene&)> finish;
};

// Returns the process exit status: 0, or 1 when the script failed or did not finish, 2 for a
// script that cannot be read or an output that cannot be written.
int runHeadless(const Options& options, const HeadlessHooks& hooks = {});

} // namespace app
