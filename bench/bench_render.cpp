// The desktop renderer at a phone's 1080 x 1920 on SDL's offscreen driver, held against a floor:
// render_floor, a program of its own that opens the same window and context on the same driver
// and only clears and swaps. The game side is render_game playing render_run.script (from the
// menu into a run with lane changes, jumps and rolls). Every start is a process of its own, so its
// start-up and its peak resident memory are its own.
//
// The two sides run alternately, in pairs (the first of a pair is the floor, then the game, and
// the other way round in the next pair), so what the machine's other work does to one side it
// does to the other. Each pair is:
//   a second start of each   the files the game keeps (its saved data, its text atlas and linked
//                            programs) and the driver's shader cache as a player's machine has them
//                            after a first play: copies of the folders a start before the pairs
//                            filled; the game plays the whole script, the floor shows 600 frames
//   a first start of each    nothing kept, the driver's shader cache off; to the first frame
// Start-up runs from the launch, a clock reading taken just before the program is started and
// handed to it (LaunchClock.hpp), to its first frame shown. Each figure is reported as the median
// over the pairs with its spread (the least and the most of them); percentiles are by nearest rank
// (Percentile.hpp). A ratio is taken within each pair, then its median over the pairs. The game's
// frames are reported by what they showed: a run's (the headline), the menu's, the loading
// screen's; each kind with its draw calls and its fill (the fragments the driver shaded a frame,
// over the screen's pixels: how many times over the software rasterizer shades the screen). Each
// target the renderer is held to is printed as met or not.
//
//   bench_render [--pairs N] [--benchmark_out=FILE]
//     N      pairs, at least 1 (default 9)
//     FILE   the figures in Google Benchmark's JSON shape, for scripts/bench and compare_results
// Other --benchmark_... arguments (scripts/bench hands its arguments to every benchmark) are
// ignored.

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "LaunchClock.hpp"
#include "Percentile.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kDefaultPairs = 9;

// What the renderer is held to on a run's frames, each a figure of the game beside the floor in
// the same pair (its median over the pairs) and the most it may be.
struct Target {
    const char* what;
    const char* figure;
    double most;
    const char* unit;
};
constexpr Target kTargets[] = {
    {"a run's frames, p50", "run_p50", 4.0, "x"},
    {"a run's frames, p99", "run_p99", 8.0, "x"},
    {"start-up to the first frame, second start", "second_start", 1.5, "x"},
    {"start-up to the first frame, first start", "first_start", 2.0, "x"},
    {"peak memory above the floor's", "extra_memory_mb", 40.0, " MB"},
};

constexpr int kFloorFrames = 600; // ten seconds at 60 frames a second

// The game's frames by what they showed (render_game), the run's first.
constexpr const char* kKinds[] = {"run", "menu", "loading"};

// A finished start: its JSON line and its peak resident memory.
struct Finished {
    nlohmann::json out;
    double peakMb = 0.0;
};

// Starts `argv` with `variables` set in its environment besides the benchmark's own (and the
// launch time), and waits for it. Nothing when it could not start, failed, or printed no JSON line.
std::optional<Finished> launch(const std::vector<std::string>& argv,
                               const std::vector<std::pair<std::string, std::string>>& variables) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry = *e;
        const auto named = [&entry](std::string_view name) {
            return entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=';
        };
        bool replaced = named(bench::kLaunchedVariable);
        for (const auto& v : variables)
            replaced = replaced || named(v.first);
        if (!replaced) env.emplace_back(entry);
    }
    for (const auto& [name, value] : variables)
        env.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    char launched[64]; // the launch time, written last
    envp.push_back(launched);
    envp.push_back(nullptr);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);

    std::snprintf(launched, sizeof launched, "%s=%lld", bench::kLaunchedVariable,
                  static_cast<long long>(bench::monotonicNanoseconds()));
    pid_t child = 0;
    const int spawned = posix_spawn(&child, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        std::fprintf(stderr, "bench_render: cannot start %s: %s\n", args[0], std::strerror(spawned));
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_render: %s failed (status %d)\n", argv[0].c_str(),
                     WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return std::nullopt;
    }
    Finished finished;
    // the last line printed
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    const std::size_t lineBreak = text.rfind('\n');
    finished.out =
        nlohmann::json::parse(lineBreak == std::string::npos ? text : text.substr(lineBreak + 1), nullptr, false);
    if (finished.out.is_discarded() || !finished.out.contains("startup_ms") ||
        finished.out["startup_ms"].get<double>() < 0.0) {
        std::fprintf(stderr, "bench_render: %s printed no figures\n", argv[0].c_str());
        return std::nullopt;
    }
    finished.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    return finished;
}

// What a machine keeps between starts of the game: the driver's shader cache, the game's saved
// data and the files its window keeps (text atlas, linked programs).
struct Machine {
    fs::path shaderCache, data, kept;

    explicit Machine(const fs::path& root)
        : shaderCache(root / "shader-cache"), data(root / "data"), kept(root / "kept") {}
    // as a machine the game never ran on has them: an empty shader cache, no folder of the game's
    void clear() const {
        for (const fs::path& p : {shaderCache, data, kept})
            fs::remove_all(p);
        fs::create_directories(shaderCache); // the driver makes its cache's own folder, not the parents
    }
    void copyFrom(const Machine& other) const {
        clear();
        fs::copy(other.shaderCache, shaderCache, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::copy(other.data, data, fs::copy_options::recursive);
        fs::copy(other.kept, kept, fs::copy_options::recursive);
    }
};

// A first start has the driver's shader cache off; a second start its cache in the machine's folder.
std::vector<std::pair<std::string, std::string>> driverCache(const Machine& machine, bool firstStart) {
    if (firstStart) return {{"MESA_SHADER_CACHE_DISABLE", "true"}, {"MESA_SHADER_CACHE_DIR", machine.shaderCache}};
    return {{"MESA_SHADER_CACHE_DISABLE", "false"}, {"MESA_SHADER_CACHE_DIR", machine.shaderCache}};
}

std::optional<Finished> startFloor(const Machine& machine, bool firstStart) {
    return launch({RAILYARD_RENDER_FLOOR, std::to_string(firstStart ? 1 : kFloorFrames)},
                  driverCache(machine, firstStart));
}

std::optional<Finished> startGame(const Machine& machine, bool firstStart) {
    return launch(
        {RAILYARD_RENDER_GAME, firstStart ? "--first-frame" : RAILYARD_RENDER_SCRIPT, machine.data, machine.kept},
        driverCache(machine, firstStart));
}

std::vector<double> numbers(const nlohmann::json& list) { return list.get<std::vector<double>>(); }

// The host's load over the last minute (processes running or waiting to), 0 where it cannot be read.
double hostLoad() {
    double load = 0.0;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

double mean(const std::vector<double>& v) {
    double sum = 0.0;
    for (const double x : v)
        sum += x;
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
}

// Each figure over the pairs, by side ("floor", "game", "game_run", ..., "over_floor": the ratios)
// and name.
class Figures {
public:
    void add(const std::string& side, const std::string& name, double value) { values_[side][name].push_back(value); }
    bool has(const std::string& side, const std::string& name) const {
        const auto s = values_.find(side);
        return s != values_.end() && s->second.count(name);
    }
    double median(const std::string& side, const std::string& name) const {
        return has(side, name) ? bench::percentile(values_.at(side).at(name), 0.5) : 0.0;
    }
    // "median [least - most]"
    std::string spread(const std::string& side, const std::string& name, const char* format = "%.3f") const {
        if (!has(side, name)) return "-";
        const std::vector<double>& v = values_.at(side).at(name);
        char text[96];
        const std::string f = std::string(format) + " [" + format + " - " + format + "]";
        std::snprintf(text, sizeof text, f.c_str(), median(side, name), *std::min_element(v.begin(), v.end()),
                      *std::max_element(v.begin(), v.end()));
        return text;
    }
    // Google Benchmark's shape: one entry a side, each figure's median, least and most.
    nlohmann::json results() const {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& [side, figures] : values_) {
            nlohmann::json entry = {{"name", "render_" + side}};
            for (const auto& [name, v] : figures) {
                entry[name] = median(side, name);
                entry[name + "_least"] = *std::min_element(v.begin(), v.end());
                entry[name + "_most"] = *std::max_element(v.begin(), v.end());
            }
            list.push_back(entry);
        }
        return list;
    }

private:
    std::map<std::string, std::map<std::string, std::vector<double>>> values_;
};

// One pair's figures: the second starts' whole runs and the first starts.
void addPair(Figures& figures, const Finished& floor, const Finished& game, const Finished& floorFirst,
             const Finished& gameFirst) {
    const std::vector<double> floorFrames = numbers(floor.out["frame_ms"]);
    const double floorP50 = bench::percentile(floorFrames, 0.5);
    const double floorP99 = bench::percentile(floorFrames, 0.99);
    figures.add("floor", "p50_ms", floorP50);
    figures.add("floor", "p99_ms", floorP99);
    for (const auto& [side, second, first] :
         {std::tuple{"floor", &floor, &floorFirst}, std::tuple{"game", &game, &gameFirst}}) {
        figures.add(side, "second_start_ms", second->out["startup_ms"].get<double>());
        figures.add(side, "first_start_ms", first->out["startup_ms"].get<double>());
        figures.add(side, "peak_mb", second->peakMb);
    }
    for (const char* kind : kKinds) {
        if (!game.out["frames"].contains(kind)) continue;
        const nlohmann::json& frames = game.out["frames"][kind];
        const std::string side = std::string("game_") + kind;
        const std::vector<double> ms = numbers(frames["ms"]);
        const std::vector<double> render = numbers(frames["render_ms"]);
        figures.add(side, "frames", static_cast<double>(ms.size()));
        figures.add(side, "p50_ms", bench::percentile(ms, 0.5));
        figures.add(side, "p99_ms", bench::percentile(ms, 0.99));
        figures.add(side, "render_p50_ms", bench::percentile(render, 0.5));
        figures.add(side, "render_p99_ms", bench::percentile(render, 0.99));
        figures.add(side, "scene_calls", mean(numbers(frames["scene_calls"])));
        figures.add(side, "calls", mean(numbers(frames["calls"])));
        if (frames.contains("shaded"))
            figures.add(side, "fill", mean(numbers(frames["shaded"])) / static_cast<double>(kWidth * kHeight));
        if (std::string_view(kind) == "run") {
            figures.add("over_floor", "run_p50", bench::percentile(ms, 0.5) / floorP50);
            figures.add("over_floor", "run_p99", bench::percentile(ms, 0.99) / floorP99);
        }
    }
    figures.add("over_floor", "second_start",
                game.out["startup_ms"].get<double>() / floor.out["startup_ms"].get<double>());
    figures.add("over_floor", "first_start",
                gameFirst.out["startup_ms"].get<double>() / floorFirst.out["startup_ms"].get<double>());
    figures.add("over_floor", "extra_memory_mb", game.peakMb - floor.peakMb);
    figures.add("host", "load", hostLoad());
}

void print(const Figures& f, int pairs, const std::string& renderer) {
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("render at %dx%d on SDL's offscreen driver (%s, LP_NUM_THREADS %s), %d pairs of the floor "
                "and the game run alternately; each figure the median [least - most] over the pairs\n",
                kWidth, kHeight, renderer.c_str(), threads ? threads : "unset", pairs);
    std::printf("(calls: draw calls a frame, the 3D view's and all; fill: fragments shaded a frame over the "
                "screen's pixels, where the driver counts them)\n");
    std::printf("%-9s %24s %24s %24s %24s %9s %9s %6s %7s\n", "frames", "p50 ms", "p99 ms", "render p50 ms",
                "render p99 ms", "3D calls", "calls", "fill", "count");
    for (const char* kind : kKinds) {
        const std::string side = std::string("game_") + kind;
        std::printf("%-9s %24s %24s %24s %24s %9.1f %9.1f %5.2fx %7.0f\n", kind, f.spread(side, "p50_ms").c_str(),
                    f.spread(side, "p99_ms").c_str(), f.spread(side, "render_p50_ms").c_str(),
                    f.spread(side, "render_p99_ms").c_str(), f.median(side, "scene_calls"), f.median(side, "calls"),
                    f.median(side, "fill"), f.median(side, "frames"));
    }
    std::printf("%-9s %24s %24s %24s %24s %9s %9s %6s %7d\n", "floor", f.spread("floor", "p50_ms").c_str(),
                f.spread("floor", "p99_ms").c_str(), "", "", "0", "1", "0", kFloorFrames);
    std::printf("%-9s %24s %24s %24s\n", "starts", "second start ms", "first start ms", "peak MB");
    for (const char* side : {"floor", "game"})
        std::printf("%-9s %24s %24s %24s\n", side, f.spread(side, "second_start_ms", "%.1f").c_str(),
                    f.spread(side, "first_start_ms", "%.1f").c_str(), f.spread(side, "peak_mb", "%.1f").c_str());

    // A host with more work than processors preempts the rasterizer's threads for a scheduler's
    // time slice now and then, a few milliseconds: the floor's short frames feel it most.
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    std::printf("host load %s on %ld processors%s\n", f.spread("host", "load", "%.1f").c_str(), processors,
                f.median("host", "load") > static_cast<double>(processors)
                    ? ": busier than its processors, so the p99 figures (the floor's above all) are the scheduler's"
                    : "");
    std::printf("targets (the game beside the floor of the same pair):\n");
    for (const Target& t : kTargets)
        std::printf("  %-42s at most %4.1f%-4s %28s%-3s %s\n", t.what, t.most, t.unit,
                    f.spread("over_floor", t.figure, "%.2f").c_str(), t.unit,
                    f.median("over_floor", t.figure) <= t.most ? "met" : "NOT met");
}

} // namespace

int main(int argc, char** argv) {
    std::string resultsFile;
    int pairs = kDefaultPairs;
    constexpr std::string_view kOut = "--benchmark_out=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a.starts_with(kOut)) {
            resultsFile = argv[i] + kOut.size();
        } else if (a == "--pairs" && i + 1 < argc) {
            pairs = std::atoi(argv[++i]);
        } else if (!a.starts_with("--benchmark_")) {
            pairs = 0;
            break;
        }
    }
    if (pairs < 1) {
        std::fprintf(stderr, "usage: bench_render [--pairs N] [--benchmark_out=FILE]\n");
        return 2;
    }

    std::string pattern = (fs::temp_directory_path() / "railyard-bench-render-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "bench_render: cannot make a working folder in %s\n", fs::temp_directory_path().c_str());
        return 1;
    }
    const fs::path root = pattern;
    const Machine player(root / "player"), machine(root / "start");
    Figures figures;
    std::string renderer;
    // a player's machine: the game played once, and the floor shown once (its shader cache too)
    player.clear();
    bool ran = startGame(player, false) && startFloor(player, false);
    for (int pair = 0; ran && pair < pairs; ++pair) {
        const bool floorFirst = pair % 2 == 0;
        std::optional<Finished> floor, game, floorFirstStart, gameFirstStart;
        for (int side = 0; ran && side < 2; ++side) {
            machine.copyFrom(player);
            if ((side == 0) == floorFirst) {
                ran = (floor = startFloor(machine, false)).has_value();
            } else {
                ran = (game = startGame(machine, false)).has_value();
            }
        }
        for (int side = 0; ran && side < 2; ++side) {
            machine.clear();
            if ((side == 0) == floorFirst) {
                ran = (floorFirstStart = startFloor(machine, true)).has_value();
            } else {
                ran = (gameFirstStart = startGame(machine, true)).has_value();
            }
        }
        if (!ran) break;
        renderer = floor->out.value("renderer", "?");
        addPair(figures, *floor, *game, *floorFirstStart, *gameFirstStart);
    }
    std::error_code ec;
    fs::remove_all(root, ec);
    if (!ran) {
        std::fprintf(stderr, "bench_render: a start failed (see above)\n");
        return 1;
    }
    print(figures, pairs, renderer);
    if (!resultsFile.empty()) {
        nlohmann::json results = figures.results();
        // each target as 1 (met) or 0 (not), beside the ratios
        for (auto& entry : results)
            if (entry["name"] == "render_over_floor")
                for (const Target& t : kTargets)
                    entry[std::string(t.figure) + "_met"] = figures.median("over_floor", t.figure) <= t.most ? 1 : 0;
        std::ofstream(resultsFile) << nlohmann::json{{"benchmarks", results}}.dump(2) << '\n';
    }
    return 0;
}
