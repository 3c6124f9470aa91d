// The web page's program: the page passes its address's query as the command line (?seed=7&offline
// is --seed 7 --offline), and the game runs in the page until it is closed.

#include <cstdio>
#include <memory>
#include <string>

#include <emscripten.h>

#include "core/base/Log.hpp"
#include "session/FatalErrors.hpp"
#include "session/Options.hpp"
#include "web/PageLoop.hpp"

namespace {

// The page's loop lives as long as the page: main() returns once the browser's frames are started.
std::unique_ptr<web::PageLoop> page;
std::string answer; // what the last call from the page's script returned, kept until the next one

} // namespace

extern "C" {

// For the page's scripts and tests: the state dump at a dot path, and the page's figures, as JSON.
EMSCRIPTEN_KEEPALIVE const char* railyard_read(const char* path) {
    answer = page ? page->read(path) : "null";
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* railyard_figures() {
    answer = page ? page->figures() : "null";
    return answer.c_str();
}
}

int main(int argc, char** argv) {
    return session::reportingFatalErrors([argc, argv] {
        const session::ParsedOptions parsed = session::parseOptions(argc, argv);
        if (!parsed.options) return parsed.exitStatus;
        core::LogLevel level = core::LogLevel::Info;
        core::Log::parseLevel(parsed.options->logLevel, level);
        core::Log::setLevel(level);
        page = std::make_unique<web::PageLoop>(*parsed.options);
        return page->start() ? 0 : 1;
    });
}
