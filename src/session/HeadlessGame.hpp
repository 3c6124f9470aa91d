#pragma once
// Runs the game without a window: fixed frame time, the scenario script feeding the pointer, the
// state dump and the per-frame trace written as asked. What else plays along (the autopilot, the
// input recorder) comes in through the session's hooks, so this front end needs nothing from it.

#include "session/GameSession.hpp"
#include "session/Options.hpp"

namespace session {

// Returns the process exit status: 0, or 1 when the script failed or did not finish, 2 for a
// script that cannot be read or an output that cannot be written.
int runHeadless(const Options& options, const SessionHooks& hooks = {});

} // namespace session
