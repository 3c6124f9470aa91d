#pragma once
// HTTP GET driven from the main loop: poll() once per frame hands over what the transfers did
// without blocking, and finished requests are filled in there, so a routine waiting on one resumes
// on the loop like any other wait. The transfers go through the build's transport
// (HttpTransport.hpp): libcurl natively (on a thread of its own, so that a connection's set-up or
// a picture's decoding never holds a frame up), the browser's fetch in the web page, with the
// same limits and timeouts.
//
// What a request can end as (HttpRequest.hpp): a response with a status (any status), or a
// connection error when no response came at all, or one of the failures of its own kind: a body
// over the size limit, a body cut off mid-way, a picture that does not decode, a refused URL.
// Only http and https are spoken (redirects included), TLS peers are verified, redirects are
// bounded, and every transfer has a connect and a total timeout.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/services/HttpRequest.hpp"
#include "core/services/HttpTransport.hpp"

namespace core {

struct HttpSettings {
    static constexpr std::size_t kMiB = 1024 * 1024;

    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    std::size_t textLimit = 1 * kMiB;    // settings files are a few kilobytes
    std::size_t pictureLimit = 8 * kMiB; // promotional pictures
    long maxRedirects = 5;
    // Who is asking, as the servers see it (the app names itself); empty sends no User-Agent.
    std::string userAgent;
};

class HttpClient {
public:
    // Downloads through `transport`, or through the build's own when none is given.
    explicit HttpClient(HttpSettings settings = {}, std::unique_ptr<HttpTransport> transport = nullptr);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The process-wide client the game downloads through; the main loop polls it.
    static HttpClient& instance();

    // Applies to requests made from now on.
    void setSettings(const HttpSettings& settings) { settings_ = settings; }
    const HttpSettings& settings() const { return settings_; }
    // While offline, requests end as connection errors without touching the network.
    void setOffline(bool offline) { offline_ = offline; }
    bool offline() const { return offline_; }

    HttpRequestPtr getText(std::string_view url);
    HttpRequestPtr getPicture(std::string_view url);

    // Moves every transfer on and finishes the ones that ended. Never blocks.
    void poll();
    std::size_t inFlight() const { return transfers_.size(); }

    // Forgets the connections and name lookups kept for reuse, so the next downloads start
    // afresh. Nothing downloaded is kept on disk or in memory, so there is no other cache. With
    // transfers in flight the reset waits until the last of them has finished.
    void clearCache();

private:
    HttpRequestPtr start(std::string_view url, HttpRequest::Kind kind);
    void finish(HttpTransport::Ending& ending);

    HttpSettings settings_;
    bool offline_ = false;
    bool clearPending_ = false;
    std::unique_ptr<HttpTransport> transport_;
    HttpTransport::TransferId lastId_ = 0;
    std::vector<std::pair<HttpTransport::TransferId, HttpRequestPtr>> transfers_;
    std::vector<HttpTransport::Ending> ended_; // kept between polls, so a quiet poll allocates nothing
};

} // namespace core
