// The desktop renderer at a phone's 1080 x 1920 through SDL's offscreen driver, during a scripted
// run, beside a floor measured the same way: a window that only clears and swaps. Each side runs
// in a process of its own, so its start-up (main to the first frame shown) and its peak resident
// memory are its own. Prints frame time p50 / p99, draw calls per frame and the ratios, and the
// run frames' own p50 / p99 (the frames where the 3D pass drew; the rest are screens that hide
// the view, such as loading and results, which are most of the scripted run). The game starts as
// it does on a machine it has run on before, with the atlas and programs it keeps (in a folder of
// the benchmark's own, filled by a start to the first frame just before) and the driver's shader
// cache; another side starts it as on a machine it never ran on, to its first frame.
//
//   bench_render [--benchmark_out=FILE]   every side and the comparison (FILE: the figures in
//                                         Google Benchmark's JSON shape, for scripts/bench)
//   bench_render --side floor|first       one side, one JSON line (used by the above)
//   bench_render --side fill|game FOLDER  the same, keeping the atlas and programs in FOLDER

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/base/Log.hpp"
#include "core/scene/Scene.hpp"
#include "desktop/Frontend.hpp"
#include "render/GlFunctions.hpp"
#include "session/GameSession.hpp"
#include "session/ServiceSetup.hpp"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point kStarted = Clock::now();

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kFloorFrames = 600;
constexpr float kFrame = 1.0f / 60.0f;

double millisecondsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

desktop::WindowSettings offscreen() {
    desktop::WindowSettings w;
    w.width = kWidth;
    w.height = kHeight;
    w.offscreen = true;
    w.vsync = false;
    return w;
}

nlohmann::json summary(double startup, const std::vector<double>& frames, double sceneCalls, double allCalls) {
    return {{"startup_ms", startup},
            {"frames", frames.size()},
            {"p50_ms", percentile(frames, 0.5)},
            {"p99_ms", percentile(frames, 0.99)},
            {"scene_draw_calls", sceneCalls},
            {"draw_calls", allCalls}};
}

int floorSide() {
    std::string error;
    const auto window = desktop::Window::open(offscreen(), error);
    if (!window) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    double startup = 0.0;
    std::vector<double> frames;
    for (int i = 0; i < kFloorFrames; ++i) {
        const auto t = Clock::now();
        render::gl::ClearColor(0.2f, 0.3f, 0.4f, 1.0f);
        render::gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        window->swap();
        render::gl::Finish();
        if (i == 0) startup = millisecondsSince(kStarted);
        frames.push_back(millisecondsSince(t));
    }
    std::printf("%s\n", summary(startup, frames, 0.0, 1.0).dump().c_str());
    return 0;
}

// Keeping the atlas and programs in `kept` (empty: nowhere), the scripted run or (`wholeRun`
// false) only its first two frames.
int gameSide(const std::string& script, const std::filesystem::path& kept, bool wholeRun) {
    core::Log::setLevel(core::LogLevel::Warning);
    // a first start, in a folder of its own
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("railyard-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    session::Options options;
    options.offline = true;
    options.dataDir = data.string();
    if (wholeRun) options.script = script;
    desktop::FrontendSettings settings;
    settings.window = offscreen();
    settings.sound = false;
    settings.cacheFolder = kept;
    std::string error;
    // as the game does: its session built while the window opens
    std::optional<session::GameSession> session;
    const auto frontend = desktop::Frontend::open(settings, error, [&] {
        session.emplace(options, kWidth, kHeight,
                        std::make_unique<core::PosixPlatform>(session::desktopPlatformSettings(options, false)));
    });
    if (!session->started()) return session->exitStatus();
    if (!frontend) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    core::Scene& scene = session->scene();
    frontend->attach(scene);
    double startup = 0.0, sceneCalls = 0.0, allCalls = 0.0;
    std::vector<double> frames, drawing, running;
    for (bool first = true;; first = false) {
        const auto t = Clock::now();
        frontend->handleEvents(scene);
        frontend->feed(scene);
        if (!session->beforeFrame()) break;
        scene.tick(kFrame);
        session->afterFrame();
        const auto drawn = Clock::now();
        if (!frontend->render(scene)) {
            std::fprintf(stderr, "%s\n", frontend->error().c_str());
            return 1;
        }
        frontend->present();
        render::gl::Finish();
        frontend->endFrame(kFrame);
        if (first) startup = millisecondsSince(kStarted);
        // short of the whole run: as far as the frame after the first, which readies what the
        // first did without (and keeps its programs too)
        if (!wholeRun && !first) break;
        frames.push_back(millisecondsSince(t));
        drawing.push_back(millisecondsSince(drawn));
        // a run frame is one where the 3D pass drew: no screen hid the view
        if (frontend->figures().sceneDrawCalls > 0) running.push_back(frames.back());
        sceneCalls += frontend->figures().sceneDrawCalls;
        allCalls += frontend->figures().sceneDrawCalls + frontend->figures().widgetDrawCalls;
    }
    const auto n = static_cast<double>(std::max<std::size_t>(frames.size(), 1));
    nlohmann::json out = summary(startup, frames, sceneCalls / n, allCalls / n);
    // the frame without the game's own update: what the renderer costs
    out["render_p50_ms"] = percentile(drawing, 0.5);
    out["render_p99_ms"] = percentile(drawing, 0.99);
    out["run_frames"] = running.size();
    out["run_p50_ms"] = percentile(running, 0.5);
    out["run_p99_ms"] = percentile(running, 0.99);
    std::printf("%s\n", out.dump().c_str());
    const int status = session->finish(0.0);
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return status;
}

// Runs one side in a child process; its JSON line and its peak resident memory in MB.
bool runSide(const char* self, const char* side, const std::filesystem::path& kept, nlohmann::json& out) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        if (std::strcmp(side, "first") == 0) setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        execl(self, self, "--side", side, kept.empty() ? nullptr : kept.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    out = nlohmann::json::parse(text.substr(text.rfind('{')), nullptr, false);
    if (out.is_discarded()) return false;
    out["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path script = std::filesystem::path(RAILYARD_BENCH_DIR) / "render_run.script";
    if (argc >= 3 && std::strcmp(argv[1], "--side") == 0) {
        const std::string_view side = argv[2];
        const std::filesystem::path kept = argc == 4 ? argv[3] : "";
        if (side == "floor") return floorSide();
        return gameSide(script.string(), kept, side == "game");
    }
    std::string resultsFile;
    constexpr std::string_view kOut = "--benchmark_out=";
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).starts_with(kOut)) resultsFile = argv[i] + kOut.size();

    const std::filesystem::path kept =
        std::filesystem::temp_directory_path() / ("railyard-bench-kept-" + std::to_string(getpid()));
    nlohmann::json filled, floor, game, firstStart;
    const bool ran = runSide(argv[0], "fill", kept, filled) && runSide(argv[0], "floor", {}, floor) &&
                     runSide(argv[0], "game", kept, game) && runSide(argv[0], "first", {}, firstStart);
    std::error_code ec;
    std::filesystem::remove_all(kept, ec);
    if (!ran) {
        std::fprintf(stderr, "bench_render: a side failed (see above)\n");
        return 1;
    }
    std::printf("render at %dx%d, offscreen, %s\n", kWidth, kHeight, "a scripted run beside a clear-and-swap floor");
    std::printf("%-10s %10s %10s %10s %12s %12s %10s\n", "", "start ms", "p50 ms", "p99 ms", "3D calls", "all calls",
                "peak MB");
    for (const auto& [name, side] : {std::pair{"floor", &floor}, std::pair{"game", &game}})
        std::printf("%-10s %10.1f %10.3f %10.3f %12.1f %12.1f %10.1f\n", name, (*side)["startup_ms"].get<double>(),
                    (*side)["p50_ms"].get<double>(), (*side)["p99_ms"].get<double>(),
                    (*side)["scene_draw_calls"].get<double>(), (*side)["draw_calls"].get<double>(),
                    (*side)["peak_rss_mb"].get<double>());
    std::printf("game / floor: p50 %.2fx, p99 %.2fx, start-up %.2fx, memory +%.1f MB (%zu game frames)\n",
                game["p50_ms"].get<double>() / floor["p50_ms"].get<double>(),
                game["p99_ms"].get<double>() / floor["p99_ms"].get<double>(),
                game["startup_ms"].get<double>() / floor["startup_ms"].get<double>(),
                game["peak_rss_mb"].get<double>() - floor["peak_rss_mb"].get<double>(),
                game["frames"].get<std::size_t>());
    std::printf(
        "rendering alone (the frame less the game's update): p50 %.3f ms (%.2fx the floor), p99 %.3f ms (%.2fx)\n",
        game["render_p50_ms"].get<double>(), game["render_p50_ms"].get<double>() / floor["p50_ms"].get<double>(),
        game["render_p99_ms"].get<double>(), game["render_p99_ms"].get<double>() / floor["p99_ms"].get<double>());
    std::printf("run frames alone (the 3D pass drew, %zu frames): p50 %.3f ms (%.2fx the floor), p99 %.3f ms (%.2fx)\n",
                game["run_frames"].get<std::size_t>(), game["run_p50_ms"].get<double>(),
                game["run_p50_ms"].get<double>() / floor["p50_ms"].get<double>(), game["run_p99_ms"].get<double>(),
                game["run_p99_ms"].get<double>() / floor["p99_ms"].get<double>());
    std::printf("a first start on a machine (nothing kept, no shader cache): %.1f ms to the first frame (%.2fx the "
                "floor)\n",
                firstStart["startup_ms"].get<double>(),
                firstStart["startup_ms"].get<double>() / floor["startup_ms"].get<double>());
    if (!resultsFile.empty()) {
        floor["name"] = "render_floor";
        game["name"] = "render_game";
        const nlohmann::json ratio = {
            {"name", "render_game_over_floor"},
            {"p50", game["p50_ms"].get<double>() / floor["p50_ms"].get<double>()},
            {"p99", game["p99_ms"].get<double>() / floor["p99_ms"].get<double>()},
            {"run_p50", game["run_p50_ms"].get<double>() / floor["p50_ms"].get<double>()},
            {"run_p99", game["run_p99_ms"].get<double>() / floor["p99_ms"].get<double>()},
            {"startup", game["startup_ms"].get<double>() / floor["startup_ms"].get<double>()},
            {"first_start", firstStart["startup_ms"].get<double>() / floor["startup_ms"].get<double>()},
            {"extra_memory_mb", game["peak_rss_mb"].get<double>() - floor["peak_rss_mb"].get<double>()}};
        std::ofstream(resultsFile) << nlohmann::json{{"benchmarks", {floor, game, ratio}}}.dump(2) << '\n';
    }
    return 0;
}
