#pragma once
// The HTTP client's transport in a native build: libcurl's multi interface, moved on by poll() once
// a frame. Only http and https are spoken (redirects included), TLS peers are verified, redirects
// are bounded, every transfer has a connect and a total timeout, and a body over its limit is
// stopped as soon as it says or shows so. No threads of ours.

#include <memory>
#include <vector>

#include "core/services/HttpTransport.hpp"

namespace core {

class CurlTransport final : public HttpTransport {
public:
    CurlTransport();
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    bool start(TransferId id, const std::string& url, std::size_t limit, const HttpSettings& settings,
               std::string& why) override;
    void poll(std::vector<Ending>& ended) override;
    void dropAll() override;
    void resetConnections() override;

private:
    struct Transfer;
    Ending finish(Transfer& transfer, int result);

    void* multi_ = nullptr; // CURLM
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

} // namespace core
