// Compares two benchmark result files (Google Benchmark's JSON output): every benchmark's time and
// counters, the last run's value beside this one's and the change, so a change to the game can be
// held against the run before it.
//
//   compare_results LAST.json NOW.json

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using Figures = std::map<std::string, double>;

// The figures of every benchmark in a file: "NAME time" and "NAME counter".
bool read(const char* file, std::map<std::string, Figures>& out) {
    std::ifstream in(file);
    const nlohmann::json results = nlohmann::json::parse(in, nullptr, false);
    if (results.is_discarded() || !results.contains("benchmarks")) {
        std::fprintf(stderr, "compare_results: %s is not a benchmark result file\n", file);
        return false;
    }
    // Fields of a result that are not figures.
    static const char* const kNotFigures[] = {
        "name",           "run_name",      "run_type",  "repetitions",  "repetition_index",
        "threads",        "iterations",    "time_unit", "family_index", "per_family_instance_index",
        "aggregate_name", "aggregate_unit"};
    for (const auto& b : results["benchmarks"]) {
        Figures& figures = out[b.value("name", "?")];
        for (const auto& [key, value] : b.items()) {
            bool skip = !value.is_number();
            for (const char* n : kNotFigures)
                skip = skip || key == n;
            if (!skip) figures[key] = value.get<double>();
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: compare_results LAST.json NOW.json\n");
        return 2;
    }
    std::map<std::string, Figures> last, now;
    if (!read(argv[1], last) || !read(argv[2], now)) return 2;
    for (const auto& [name, figures] : now) {
        std::printf("%s\n", name.c_str());
        const auto before = last.find(name);
        for (const auto& [key, value] : figures) {
            if (before == last.end() || !before->second.count(key)) {
                std::printf("  %-24s %14.4g   (new)\n", key.c_str(), value);
                continue;
            }
            const double was = before->second.at(key);
            const double change = was != 0.0 ? (value - was) / std::fabs(was) * 100.0 : 0.0;
            std::printf("  %-24s %14.4g   was %12.4g   %+7.1f %%\n", key.c_str(), value, was, change);
        }
    }
    return 0;
}
