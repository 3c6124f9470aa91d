// HTTP response handling on arbitrary answers: the status line and headers, declared and actual
// body sizes against the limits, chunked bodies, redirects, answers cut off mid-way and pictures
// that do not decode. The transfer is real (libcurl, the client's callbacks and verdicts) and so is
// its connection, to a canned server on 127.0.0.1 that this thread answers between polls while
// the transport's thread talks to it: it sends the input as the answer and hangs up.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

#include "core/services/HttpClient.hpp"

namespace {

// Small limits, so that answers a fuzzer makes reach them.
constexpr std::size_t kTextLimit = 4096;
constexpr std::size_t kPictureLimit = 16384;
// Every answer ends with the server hanging up, so a transfer (on the transport's own thread) is
// over within milliseconds; far past that the input has hung the client.
constexpr auto kLongestTransfer = std::chrono::seconds(5);

// The canned server's listening socket on 127.0.0.1 and the address that reaches it.
struct CannedServer {
    int listening = -1;
    std::string url;
    CannedServer() {
        listening = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        ::listen(listening, SOMAXCONN);
        ::getsockname(listening, reinterpret_cast<sockaddr*>(&address), &size);
        url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    }
};

const CannedServer& server() {
    static const CannedServer s;
    return s;
}

core::HttpClient& client() {
    static core::HttpClient c([] {
        core::HttpSettings settings;
        settings.textLimit = kTextLimit;
        settings.pictureLimit = kPictureLimit;
        // Not followed: a redirect to another host would send a name lookup off this machine. The
        // client's verdict on a redirect it may not follow is fuzzed all the same.
        settings.maxRedirects = 0;
        return settings;
    }());
    return c;
}

// One connection of the canned server: the answer is sent (as far as the socket takes it each
// poll) and then the server hangs up; what the client sends is read and dropped.
struct Answering {
    int fd = -1;
    std::string_view rest;
    bool hungUp = false;

    void step() {
        char request[4096];
        while (::read(fd, request, sizeof request) > 0) {
        }
        while (!rest.empty()) {
            const ssize_t n = ::send(fd, rest.data(), rest.size(), MSG_NOSIGNAL);
            if (n <= 0) {
                if (n < 0 && errno == EAGAIN) return;
                rest = {};
                break;
            }
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
        if (!hungUp) ::shutdown(fd, SHUT_WR);
        hungUp = true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool picture = data[0] & 1;
    core::HttpClient& http = client();
    const std::string& base = server().url;
    const core::HttpRequestPtr request =
        picture ? http.getPicture(base + "/promo.png") : http.getText(base + "/settings.json");
    Answering first;
    first.rest = std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1);
    Answering later; // a second connection (a retry) finds the server hanging up at once
    const auto deadline = std::chrono::steady_clock::now() + kLongestTransfer;
    while (!request->done() && std::chrono::steady_clock::now() < deadline) {
        http.poll();
        std::this_thread::yield();
        Answering& next = first.fd < 0 ? first : later;
        if (next.fd < 0) next.fd = ::accept4(server().listening, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        for (Answering* a : {&first, &later}) {
            if (a->fd < 0) continue;
            a->step();
            if (a == &later) {
                ::close(later.fd);
                later = Answering{};
            }
        }
    }
    if (first.fd >= 0) ::close(first.fd);

    // An answer that ended must end the request; what is handed on keeps within the limits.
    if (!request->done()) __builtin_trap();
    if (!request->ok() && !request->text().empty()) __builtin_trap();
    if (request->ok() && request->status() == 0) __builtin_trap();
    if (request->text().size() > kTextLimit) __builtin_trap();
    if (request->ok() && picture && !request->picture()) __builtin_trap();
    return 0;
}
