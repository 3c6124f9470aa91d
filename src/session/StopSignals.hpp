#pragma once
// SIGINT and SIGTERM (Ctrl-C, a system shutting down, a test runner's timeout) end a run promptly in
// every state: the run stops before its next frame, as if its time were up (the dump written, the
// saved store closed cleanly, its kept writes tried once more), says so in one line and exits with
// the status a shell gives a process the signal ended (128 + its number). A second signal ends the
// process at once.

namespace session {

class StopSignals {
public:
    // A shell's exit status for a process a signal ended: this plus the signal's number.
    static constexpr int kExitStatusBase = 128;

    // Installed before anything else of the process (SDL keeps handlers already there).
    static void install();
    // The signal that asked the run to stop, or 0.
    static int received();
    // "SIGINT" or "SIGTERM".
    static const char* name(int signal);
};

} // namespace session
