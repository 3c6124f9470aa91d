// Serves the sample remote settings on 127.0.0.1 for trying the game's settings and ads in the
// window (scripts/serve-settings). The settings file is docs/samples/settings.json with the
// mediation order docs/samples/adorder.json put in its "adorder_txt" and "{server}" replaced by
// this server's address; its pictures are the PNG files beside them; the ad-codes file it names
// is docs/samples/adcodes.txt, "{server}" replaced too.
//
//   serve_settings SAMPLES_FOLDER [--port N] [--slow MS]
//
// --slow drips every answer out in ten pieces MS milliseconds apart (a slow network).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "support/SettingsServer.hpp"

namespace {

constexpr int kDefaultPort = 8642;
constexpr int kSlowPieces = 10;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: serve_settings SAMPLES_FOLDER [--port N] [--slow MS]\n");
        return 2;
    }
    const std::filesystem::path samples = argv[1];
    int port = kDefaultPort;
    int slowMs = 0;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--port")
            port = std::atoi(argv[i + 1]);
        else if (flag == "--slow")
            slowMs = std::atoi(argv[i + 1]);
    }

    testsupport::SettingsServer server;
    if (!server.start(port)) {
        std::fprintf(stderr, "serve_settings: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    nlohmann::json settings = nlohmann::json::parse(readFile(samples / "settings.json"), nullptr, false);
    if (settings.is_discarded()) {
        std::fprintf(stderr, "serve_settings: %s is not JSON\n", (samples / "settings.json").c_str());
        return 1;
    }
    settings["app_data"]["game_settings"]["adorder_txt"] = readFile(samples / "adorder.json");
    std::string text = settings.dump(2);
    replaceAll(text, "{server}", server.url(""));

    const auto serve = [&](const std::string& path, const std::string& body, const std::string& type) {
        if (slowMs > 0)
            server.serveSlowly(path, body, kSlowPieces, std::chrono::milliseconds(slowMs), type);
        else
            server.serve(path, body, 200, type);
    };
    serve("/settings.json", text, "application/json");
    std::string codes = readFile(samples / "adcodes.txt");
    replaceAll(codes, "{server}", server.url(""));
    serve("/adcodes.txt", codes, "text/plain");
    for (const auto& entry : std::filesystem::directory_iterator(samples))
        if (entry.path().extension() == ".png")
            serve("/pictures/" + entry.path().filename().string(), readFile(entry.path()), "image/png");

    std::printf("serving the sample settings at %s (pictures under /pictures/); Ctrl-C stops\n",
                server.url("/settings.json").c_str());
    std::fflush(stdout);
    server.wait();
    return 0;
}
