#pragma once
// Runs the game without a window: fixed frame time, the scenario script feeding the pointer, the
// state dump and the per-frame trace written as asked.

#include "app/Options.hpp"

namespace app {

// Returns the process exit status: 0, or 1 when the script failed or did not finish, 2 for a
// script that cannot be read.
int runHeadless(const Options& options);

} // namespace app
