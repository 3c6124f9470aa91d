/*
 * Turns a URL into a request that is either finished on the spot (wrong scheme, offline, transport
 * would not start) or listed under a fresh id until its ending arrives. poll() collects the
 * endings from the transport and passes each to finish(), which finds the request by id, unlists
 * it and fills in its text, picture or error. A listed request is finished only there or in the
 * destructor. The same list decides when a reset asked for by clearCache() may run.
 */
#include "core/services/HttpClient.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/base/Log.hpp"
#include "core/media/PictureDecode.hpp"

namespace core {
namespace {

// The size test must come first, because std::equal reads prefix.size() characters of text. The
// casts are needed as std::tolower is undefined for a negative char.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

bool httpScheme(std::string_view url) { return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://"); }

void logFailure(const HttpRequest& request) {
    Log::error("http: GET " + request.url() + ": " + toString(request.outcome()) + ": " + request.error());
}

} // namespace

const char* toString(HttpOutcome outcome) {
    switch (outcome) {
    case HttpOutcome::Pending: return "pending";
    case HttpOutcome::Ok: return "ok";
    case HttpOutcome::ConnectionError: return "connection error";
    case HttpOutcome::TooLarge: return "too large";
    case HttpOutcome::Truncated: return "cut off";
    case HttpOutcome::NotAPicture: return "not a picture";
    case HttpOutcome::Refused: return "refused";
    }
    // Reached only by a value outside the enumerators.
    return "unknown";
}

HttpClient::HttpClient(HttpSettings settings, std::unique_ptr<HttpTransport> transport)
    : settings_(std::move(settings)), transport_(transport ? std::move(transport) : HttpTransport::makeDefault()) {}

// dropAll() reports no endings, so the requests still listed are finished by hand; otherwise
// whoever waits on done() would wait forever.
HttpClient::~HttpClient() {
    transport_->dropAll();
    for (auto& [id, request] : transfers_)
        request->finish(HttpOutcome::ConnectionError, 0, "the client shut down before an answer came");
}

HttpClient& HttpClient::instance() {
    static HttpClient client;
    return client;
}

HttpRequestPtr HttpClient::getText(std::string_view url) { return start(url, HttpRequest::Kind::Text); }
HttpRequestPtr HttpClient::getPicture(std::string_view url) { return start(url, HttpRequest::Kind::Picture); }

// Never returns null: a request that cannot be made comes back already finished, with status 0 and
// the reason, so callers treat it like any other.
HttpRequestPtr HttpClient::start(std::string_view url, HttpRequest::Kind kind) {
    auto request = std::make_shared<HttpRequest>(std::string(url), kind);
    if (!httpScheme(url)) {
        request->finish(HttpOutcome::Refused, 0, "only http and https addresses are fetched");
        logFailure(*request);
        return request;
    }
    if (offline_) {
        request->finish(HttpOutcome::ConnectionError, 0, "offline");
        logFailure(*request);
        return request;
    }
    const std::size_t limit = kind == HttpRequest::Kind::Text ? settings_.textLimit : settings_.pictureLimit;
    // Ids start at 1 and a failed start uses one up too.
    const HttpTransport::TransferId id = ++lastId_;
    std::string why;
    if (!transport_->start(id, request->url(), kind, limit, settings_, why)) {
        request->finish(HttpOutcome::ConnectionError, 0, why);
        logFailure(*request);
        return request;
    }
    transfers_.emplace_back(id, request);
    return request;
}

void HttpClient::poll() {
    if (!transfers_.empty()) {
        transport_->poll(ended_);
        for (HttpTransport::Ending& ending : ended_)
            finish(ending);
        ended_.clear();
    }
    // Tested after the endings are handled, so a waiting reset runs in the same poll that finished
    // the last transfer.
    if (clearPending_ && transfers_.empty()) {
        transport_->resetConnections();
        clearPending_ = false;
    }
}

void HttpClient::finish(HttpTransport::Ending& ending) {
    const auto found = std::find_if(transfers_.begin(), transfers_.end(),
                                    [&ending](const auto& transfer) { return transfer.first == ending.id; });
    if (found == transfers_.end()) return;
    // Moved out first, because erase() destroys the entry that held the pointer.
    const HttpRequestPtr request = std::move(found->second);
    transfers_.erase(found);

    if (ending.outcome != HttpOutcome::Ok) {
        request->finish(ending.outcome, ending.status, std::move(ending.error));
    } else if (request->kind() == HttpRequest::Kind::Text) {
        request->text_ = std::move(ending.body);
        request->finish(HttpOutcome::Ok, ending.status, {});
    } else {
        // The client decodes, inside poll(), only when the transport sent no result of its own.
        DecodedPicture decoded = ending.decoded ? std::move(*ending.decoded) : decodePicture(ending.body);
        if (decoded.picture) {
            request->picture_ = std::make_shared<const Picture>(std::move(*decoded.picture));
            request->finish(HttpOutcome::Ok, ending.status, {});
        } else {
            // A 404 page that does not decode ends as NotAPicture with "status 404, ..." as its
            // error, while the same page fetched as text is Ok.
            const HttpOutcome outcome =
                decoded.error == PictureDecodeError::TooLarge ? HttpOutcome::TooLarge : HttpOutcome::NotAPicture;
            request->finish(outcome, ending.status, "status " + std::to_string(ending.status) + ", " + decoded.why);
        }
    }
    if (!request->ok()) logFailure(*request);
}

void HttpClient::clearCache() {
    clearPending_ = true;
    if (transfers_.empty()) {
        transport_->resetConnections();
        clearPending_ = false;
    }
}

} // namespace core
