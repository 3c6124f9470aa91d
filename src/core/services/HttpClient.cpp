/*
 * Runs HTTP GETs on one libcurl multi handle, each as a Transfer that owns its easy handle and
 * shares its request with the caller. start() sets up the Transfer and adds it to the multi
 * handle; one that cannot start comes back already finished. poll() drives libcurl, whose
 * callbacks gather the body and count the answers, then hands each ended transfer to finish(),
 * which chooses the outcome, fills the request and destroys the Transfer. The multi handle is
 * replaced only while no transfer is held, because clearCache() puts the reset off until then.
 */
#include "core/services/HttpClient.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include <curl/curl.h>

#include "core/base/Log.hpp"
#include "core/media/PictureDecode.hpp"

namespace core {
namespace {

constexpr const char* kAllowedProtocols = "http,https";
constexpr long kVerifyHostName = 2; // libcurl: the certificate must match the host name

void globalInitOnce() {
    static const bool initialised = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    if (!initialised) Log::error("http: libcurl did not initialise");
}

// The size test comes first because std::equal reads prefix.size() characters from text. The casts
// are needed because std::tolower is undefined for negative char values.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// The scheme must be written out, in any letter case: a bare host name is refused here, although
// libcurl would guess a scheme for it.
bool httpScheme(std::string_view url) { return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://"); }

// Failures that only happen before a server answers; after a redirect the status seen is the
// earlier hop's, which says nothing about the address that could not be reached.
bool reachFailure(CURLcode code) {
    // Timeouts are left out because they can strike before or after a status; finish() settles
    // those by counting answers.
    switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION: return true;
    default: return false;
    }
}

// "HTTP/1.1 200 OK", "HTTP/2 301": a status line, not an informational (1xx) one.
bool finalStatusLine(std::string_view line) {
    constexpr std::string_view kPrefix = "HTTP/";
    if (!line.starts_with(kPrefix)) return false;
    const std::size_t space = line.find(' ');
    // In "HTTP/1.1 200 OK" the space is at 8 and the '2' at 9, so it counts; "HTTP/1.1 103 Early
    // Hints" has a '1' there and does not. The size test covers a line that ends at the space.
    return space != std::string_view::npos && space + 1 < line.size() && line[space + 1] != '1';
}

// Call it after the request has finished, since it prints the outcome and error stored there.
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
    return "unknown";
}

// State of one running download. libcurl holds raw pointers to this object and to its error
// buffer, so it must stay at one address until its easy handle is off the multi handle; that is
// why it lives behind a unique_ptr.
struct HttpClient::Transfer {
    HttpRequestPtr request;
    CURL* easy = nullptr;
    std::string body;
    std::size_t limit = 0;
    bool overLimit = false;
    long answers = 0; // responses with a final status, one per hop that answered
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() { curl_easy_cleanup(easy); }

    static std::size_t receive(char* data, std::size_t size, std::size_t count, void* self) {
        auto& t = *static_cast<Transfer*>(self);
        const std::size_t bytes = size * count;
        // The body never grows past the limit, so the subtraction cannot wrap. With a limit of 10
        // and 8 bytes held, 2 more fit and 3 stop the transfer.
        if (bytes > t.limit - t.body.size()) {
            // Returning 0 looks like a plain write error to libcurl; this flag lets finish()
            // report TooLarge instead of Truncated.
            t.overLimit = true;
            return 0; // stops the transfer: the rest is not read
        }
        t.body.append(data, bytes);
        return bytes;
    }

    static std::size_t receiveHeader(char* data, std::size_t size, std::size_t count, void* self) {
        const std::size_t bytes = size * count;
        if (finalStatusLine(std::string_view(data, bytes))) ++static_cast<Transfer*>(self)->answers;
        // Anything but the full count would make libcurl abort the transfer, so lines that are not
        // counted are accepted too.
        return bytes;
    }
};

HttpClient::HttpClient(HttpSettings settings) : settings_(settings) {
    globalInitOnce();
    multi_ = curl_multi_init();
}

// Requests can outlive the client through their shared pointers, so those still running are
// finished here; otherwise a routine waiting on one would never resume. Easy handles are detached
// and freed before the multi handle they were added to.
HttpClient::~HttpClient() {
    for (auto& t : transfers_) {
        curl_multi_remove_handle(multi_, t->easy);
        t->request->finish(HttpOutcome::ConnectionError, 0, "the client shut down before an answer came");
    }
    transfers_.clear();
    curl_multi_cleanup(multi_);
}

HttpClient& HttpClient::instance() {
    static HttpClient client;
    return client;
}

HttpRequestPtr HttpClient::getText(std::string_view url) { return start(url, HttpRequest::Kind::Text); }
HttpRequestPtr HttpClient::getPicture(std::string_view url) { return start(url, HttpRequest::Kind::Picture); }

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
    auto t = std::make_unique<Transfer>();
    t->request = request;
    // The limit is copied per transfer, so a later setSettings() does not change a download
    // already under way.
    t->limit = kind == HttpRequest::Kind::Text ? settings_.textLimit : settings_.pictureLimit;
    t->easy = curl_easy_init();
    CURL* e = t->easy;
    if (!e || !multi_) {
        request->finish(HttpOutcome::ConnectionError, 0, "libcurl could not start a transfer");
        logFailure(*request);
        return request;
    }
    // libcurl copies string options such as this URL and the user agent, so their buffers need not
    // outlive the call.
    curl_easy_setopt(e, CURLOPT_URL, request->url().c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, settings_.maxRedirects);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, kVerifyHostName);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, settings_.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, settings_.totalTimeoutMs);
    // A declared length over the limit is refused before any of the body is read.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->limit));
    // Keeps libcurl from using signals for its timeouts, which would act on the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    if (!settings_.userAgent.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, settings_.userAgent.c_str());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::receive);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::receiveHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    // A proxy's "200 Connection established" is not the server's answer.
    curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    // Lets poll() get from the easy handle in a libcurl message back to its Transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
        request->finish(HttpOutcome::ConnectionError, 0, "libcurl could not start a transfer");
        logFailure(*request);
        return request;
    }
    // Moving the unique_ptr leaves the Transfer where it is, so the pointers given to libcurl
    // above stay valid. The early returns before this line free the easy handle through the
    // destructor.
    transfers_.push_back(std::move(t));
    return request;
}

void HttpClient::poll() {
    if (!transfers_.empty()) {
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            // The result is copied out first because finish() removes the handle, after which the
            // message may no longer be read.
            const int result = message->data.result;
            if (transfer) finish(*transfer, result);
        }
    }
    // Outside the block above, so a reset put off by clearCache() happens in the same poll that
    // ends the last transfer. Requests started in the meantime delay it further.
    if (clearPending_ && transfers_.empty()) resetConnections();
}

void HttpClient::finish(Transfer& t, int result) {
    const auto code = static_cast<CURLcode>(result);
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    const int httpStatus = static_cast<int>(status);
    long redirects = 0;
    curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_COUNT, &redirects);
    // Every hop before the last answered with a redirect; the last one answered only if it adds one.
    const bool lastHopAnswered = httpStatus != 0 && t.answers > redirects;
    HttpRequest& request = *t.request;
    const std::string curlText = t.errorText[0] ? t.errorText : curl_easy_strerror(code);

    // The order of these tests matters: size and refusal are checked before the general failures,
    // which would otherwise report them as Truncated or ConnectionError.
    if (t.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
        request.finish(HttpOutcome::TooLarge, httpStatus,
                       "the body is over the limit of " + std::to_string(t.limit) + " bytes; nothing of it is used");
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_TOO_MANY_REDIRECTS) {
        request.finish(HttpOutcome::Refused, httpStatus, curlText);
    } else if (code != CURLE_OK && (reachFailure(code) || !lastHopAnswered)) {
        request.finish(HttpOutcome::ConnectionError, 0, curlText);
    } else if (code != CURLE_OK) {
        // A status arrived, so this is not a connection error: the body broke off.
        request.finish(HttpOutcome::Truncated, httpStatus, curlText + "; nothing of the body is used");
    } else if (httpStatus == 0) {
        // libcurl took in an answer without a status it could read ("HTTP/20 1.10", found by the
        // fuzzer): no response with a status came, so it is not one.
        request.finish(HttpOutcome::ConnectionError, 0, "the answer has no status line");
    } else if (request.kind() == HttpRequest::Kind::Text) {
        // The content is stored before finish() sets the outcome, so a request that is done and ok
        // already has its text or picture.
        request.text_ = std::move(t.body);
        request.finish(HttpOutcome::Ok, httpStatus, {});
    } else {
        DecodedPicture decoded = decodePicture(t.body);
        if (decoded.picture) {
            request.picture_ = std::make_shared<const Picture>(std::move(*decoded.picture));
            request.finish(HttpOutcome::Ok, httpStatus, {});
        } else {
            const HttpOutcome outcome =
                decoded.error == PictureDecodeError::TooLarge ? HttpOutcome::TooLarge : HttpOutcome::NotAPicture;
            // The status goes into the message because an error page, such as a 404 with HTML,
            // also ends here as a body that does not decode.
            request.finish(outcome, httpStatus, "status " + std::to_string(httpStatus) + ", " + decoded.why);
        }
    }
    if (!request.ok()) logFailure(request);

    // Detach first, then erase: erasing runs the destructor that frees the easy handle. Both t and
    // its hold on the request are gone afterwards, so the logging has to come before.
    curl_multi_remove_handle(multi_, t.easy);
    std::erase_if(transfers_, [&t](const std::unique_ptr<Transfer>& p) { return p.get() == &t; });
}

void HttpClient::clearCache() {
    clearPending_ = true;
    if (transfers_.empty()) resetConnections();
}

// The kept connections and name lookups belong to the multi handle, so replacing it drops them.
// Call only with no transfers left. If the new handle is null, start() ends requests as connection
// errors.
void HttpClient::resetConnections() {
    curl_multi_cleanup(multi_);
    multi_ = curl_multi_init();
    clearPending_ = false;
}

} // namespace core
