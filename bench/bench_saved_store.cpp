// The saved store on a realistic save file (the keys a game writes in its first runs): opening it
// at start-up with the full integrity check, the check alone against SQLite's quick check, and a
// durable write and a read as the game makes them on pickups and purchases.

#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/base/Log.hpp"
#include "core/services/SavedStore.hpp"

namespace {

namespace fs = std::filesystem;

// About what a player's file holds: the wallets, stocks, upgrade levels, owned characters and
// boards, flags, the remote ad codes and the calendar's entries.
constexpr int kIntKeys = 32;
constexpr int kTextKeys = 10;
constexpr int kTextLength = 60;

struct SaveFolder {
    fs::path path;
    SaveFolder() {
        std::string pattern = (fs::temp_directory_path() / "railyard-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
        core::Log::setEcho(false);
        auto store = core::SavedStore::open(path);
        for (int i = 0; i < kIntKeys; ++i)
            (void)store->setInt("int" + std::to_string(i), i * 1000);
        for (int i = 0; i < kTextKeys; ++i)
            (void)store->setString("text" + std::to_string(i), std::string(kTextLength, 'a' + static_cast<char>(i)));
    }
    ~SaveFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path file() const { return path / core::SavedStore::kFileName; }
};

const SaveFolder& folder() {
    static const SaveFolder f;
    return f;
}

void BM_OpenAtStartUp(benchmark::State& state) {
    for (auto _ : state) {
        auto store = core::SavedStore::open(folder().path);
        benchmark::DoNotOptimize(store.get());
    }
}
BENCHMARK(BM_OpenAtStartUp)->Unit(benchmark::kMicrosecond);

// The check alone, on an open connection: argument 0 is SQLite's quick check, 1 the full check.
void BM_Check(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(folder().file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    const char* sql = state.range(0) == 0 ? "PRAGMA quick_check" : "PRAGMA integrity_check";
    for (auto _ : state) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        benchmark::DoNotOptimize(sqlite3_step(s));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    state.SetLabel(state.range(0) == 0 ? "quick_check" : "integrity_check");
}
BENCHMARK(BM_Check)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DurableWrite(benchmark::State& state) {
    auto store = core::SavedStore::open(folder().path);
    int coins = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store->setInt("int0", ++coins));
}
BENCHMARK(BM_DurableWrite)->Unit(benchmark::kMicrosecond);

void BM_Read(benchmark::State& state) {
    auto store = core::SavedStore::open(folder().path);
    for (auto _ : state)
        benchmark::DoNotOptimize(store->getInt("int7"));
}
BENCHMARK(BM_Read)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
