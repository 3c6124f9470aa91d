#pragma once
// The process's last line of defence: whatever a run throws ends it with one line on stderr and
// the fatal exit status, never an uncaught exception (which aborts with nothing a player or a
// script can read). Routines catch what they throw themselves (logged, the routine ended); what
// reaches here is an error the game cannot go on from, such as an unknown prefab.

#include <functional>

namespace session {

// Exit statuses of the railyard binary: 1 a script failed or did not finish, 2 a bad command line
// or an unreadable script or output file, 3 a fatal error.
inline constexpr int kFatalExitStatus = 3;

// Runs `run` and returns its status, or prints "railyard: fatal: WHAT" and returns
// kFatalExitStatus when it throws.
int reportingFatalErrors(const std::function<int()>& run);

} // namespace session
