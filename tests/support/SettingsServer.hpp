#pragma once
// A local HTTP server on 127.0.0.1 for the settings and its pictures: each path answers as a test
// (or the development server) sets it, and counts the requests it took. Answers can be plain, a
// status with a body, or slow: the body dripped out piece by piece.

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>

namespace testsupport {

class SettingsServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    SettingsServer() {
        server_.set_keep_alive_max_count(1); // a test's client never waits on a kept connection
        server_.Get(".*", [this](const httplib::Request& q, httplib::Response& r) { answer(q, r); });
    }
    ~SettingsServer() { stop(); }
    SettingsServer(const SettingsServer&) = delete;
    SettingsServer& operator=(const SettingsServer&) = delete;

    // Listens on `port` (0: any free one) of 127.0.0.1; false when it cannot.
    bool start(int port = 0) {
        port_ =
            port == 0 ? server_.bind_to_any_port("127.0.0.1") : (server_.bind_to_port("127.0.0.1", port) ? port : -1);
        if (port_ <= 0) return false;
        serving_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    void stop() {
        if (!serving_.joinable()) return;
        server_.stop();
        serving_.join();
    }
    // Blocks until the server stops (the development server's main loop).
    void wait() {
        if (serving_.joinable()) serving_.join();
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    void serve(const std::string& path, Handler handler) {
        std::lock_guard lock(mutex_);
        handlers_[path] = std::move(handler);
    }
    void serve(const std::string& path, std::string body, int status = 200, std::string type = "application/json") {
        serve(path,
              [body = std::move(body), status, type = std::move(type)](const httplib::Request&, httplib::Response& r) {
                  r.status = status;
                  r.set_content(body, type);
              });
    }
    // The body in `pieces` parts with `pause` between them.
    void serveSlowly(const std::string& path, std::string body, int pieces, std::chrono::milliseconds pause,
                     std::string type = "application/json") {
        serve(path, [body = std::move(body), pieces, pause, type = std::move(type)](const httplib::Request&,
                                                                                    httplib::Response& r) {
            const std::size_t piece =
                (body.size() + static_cast<std::size_t>(pieces) - 1) / static_cast<std::size_t>(pieces);
            r.set_content_provider(body.size(), type,
                                   [body, piece, pause](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                       std::this_thread::sleep_for(pause);
                                       const std::size_t n = std::min(piece, body.size() - offset);
                                       sink.write(body.data() + offset, n);
                                       return true;
                                   });
        });
    }

    // Requests taken on `path` so far.
    int hits(const std::string& path) const {
        std::lock_guard lock(mutex_);
        const auto it = hits_.find(path);
        return it == hits_.end() ? 0 : it->second;
    }

private:
    void answer(const httplib::Request& q, httplib::Response& r) {
        Handler handler;
        {
            std::lock_guard lock(mutex_);
            ++hits_[q.path];
            const auto it = handlers_.find(q.path);
            if (it != handlers_.end()) handler = it->second;
        }
        if (handler) {
            handler(q, r);
        } else {
            r.status = 404;
            r.set_content("no such file", "text/plain");
        }
    }

    httplib::Server server_;
    std::thread serving_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::map<std::string, Handler> handlers_;
    std::map<std::string, int> hits_;
};

// A picture as a 24-bit BMP file (which the game's picture reader takes), of one colour.
inline std::string bitmap(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
    constexpr int kHeaderBytes = 54; // file header 14, information header 40
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const int size = kHeaderBytes + rowBytes * height;
    std::string out(static_cast<std::size_t>(size), '\0');
    const auto put = [&out](int at, int value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out[static_cast<std::size_t>(at + i)] = static_cast<char>((value >> (8 * i)) & 0xff);
    };
    out[0] = 'B';
    out[1] = 'M';
    put(2, size, 4);
    put(10, kHeaderBytes, 4);
    put(14, 40, 4);
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2);  // one plane
    put(28, 24, 2); // bits per pixel
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int at = kHeaderBytes + y * rowBytes + x * 3;
            put(at, b, 1);
            put(at + 1, g, 1);
            put(at + 2, r, 1);
        }
    return out;
}

} // namespace testsupport
