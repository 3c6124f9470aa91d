#pragma once
// The HTTP client's transport in the web page: the browser's fetch, with the client's body limits
// and timeouts. What the browser decides for itself differs from libcurl's transport: it follows at
// most its own twenty redirects (the client's bound is not applied) and only to http and https, it
// verifies TLS peers, it sends its own User-Agent, and a server on another origin answers only if
// it allows this page's origin (CORS); an answer the browser withholds is a connection error.

#include <vector>

#include "core/services/HttpTransport.hpp"

namespace web {

class FetchTransport final : public core::HttpTransport {
public:
    FetchTransport() = default;
    ~FetchTransport() override { dropAll(); }

    // Pictures are decoded by the client, on the page's one thread.
    bool start(TransferId id, const std::string& url, core::HttpRequest::Kind kind, std::size_t limit,
               const core::HttpSettings& settings, std::string& why) override;
    void poll(std::vector<Ending>& ended) override;
    // Transfers dropped run on in the browser; what they end as is forgotten.
    void dropAll() override { inFlight_.clear(); }
    // The browser keeps its connections to itself: there is nothing of ours to forget.
    void resetConnections() override {}

private:
    std::vector<TransferId> inFlight_;
};

} // namespace web
