// The web page's program: the page passes its address's query as the command line (?seed=7&offline
// is --seed 7 --offline), and the game runs in the page until it is closed.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <emscripten.h>

#include "core/base/Log.hpp"
#include "core/services/HttpClient.hpp"
#include "session/FatalErrors.hpp"
#include "session/Options.hpp"
#include "web/PageLoop.hpp"

namespace {

// The page's loop lives as long as the page: main() returns once the browser's frames are started.
std::unique_ptr<web::PageLoop> page;
std::string answer; // what the last call from the page's script returned, kept until the next one
std::vector<core::HttpRequestPtr> downloads; // those asked by the page's script, by number

// A download as the page's script sees it: its outcome, status, body's size and a picture's size.
std::string describe(const core::HttpRequest& request) {
    nlohmann::json out = {{"done", request.done()},
                          {"outcome", core::toString(request.outcome())},
                          {"status", request.status()},
                          {"text", request.text()}};
    if (request.picture()) out["picture"] = {request.picture()->width, request.picture()->height};
    return out.dump();
}

} // namespace

extern "C" {

// For the page's scripts and tests: the state dump at a dot path, where a button shows,
// downloads through the game's client and the page's figures, as JSON.
EMSCRIPTEN_KEEPALIVE const char* railyard_read(const char* path) {
    answer = page ? page->read(path) : "null";
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* railyard_button(const char* name) {
    answer = page ? page->buttonAt(name) : "null";
    return answer.c_str();
}

// A GET through the game's HTTP client (text, or a picture), as the game's own downloads go; its
// number for railyard_download.
EMSCRIPTEN_KEEPALIVE int railyard_get(const char* url, const char* kind) {
    core::HttpClient& http = core::HttpClient::instance();
    downloads.push_back(std::string_view(kind) == "picture" ? http.getPicture(url) : http.getText(url));
    return static_cast<int>(downloads.size()) - 1;
}

EMSCRIPTEN_KEEPALIVE const char* railyard_download(int number) {
    answer = number >= 0 && static_cast<std::size_t>(number) < downloads.size() ? describe(*downloads[number]) : "null";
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
