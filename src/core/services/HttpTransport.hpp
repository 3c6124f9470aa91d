#pragma once
// How the HTTP client's GETs reach the network: libcurl in a native build (CurlTransport), the
// browser's fetch in the web page (web::FetchTransport). A transport moves its transfers on
// without blocking when polled, keeps to each one's body limit and to the client's timeouts and
// redirect bound, and says how each ended; the client checks what it may ask for, decodes pictures
// and fills the requests in.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/media/PictureDecode.hpp"
#include "core/services/HttpRequest.hpp"

namespace core {

struct HttpSettings;

class HttpTransport {
public:
    using TransferId = std::uint64_t;

    // How one transfer ended: Ok with the whole body and its status (any status), or one of
    // ConnectionError (no response at all), TooLarge (the body is over the limit), Truncated (the
    // response began but broke off) and Refused (a redirect the client does not follow).
    // A transport that decodes a picture's body off the game's thread hands the result in
    // `decoded` (and no body); otherwise the client decodes the body.
    struct Ending {
        TransferId id = 0;
        HttpOutcome outcome = HttpOutcome::Pending;
        int status = 0;
        std::string body;
        std::string error;
        std::optional<DecodedPicture> decoded;
    };

    virtual ~HttpTransport() = default;

    // The transport of this build: libcurl's natively, the browser's fetch in the page.
    static std::unique_ptr<HttpTransport> makeDefault();

    // Starts a GET of an http or https `url` whose body may hold at most `limit` bytes, a text or a
    // picture (`kind`); false with the reason when it cannot be started.
    virtual bool start(TransferId id, const std::string& url, HttpRequest::Kind kind, std::size_t limit,
                       const HttpSettings& settings, std::string& why) = 0;
    // Moves every transfer on, never blocking; appends the ones that ended to `ended`.
    virtual void poll(std::vector<Ending>& ended) = 0;
    // Drops every transfer in flight without an ending (the client is shutting down).
    virtual void dropAll() = 0;
    // Forgets the connections and name lookups kept for reuse; called with nothing in flight.
    virtual void resetConnections() = 0;
};

} // namespace core
