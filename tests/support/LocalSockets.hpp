#pragma once
// Servers on 127.0.0.1 that fail the way networks do: a port that takes connections and never says
// a word (or one nobody listens on, whose connections are refused), and an https server whose
// certificate nobody vouches for, so a client that verifies its peer takes no answer from it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include <httplib.h>

#include "support/TempDir.hpp"

namespace testsupport {

// Listening, it never accepts: the kernel completes the handshake, then nothing is ever said.
// Not listening, it is a port nobody listens on: connections are refused.
struct SilentPort {
    int fd = -1;
    int port = 0;
    explicit SilentPort(bool listening = true) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        if (listening) {
            ::listen(fd, 4);
        } else {
            ::close(fd);
            fd = -1;
        }
    }
    ~SilentPort() {
        if (fd >= 0) ::close(fd);
    }
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
};

// An https server on 127.0.0.1 with a certificate made for it alone, answering `body` on `path`.
class UntrustedTlsServer {
public:
    UntrustedTlsServer(const std::string& path, std::string body) {
        const std::string key = (temp_.path() / "key.pem").string();
        const std::string cert = (temp_.path() / "cert.pem").string();
        const std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
                                 "-subj /CN=127.0.0.1 -keyout '" +
                                 key + "' -out '" + cert + "' 2>/dev/null";
        if (std::system(make.c_str()) != 0) return;
        server_ = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
        server_->Get(path, [body = std::move(body)](const httplib::Request&, httplib::Response& r) {
            r.set_content(body, "application/json");
        });
        port_ = server_->bind_to_any_port("127.0.0.1");
        serving_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~UntrustedTlsServer() {
        if (!server_) return;
        server_->stop();
        serving_.join();
    }
    UntrustedTlsServer(const UntrustedTlsServer&) = delete;
    UntrustedTlsServer& operator=(const UntrustedTlsServer&) = delete;

    // False when the certificate could not be made (no openssl).
    bool running() const { return server_ && port_ > 0; }
    std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }

private:
    TempDir temp_;
    std::unique_ptr<httplib::SSLServer> server_;
    int port_ = -1;
    std::thread serving_;
};

} // namespace testsupport
