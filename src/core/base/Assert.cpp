/*
 * Flushes the message before aborting, since abort does not have to write out buffered streams.
 */
#include "core/base/Assert.hpp"

#include <cstdio>
#include <cstdlib>

namespace core {

void assertionFailed(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "assertion failed at %s:%d: %s (%s)\n", file, line, message, condition);
    std::fflush(stderr);
    std::abort();
}

} // namespace core
