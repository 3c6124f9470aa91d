/*
 * Bridges the client's transfers to the page's download calls. start() hands a transfer to the
 * browser and notes its id; poll() collects those that have ended and reports only ids still
 * noted, which is how dropped ones stay silent.
 */
#include "web/FetchTransport.hpp"

#include <algorithm>
#include <cstdlib>

#include "core/services/HttpClient.hpp"
#include "web/Browser.hpp"

namespace core {

std::unique_ptr<HttpTransport> HttpTransport::makeDefault() { return std::make_unique<web::FetchTransport>(); }

} // namespace core

namespace web {
namespace {

// How library.js says a download ended.
enum BrowserOutcome { kOk = 1, kNoAnswer = 2, kOverLimit = 3, kCutOff = 4 };

core::HttpOutcome outcomeOf(int browserOutcome) {
    switch (browserOutcome) {
    case kOk: return core::HttpOutcome::Ok;
    case kOverLimit: return core::HttpOutcome::TooLarge;
    case kCutOff: return core::HttpOutcome::Truncated;
    default: return core::HttpOutcome::ConnectionError;
    }
}

} // namespace

// The result is true in every case and `why` stays untouched: a download that fails shows up later
// as an ending from poll().
bool FetchTransport::start(TransferId id, const std::string& url, core::HttpRequest::Kind, std::size_t limit,
                           const core::HttpSettings& settings, std::string&) {
    railyard_fetch_start(static_cast<unsigned>(id), url.c_str(), limit, settings.connectTimeoutMs,
                         settings.totalTimeoutMs);
    inFlight_.push_back(id);
    return true;
}

void FetchTransport::poll(std::vector<Ending>& ended) {
    // An id of 0 means none is left, so no transfer may carry it.
    while (const unsigned id = railyard_fetch_next_ended()) {
        const auto found = std::find(inFlight_.begin(), inFlight_.end(), id);
        if (found != inFlight_.end()) {
            inFlight_.erase(found);
            Ending e;
            e.id = id;
            e.outcome = outcomeOf(railyard_fetch_outcome(id));
            e.status = e.outcome == core::HttpOutcome::ConnectionError ? 0 : railyard_fetch_status(id);
            // Only a complete download brings its body; a cut-off or oversized one has just its
            // status and error text.
            if (e.outcome == core::HttpOutcome::Ok) {
                e.body.resize(railyard_fetch_body_size(id));
                railyard_fetch_copy_body(id, e.body.data());
            }
            char* error = railyard_fetch_error(id);
            e.error = error;
            std::free(error);
            ended.push_back(std::move(e));
        }
        // Outside the test, so dropped transfers are forgotten too.
        railyard_fetch_forget(id);
    }
}

} // namespace web
