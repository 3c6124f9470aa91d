#include "core/services/CurlTransport.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include <curl/curl.h>

#include "core/base/Log.hpp"
#include "core/services/HttpClient.hpp"

namespace core {
namespace {

constexpr const char* kAllowedProtocols = "http,https";
constexpr long kVerifyHostName = 2; // libcurl: the certificate must match the host name

void globalInitOnce() {
    static const bool initialised = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    if (!initialised) Log::error("http: libcurl did not initialise");
}

// Failures that only happen before a server answers; after a redirect the status seen is the
// earlier hop's, which says nothing about the address that could not be reached.
bool reachFailure(CURLcode code) {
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
    return space != std::string_view::npos && space + 1 < line.size() && line[space + 1] != '1';
}

// How long the thread sleeps in libcurl's wait when nothing happens; a new transfer wakes it at once.
constexpr int kIdleWaitMs = 100;

} // namespace

std::unique_ptr<HttpTransport> HttpTransport::makeDefault() { return std::make_unique<CurlTransport>(); }

struct CurlTransport::Transfer {
    TransferId id = 0;
    HttpRequest::Kind kind = HttpRequest::Kind::Text;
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
        if (bytes > t.limit - t.body.size()) {
            t.overLimit = true;
            return 0; // stops the transfer: the rest is not read
        }
        t.body.append(data, bytes);
        return bytes;
    }

    static std::size_t receiveHeader(char* data, std::size_t size, std::size_t count, void* self) {
        const std::size_t bytes = size * count;
        if (finalStatusLine(std::string_view(data, bytes))) ++static_cast<Transfer*>(self)->answers;
        return bytes;
    }
};

CurlTransport::CurlTransport() {
    globalInitOnce();
    multi_ = curl_multi_init();
}

CurlTransport::~CurlTransport() {
    dropAll();
    curl_multi_cleanup(multi_);
}

bool CurlTransport::start(TransferId id, const std::string& url, HttpRequest::Kind kind, std::size_t limit,
                          const HttpSettings& settings, std::string& why) {
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->kind = kind;
    t->limit = limit;
    t->easy = curl_easy_init();
    CURL* e = t->easy;
    if (!e || !multi_) {
        why = "libcurl could not start a transfer";
        return false;
    }
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, settings.maxRedirects);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, kVerifyHostName);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, settings.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, settings.totalTimeoutMs);
    // A declared length over the limit is refused before any of the body is read.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limit));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    if (!settings.userAgent.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, settings.userAgent.c_str());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::receive);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::receiveHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    // A proxy's "200 Connection established" is not the server's answer.
    curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    {
        const std::lock_guard guard(lock_);
        incoming_.push_back(std::move(t));
    }
    if (thread_.joinable()) {
        curl_multi_wakeup(multi_);
    } else {
        thread_ = std::thread([this] { run(); });
    }
    return true;
}

void CurlTransport::poll(std::vector<Ending>& ended) {
    const std::lock_guard guard(lock_);
    for (Ending& e : ended_)
        ended.push_back(std::move(e));
    ended_.clear();
}

void CurlTransport::run() {
    std::vector<std::unique_ptr<Transfer>> arrived;
    std::vector<Ending> finished;
    for (;;) {
        {
            const std::lock_guard guard(lock_);
            if (stopping_) break;
            arrived.swap(incoming_);
        }
        for (std::unique_ptr<Transfer>& t : arrived) {
            if (curl_multi_add_handle(multi_, t->easy) == CURLM_OK) {
                transfers_.push_back(std::move(t));
            } else {
                Ending failed;
                failed.id = t->id;
                failed.outcome = HttpOutcome::ConnectionError;
                failed.error = "libcurl could not start a transfer";
                finished.push_back(std::move(failed));
            }
        }
        arrived.clear();
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            if (!transfer) continue;
            finished.push_back(finish(*transfer, message->data.result));
            curl_multi_remove_handle(multi_, transfer->easy);
            std::erase_if(transfers_, [transfer](const std::unique_ptr<Transfer>& p) { return p.get() == transfer; });
        }
        if (!finished.empty()) {
            const std::lock_guard guard(lock_);
            for (Ending& e : finished)
                ended_.push_back(std::move(e));
            finished.clear();
        }
        curl_multi_poll(multi_, nullptr, 0, kIdleWaitMs, nullptr);
    }
}

void CurlTransport::stopThread() {
    if (!thread_.joinable()) return;
    {
        const std::lock_guard guard(lock_);
        stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
    stopping_ = false;
}

HttpTransport::Ending CurlTransport::finish(Transfer& t, int result) {
    const auto code = static_cast<CURLcode>(result);
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    const int httpStatus = static_cast<int>(status);
    long redirects = 0;
    curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_COUNT, &redirects);
    // Every hop before the last answered with a redirect; the last one answered only if it adds one.
    const bool lastHopAnswered = httpStatus != 0 && t.answers > redirects;
    const std::string curlText = t.errorText[0] ? t.errorText : curl_easy_strerror(code);

    Ending out;
    out.id = t.id;
    out.status = httpStatus;
    if (t.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
        out.outcome = HttpOutcome::TooLarge;
        out.error = "the body is over the limit of " + std::to_string(t.limit) + " bytes; nothing of it is used";
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_TOO_MANY_REDIRECTS) {
        out.outcome = HttpOutcome::Refused;
        out.error = curlText;
    } else if (code != CURLE_OK && (reachFailure(code) || !lastHopAnswered)) {
        out.outcome = HttpOutcome::ConnectionError;
        out.status = 0;
        out.error = curlText;
    } else if (code != CURLE_OK) {
        // A status arrived, so this is not a connection error: the body broke off.
        out.outcome = HttpOutcome::Truncated;
        out.error = curlText + "; nothing of the body is used";
    } else if (httpStatus == 0) {
        // libcurl took in an answer without a status it could read ("HTTP/20 1.10", found by the
        // fuzzer): no response with a status came, so it is not one.
        out.outcome = HttpOutcome::ConnectionError;
        out.error = "the answer has no status line";
    } else {
        out.outcome = HttpOutcome::Ok;
        if (t.kind == HttpRequest::Kind::Picture) {
            out.decoded = decodePicture(t.body);
        } else {
            out.body = std::move(t.body);
        }
    }
    return out;
}

void CurlTransport::dropAll() {
    stopThread();
    for (auto& t : transfers_)
        curl_multi_remove_handle(multi_, t->easy);
    transfers_.clear();
    const std::lock_guard guard(lock_);
    incoming_.clear();
    ended_.clear();
}

void CurlTransport::resetConnections() {
    stopThread();
    curl_multi_cleanup(multi_);
    multi_ = curl_multi_init();
}

} // namespace core
