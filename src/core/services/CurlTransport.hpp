#pragma once
// The HTTP client's transport in a native build: libcurl's multi interface on a thread of its own,
// so that nothing a transfer does (a name lookup, loading the certificate store and the TLS
// handshake of a first https request, a slow body, decoding a picture) ever takes the game's
// frame time: poll() only takes what the thread finished. Only http and https are spoken
// (redirects included), TLS peers are verified, redirects are bounded, every transfer has a
// connect and a total timeout, and a body over its limit is stopped as soon as it says or shows so.
//
// The thread starts with the first transfer and stops when the transport drops everything or
// forgets its connections; the multi handle is the thread's while it runs.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/services/HttpTransport.hpp"

namespace core {

class CurlTransport final : public HttpTransport {
public:
    CurlTransport();
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    bool start(TransferId id, const std::string& url, HttpRequest::Kind kind, std::size_t limit,
               const HttpSettings& settings, std::string& why) override;
    void poll(std::vector<Ending>& ended) override;
    void dropAll() override;
    void resetConnections() override;

private:
    struct Transfer;
    static Ending finish(Transfer& transfer, int result);
    void run();
    void stopThread();

    void* multi_ = nullptr; // CURLM
    std::thread thread_;
    // Shared with the thread, under the lock.
    std::mutex lock_;
    bool stopping_ = false;
    std::vector<std::unique_ptr<Transfer>> incoming_;
    std::vector<Ending> ended_;
    // The thread's own.
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

} // namespace core
