// Downloads against a local server on 127.0.0.1: what each kind of answer (or non-answer) ends
// as, that failures are told apart from connection errors, and that the loop keeps running.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "core/base/Log.hpp"
#include "core/scene/Scene.hpp"
#include "core/services/HttpClient.hpp"
#include "core/services/ServicePollSystem.hpp"
#include "support/LocalSockets.hpp"

namespace {

using core::HttpClient;
using core::HttpOutcome;
using core::HttpRequestPtr;
using core::HttpSettings;
using Clock = std::chrono::steady_clock;

// The oversized answers are built from this number: /big declares 4 * 1024 = 4096 bytes, and
// /big-chunked sends 8 pieces of 512, also 4096, so both pass the limit fourfold while the short
// texts stay far below it.
constexpr std::size_t kTestTextLimit = 1024;
constexpr long kTestConnectTimeoutMs = 300;
constexpr long kTestTotalTimeoutMs = 600;
constexpr long kTlsHandshakeTimeoutMs = 10000;
// Half of the 600 ms total timeout, so /slow ends as an answer and not as a timeout. Raising it
// towards kTestTotalTimeoutMs would break the tests that expect "late".
constexpr auto kSlowAnswer = std::chrono::milliseconds(300);

// Limits small enough that a test can run into them quickly. The fixture's client starts with
// these, and tests that need something else change a copy.
HttpSettings testSettings() {
    HttpSettings s;
    s.connectTimeoutMs = kTestConnectTimeoutMs;
    s.totalTimeoutMs = kTestTotalTimeoutMs;
    s.textLimit = kTestTextLimit;
    // Roomy enough for /huge-picture: 5000 x 1 pixels of 4 bytes are 20000 bytes even before
    // compression, under 65536, so that picture is turned down for its width and not for its byte
    // count.
    s.pictureLimit = 64 * 1024;
    // /moved needs a single hop and stays within this; /loop points at itself and has to run past
    // it.
    s.maxRedirects = 3;
    return s;
}

// A PNG of the given size, made here so the test needs no picture files.
std::string png(int width, int height, const std::vector<unsigned char>& rgba) {
    std::string out;
    // The writer hands its encoded bytes to the callback, which appends them to the string passed
    // as context. The last argument is the length of a row in bytes, 4 per pixel with no padding,
    // so `rgba` must hold width * height * 4 bytes.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
        },
        &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

// Polls as a frame loop would until the request ends (or a generous bound passes); the seconds taken.
double finishRequest(HttpClient& client, const HttpRequestPtr& request) {
    // Nothing moves the request on but the poll() calls here, made on the calling thread. When the
    // 10 s bound passes the loop just ends without reporting a failure, so callers have to check
    // the outcome themselves.
    const auto start = Clock::now();
    while (!request->done() && Clock::now() - start < std::chrono::seconds(10)) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Four RGBA pixels, 2 x 2: red, green, blue and one with alpha 40. The partly transparent one
// would show a decoder that dropped alpha or multiplied the colours by it.
const std::vector<unsigned char> kPixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 40};

using testsupport::SilentPort;

// Each test gets its own server on its own port, run by the `serving` thread, while the client is
// driven from the test's thread. The two SilentPorts live as long as the fixture because the
// redirect handlers read their port numbers through `this` when a request comes in.
struct HttpTest : ::testing::Test {
    const SilentPort refused{false};
    const SilentPort silent{true};
    httplib::Server server;
    std::thread serving;
    int port = 0;
    HttpClient client{testSettings()};

    // All routes are registered before the server thread starts, so no handler is added while
    // requests are being served.
    void SetUp() override {
        server.Get("/text",
                   [](const httplib::Request&, httplib::Response& r) { r.set_content("hello yard", "text/plain"); });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content("no such file", "text/plain");
        });
        server.Get("/broken", [](const httplib::Request&, httplib::Response& r) {
            r.status = 500;
            r.set_content("server trouble", "text/plain");
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(4 * kTestTextLimit, 'x'), "text/plain");
        });
        server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& r) {
            r.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
                // No total length is given up front, so the client can only find the body too
                // large by counting: the third piece of 512 takes it past 1024.
                const std::string piece(kTestTextLimit / 2, 'y');
                for (int i = 0; i < 8; ++i)
                    sink.write(piece.data(), piece.size());
                sink.done();
                return true;
            });
        });
        server.Get("/cut", [](const httplib::Request&, httplib::Response& r) {
            // Promises 1000 bytes, sends 100 and hangs up.
            r.set_content_provider(1000, "text/plain", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                // The provider is called again for the bytes still owed, now with offset 100.
                // Returning false there abandons the response, which leaves the client with 100 of
                // the 1000 bytes promised.
                if (offset > 0) return false;
                const std::string part(100, 'z');
                sink.write(part.data(), part.size());
                return true;
            });
        });
        server.Get("/picture", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(png(2, 2, kPixels), "image/png");
        });
        server.Get("/huge-picture", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(png(5000, 1, std::vector<unsigned char>(5000 * 4, 7)), "image/png");
        });
        server.Get("/ftp", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("ftp://127.0.0.1/x"); });
        server.Get("/loop", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/loop"); });
        server.Get("/moved", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/text"); });
        server.Get("/moved-to-refused", [this](const httplib::Request&, httplib::Response& r) {
            r.set_redirect("http://127.0.0.1:" + std::to_string(refused.port) + "/x", 301);
        });
        server.Get("/moved-to-silent", [this](const httplib::Request&, httplib::Response& r) {
            r.set_redirect("http://127.0.0.1:" + std::to_string(silent.port) + "/x", 301);
        });
        server.Get("/agent", [](const httplib::Request& q, httplib::Response& r) {
            r.set_content(q.get_header_value("User-Agent"), "text/plain");
        });
        server.Get("/slow", [](const httplib::Request&, httplib::Response& r) {
            std::this_thread::sleep_for(kSlowAnswer);
            r.set_content("late", "text/plain");
        });
        // Binding comes before the thread starts, so `port` is known here and url() can be used as
        // soon as SetUp returns.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        serving = std::thread([this] { server.listen_after_bind(); });
        // Waits until the server is really listening, so that neither the first request nor the
        // stop() in TearDown can come before it runs.
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        client.clearCache(); // hangs up kept-alive connections, which the server would wait out
        // stop() makes listen_after_bind() return on the other thread; only then can join()
        // finish.
        server.stop();
        serving.join();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    double finish(const HttpRequestPtr& request) { return finishRequest(client, request); }
};

// A 404 or 500 is Ok here because the outcome tells whether an answer came, and status() tells
// which. For /moved the status is that of the page arrived at, 200, and not that of the redirect.
TEST_F(HttpTest, AnyResponseWithAStatusIsAnAnswerWithItsBody) {
    struct Case {
        const char* path;
        int status;
        const char* body;
    } cases[] = {{"/text", 200, "hello yard"},
                 {"/missing", 404, "no such file"},
                 {"/broken", 500, "server trouble"},
                 {"/moved", 200, "hello yard"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const HttpRequestPtr r = client.getText(url(c.path));
        finish(r);
        EXPECT_EQ(r->outcome(), HttpOutcome::Ok);
        EXPECT_FALSE(r->isConnectionError());
        EXPECT_EQ(r->status(), c.status);
        EXPECT_EQ(r->text(), c.body);
    }
}

TEST_F(HttpTest, TheServerSeesTheUserAgentTheAppGaveAndNoneOtherwise) {
    for (const std::string agent : {"someapp/2", ""}) {
        HttpSettings settings = testSettings();
        settings.userAgent = agent;
        // The settings are replaced on a client that already exists, so the second round also
        // shows that a later request takes the new agent over the earlier one. /agent sends back
        // the header it received.
        client.setSettings(settings);
        const HttpRequestPtr r = client.getText(url("/agent"));
        finish(r);
        EXPECT_EQ(r->text(), agent);
    }
}

TEST_F(HttpTest, FailuresAreTheirOwnKindAndLogged) {
    struct Case {
        const char* path;
        HttpOutcome outcome;
        bool statusArrived;
    } cases[] = {
        {"/big", HttpOutcome::TooLarge, true},         // declared length over the limit
        {"/big-chunked", HttpOutcome::TooLarge, true}, // no length declared: counted as it comes
        {"/cut", HttpOutcome::Truncated, true},        {"/ftp", HttpOutcome::Refused, true},
        {"/loop", HttpOutcome::Refused, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A fresh capture for each case, so the count of 1 below covers this request alone: the
        // failure is logged, and not twice.
        core::LogCapture log;
        const HttpRequestPtr r = client.getText(url(c.path));
        finish(r);
        EXPECT_EQ(r->outcome(), c.outcome) << r->error();
        EXPECT_FALSE(r->isConnectionError());
        // These failures happen after the server has begun to answer, so a status is known
        // although the body is not handed on. That sets them apart from connection errors, whose
        // status is 0.
        EXPECT_EQ(r->status() != 0, c.statusArrived);
        EXPECT_TRUE(r->text().empty()) << "a failed body is never handed on";
        EXPECT_EQ(log.count("http: GET " + url(c.path) + ": " + core::toString(c.outcome)), 1u);
    }
}

TEST_F(HttpTest, NoAnswerAtAllIsAConnectionErrorWithinTheTimeout) {
    // After a redirect, the address moved to is the one that counts, not the 301 that pointed there.
    struct Case {
        const char* name;
        std::string address;
    } cases[] = {{"refused", "http://127.0.0.1:" + std::to_string(refused.port) + "/x"},
                 {"never answers", "http://127.0.0.1:" + std::to_string(silent.port) + "/x"},
                 {"moved to a refused address", url("/moved-to-refused")},
                 {"moved to one that never answers", url("/moved-to-silent")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::LogCapture log;
        const HttpRequestPtr r = client.getText(c.address);
        const double seconds = finish(r);
        EXPECT_EQ(r->outcome(), HttpOutcome::ConnectionError) << r->error();
        EXPECT_EQ(r->status(), 0);
        // 600 ms plus a second of slack gives 1.6 s, well under the 10 s at which finishRequest
        // gives up, so a request that ignored its timeout would fail here.
        EXPECT_LT(seconds, kTestTotalTimeoutMs / 1000.0 + 1.0);
        EXPECT_TRUE(log.contains("connection error"));
    }
}

TEST_F(HttpTest, OnlyHttpAndHttpsAreFetched) {
    core::LogCapture log;
    for (const char* address : {"ftp://127.0.0.1/file", "file:///etc/passwd", "market://details?id=x", "127.0.0.1/x"}) {
        SCOPED_TRACE(address);
        const HttpRequestPtr r = client.getText(address);
        // No poll() has run yet: the address is judged inside getText itself, so the request comes
        // back already ended and inFlight() stays 0.
        EXPECT_TRUE(r->done()) << "refused at once";
        EXPECT_EQ(r->outcome(), HttpOutcome::Refused);
    }
    EXPECT_EQ(client.inFlight(), 0u);
    EXPECT_EQ(log.count(": refused: only http and https"), 4u);
}

TEST_F(HttpTest, OfflineRequestsFailWithoutTouchingTheNetwork) {
    core::LogCapture log;
    // The server is up and would answer /text, so the failure can only come from this switch.
    client.setOffline(true);
    const HttpRequestPtr r = client.getText(url("/text"));
    EXPECT_TRUE(r->done());
    EXPECT_TRUE(r->isConnectionError());
    EXPECT_EQ(client.inFlight(), 0u);
    EXPECT_TRUE(log.contains("connection error: offline"));
}

TEST_F(HttpTest, PicturesDecodeAndOtherBodiesDoNot) {
    const HttpRequestPtr picture = client.getPicture(url("/picture"));
    finish(picture);
    ASSERT_EQ(picture->outcome(), HttpOutcome::Ok) << picture->error();
    ASSERT_TRUE(picture->picture());
    EXPECT_EQ(picture->picture()->width, 2);
    EXPECT_EQ(picture->picture()->height, 2);
    EXPECT_EQ(picture->picture()->rgba, kPixels);

    // Unlike getText, getPicture does not take a 404 with a text body as Ok. The logged words tell
    // the cases apart where the outcome is the same, and show that /huge-picture failed on its
    // dimensions.
    struct Case {
        const char* path;
        HttpOutcome outcome;
        const char* logged;
    } cases[] = {{"/text", HttpOutcome::NotAPicture, "not a picture"},
                 {"/missing", HttpOutcome::NotAPicture, "status 404"},
                 {"/huge-picture", HttpOutcome::TooLarge, "5000x1, larger than 4096x4096"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        core::LogCapture log;
        const HttpRequestPtr r = client.getPicture(url(c.path));
        finish(r);
        EXPECT_EQ(r->outcome(), c.outcome);
        EXPECT_FALSE(r->picture());
        EXPECT_TRUE(log.contains(c.logged));
    }
}

TEST_F(HttpTest, FramesKeepRunningWhileARequestIsInFlight) {
    core::Scene scene;
    // Takes the place of finish() in this test: the client is polled from within scene.tick(), as
    // part of the frame.
    scene.addSystem(std::make_unique<core::ServicePollSystem>(client));
    // Start() launches the routine, which sends the request and is suspended at co_await until the
    // request has ended. `resumedAt` stays -1 until then, and the loop below uses that to know
    // when to stop.
    struct Fetcher : core::Behaviour {
        HttpClient* http = nullptr;
        std::string url;
        std::string got;
        std::int64_t resumedAt = -1;
        core::Routine fetch() {
            const HttpRequestPtr r = http->getText(url);
            co_await core::WaitHttp{r};
            got = r->text();
            resumedAt = scene().time().frame;
        }
        void Start() override { startRoutine(fetch()); }
    };
    auto& fetcher = scene.create("fetcher").add<Fetcher>();
    fetcher.http = &client;
    fetcher.url = url("/slow");
    const auto start = Clock::now();
    // Each pass is one frame plus a 2 ms sleep, so a 300 ms wait leaves room for up to about 150
    // frames. Asking for more than 20 tolerates a slow machine, yet fails if a tick blocks until
    // the answer is in.
    while (fetcher.resumedAt < 0 && Clock::now() - start < std::chrono::seconds(10)) {
        scene.tick(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(fetcher.got, "late");
    // The answer took 300 ms; frames of about 2 ms went on meanwhile.
    EXPECT_GT(fetcher.resumedAt, 20);
}

TEST_F(HttpTest, ClearingTheCacheWaitsForTransfersInFlight) {
    const HttpRequestPtr r = client.getText(url("/slow"));
    // Called while /slow is still pending: the transfer must come through it with its body whole,
    // and the request after it shows that the client can still be used.
    client.clearCache();
    finish(r);
    EXPECT_EQ(r->text(), "late");
    const HttpRequestPtr again = client.getText(url("/text"));
    finish(again);
    EXPECT_EQ(again->text(), "hello yard");
}

// A server whose certificate nobody vouches for: the peer is verified, so no answer is taken.
TEST(HttpTlsTest, AnUntrustedCertificateIsAConnectionError) {
    const testsupport::UntrustedTlsServer server("/text", "secret");
    ASSERT_TRUE(server.running());

    // The handshake must finish inside the connect timeout even on a loaded sanitizer build, or
    // the refusal reads as a timeout instead of the certificate it is about.
    HttpSettings settings = testSettings();
    settings.connectTimeoutMs = kTlsHandshakeTimeoutMs;
    settings.totalTimeoutMs = kTlsHandshakeTimeoutMs;
    HttpClient client(settings);
    core::LogCapture log;
    const HttpRequestPtr r = client.getText(server.url("/text"));
    // Without the fixture there is no finish() member, so the helper is called directly with this
    // test's own client.
    finishRequest(client, r);
    EXPECT_EQ(r->outcome(), HttpOutcome::ConnectionError);
    EXPECT_EQ(r->text(), "");
    // The outcome alone would be the same for a timeout; the word in the log shows that the
    // certificate was the reason.
    EXPECT_TRUE(log.contains("certificate")) << r->error();
    client.clearCache();
}

} // namespace
