#include "session/StopSignals.hpp"

#include <csignal>
#include <initializer_list>

namespace session {
namespace {

volatile std::sig_atomic_t g_received = 0;

void asked(int signal) { g_received = signal; }

} // namespace

void StopSignals::install() {
    struct sigaction action {};
    action.sa_handler = asked;
    sigemptyset(&action.sa_mask);
    // The second one finds the default action back: the process ends then.
    action.sa_flags = SA_RESETHAND;
    for (const int signal : {SIGINT, SIGTERM})
        sigaction(signal, &action, nullptr);
}

int StopSignals::received() { return g_received; }

const char* StopSignals::name(int signal) {
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal";
}

} // namespace session
