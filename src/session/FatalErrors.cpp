/*
 * Runs a callable and turns an exception that escapes it into one stderr line and an exit status.
 */
#include "session/FatalErrors.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

namespace session {
namespace {

// Taken by value because line breaks are overwritten in place: "a\nb" prints as "a b".
void report(std::string what) {
    // One line, whatever the message holds.
    std::replace_if(
        what.begin(), what.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    std::fprintf(stderr, "railyard: fatal: %s\n", what.c_str());
}

} // namespace

int reportingFatalErrors(const std::function<int()>& run) {
    try {
        return run();
    } catch (const std::exception& e) {
        report(e.what());
    } catch (...) {
        report("an error that says nothing about itself");
    }
    return kFatalExitStatus;
}

} // namespace session
