// The store sweep: a real save file with known values, a byte flipped in it (the header, the
// table's definition, the table and index pages), in its last good copy, or in the journal of a
// write that was killed before it returned. Every launch reads every value as saved (at most the
// unfinished write is lost); none aborts and none reads a value other than the one saved. Two
// flips at once may cost values, but never change one silently.
//
// The default run flips every byte of the headers and a sample of the rest; RAILYARD_STORE_SWEEP=every
// flips every byte of every file both ways and RAILYARD_STORE_TWO_FLIPS=N makes N launches on two
// flips (ctest -L long runs both: every byte, and 10,000 launches).

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/base/Log.hpp"
#include "core/services/SavedStore.hpp"
#include "core/services/SavedStoreConnection.hpp"
#include "core/services/SavedStoreCopy.hpp"
#include "support/TempDir.hpp"

namespace {

using core::SavedStore;
namespace fs = std::filesystem;

constexpr std::size_t kSampleStride = 13;  // past the headers, the default run flips every 13th byte
constexpr std::size_t kPageHeadBytes = 16; // every byte of each page's header and first cell pointers
constexpr std::size_t kPageSize = 4096;
constexpr std::size_t kFileHeaderBytes = 100;
constexpr std::size_t kJournalHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;
constexpr int kDefaultTwoFlipLaunches = 200;
// The key of the write that was killed after it reached the journal and before it returned: it may
// read as saved or as absent.
constexpr const char* kPendingKey = "canshowrateus";
constexpr int kPendingValue = -11;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// What a player's file holds after some runs.
const nlohmann::json& knownValues() {
    static const nlohmann::json values = {
        {"coin", 12345},
        {"key", 17},
        {"coinmuving", 98765},
        {"van", 3},
        {"fly", 2},
        {"setting", 1},
        {"itemfly", 2},
        {"giay", 1},
        {"magnet", 3},
        {"x2", 0},
        {"vanchinh", 1},
        {"vantron", 1},
        {"vancamap", 0},
        {"nvchinh", 0},
        {"nvgirl", 1},
        {"nvgau", 1},
        {"hd", 1},
        {"firstStart", 1},
        {"firstStartgdbr", 1},
        {"israting", 0},
        {"selectedvan", "vantron"},
        {"nowcharacter", "nvgau"},
        {"banercode", "ca-app-pub-0000000000000000/0000000001"},
        {"fulladscode", "ca-app-pub-0000000000000000/0000000002"},
        {"videoadscode", "ca-app-pub-0000000000000000/0000000003"},
        {"mydowanloadadsapp", "https://example.test/promo"},
        {"myrateusbtn", "market://details?id=com.example.railyard"},
        {"onoffadmob", "on"},
        {"calendar.day", 4},
        {"calendar.claimedAt", 1700000000},
    };
    return values;
}

// How a byte is damaged.
enum class Flip { Inverted, LowBit };
char flipped(char byte, Flip kind) { return static_cast<char>(kind == Flip::Inverted ? ~byte : byte ^ 1); }

bool everyByte() {
    const char* asked = std::getenv("RAILYARD_STORE_SWEEP");
    return asked && std::string(asked) == "every";
}

// The offsets flipped in one file: every byte of its headers and a stride through the rest, or
// every byte.
std::vector<std::size_t> offsetsOf(std::size_t size, std::size_t headerBytes, std::size_t unitSize,
                                   std::size_t unitHeadBytes, std::size_t firstUnit) {
    std::vector<std::size_t> offsets;
    for (std::size_t at = 0; at < size; ++at) {
        const bool header = at < headerBytes;
        const bool unitHead = at >= firstUnit && (at - firstUnit) % unitSize < unitHeadBytes;
        if (everyByte() || header || unitHead || at % kSampleStride == 0) offsets.push_back(at);
    }
    return offsets;
}

struct Figures {
    int tried = 0;
    int identical = 0; // read every value as saved, nothing logged
    int repaired = 0;  // found damage, kept what could be found in a fresh file
    int inMemory = 0;  // could not use the file now and played on what it read
    int lost = 0;      // saved values the launch did not read
    int changed = 0;   // values read other than as saved
};

// Thousands of launches: in memory where the machine has a memory-backed folder, as syncing to disk
// plays no part in what a flipped byte does.
fs::path sweepFolder() {
    std::error_code ec;
    return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::path(::testing::TempDir());
}

struct Sweep : ::testing::Test {
    testsupport::TempDir temp{sweepFolder()};
    fs::path original() const { return temp.path() / "original"; }
    fs::path trial() const { return temp.path() / "trial"; }
    static std::string mainName() { return SavedStore::kFileName; }
    static std::string copyName() { return core::SavedStoreCopy::of(SavedStore::kFileName).string(); }

    // The original files, with `pending` left in the save file's journal as a write killed before
    // it returned.
    void makeOriginal(bool pending) {
        {
            auto store = SavedStore::open(original());
            for (const auto& [key, value] : knownValues().items())
                value.is_string() ? store->setString(key, value.get<std::string>()) : store->setInt(key, value);
        }
        ASSERT_TRUE(fs::exists(original() / copyName())) << "the last good copy is kept";
        if (!pending) return;
        // Another connection writes without folding the journal; its files are taken before it closes.
        sqlite3* db = nullptr;
        sqlite3_open((original() / mainName()).c_str(), &db);
        sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
        core::SavedRow row;
        row.key = kPendingKey;
        row.number = kPendingValue;
        sqlite3_stmt* put = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO saved (key, value, seal) VALUES (?1, ?2, ?3)", -1, &put, nullptr);
        core::SavedStoreConnection::bind(put, row);
        ASSERT_EQ(sqlite3_step(put), SQLITE_DONE);
        sqlite3_finalize(put);
        const fs::path copy = temp.path() / "with-journal";
        fs::create_directories(copy);
        for (const auto& entry : fs::directory_iterator(original()))
            fs::copy_file(entry.path(), copy / entry.path().filename());
        sqlite3_close(db);
        fs::remove_all(original());
        fs::rename(copy, original());
        ASSERT_GT(fs::file_size(original() / (mainName() + "-wal")), 0u);
    }

    // Copies the original with the bytes of `flips` (a file and an offset each) damaged and
    // launches on it.
    void launch(const std::vector<std::pair<std::string, std::size_t>>& flips, Flip kind, Figures& figures,
                bool mayLose) {
        fs::remove_all(trial());
        fs::create_directories(trial());
        for (const auto& entry : fs::directory_iterator(original()))
            fs::copy_file(entry.path(), trial() / entry.path().filename());
        std::string where;
        for (const auto& [name, offset] : flips) {
            std::string bytes = readFile(trial() / name);
            bytes[offset] = flipped(bytes[offset], kind);
            writeFile(trial() / name, bytes);
            where += name + " offset " + std::to_string(offset) + " ";
        }
        SCOPED_TRACE(where + (kind == Flip::Inverted ? "inverted" : "low bit"));
        ++figures.tried;

        core::LogCapture log;
        const auto store = SavedStore::open(trial());
        const nlohmann::json values = store->dumpAll();
        for (const auto& [key, value] : values.items()) {
            const bool pending = key == kPendingKey && value == kPendingValue;
            if (!pending && (!knownValues().contains(key) || knownValues()[key] != value)) {
                ++figures.changed;
                ADD_FAILURE() << key << " reads "
                              << value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            }
        }
        for (const auto& [key, value] : knownValues().items()) {
            if (values.contains(key)) continue;
            ++figures.lost;
            if (!mayLose) ADD_FAILURE() << key << " was lost";
        }
        nlohmann::json expected = knownValues();
        if (values.contains(kPendingKey)) expected[kPendingKey] = kPendingValue;
        if (store->backing() != SavedStore::Backing::File) {
            ++figures.inMemory;
        } else if (log.contains("is not a usable database")) {
            ++figures.repaired;
        } else if (values == expected && log.lines().empty()) {
            ++figures.identical;
        } else if (!mayLose) {
            ADD_FAILURE() << "values changed without a repair: " << log.lines().size() << " log lines";
        }
    }

    // One flip at each offset of `name` (of the kinds asked), with `headerBytes`, `unitSize`,
    // `unitHeadBytes` and `firstUnit` describing its layout.
    void sweepFile(const std::string& name, std::size_t headerBytes, std::size_t unitSize, std::size_t unitHeadBytes,
                   std::size_t firstUnit, Figures& figures) {
        const std::size_t size = fs::file_size(original() / name);
        for (const std::size_t at : offsetsOf(size, headerBytes, unitSize, unitHeadBytes, firstUnit)) {
            if (everyByte()) {
                for (const Flip kind : {Flip::Inverted, Flip::LowBit})
                    launch({{name, at}}, kind, figures, false);
            } else {
                launch({{name, at}}, at % 2 == 0 ? Flip::Inverted : Flip::LowBit, figures, false);
            }
        }
    }

    static void print(const char* what, const Figures& f) {
        std::printf("%s: %d launches, %d read identical, %d repaired, %d played in memory, %d values lost, "
                    "%d values changed, 0 crashes\n",
                    what, f.tried, f.identical, f.repaired, f.inMemory, f.lost, f.changed);
    }
};

TEST_F(Sweep, AFlippedByteInTheSaveFileOrItsCopyNeverChangesOrLosesAValue) {
    makeOriginal(false);
    Figures file, copy;
    sweepFile(mainName(), kFileHeaderBytes, kPageSize, kPageHeadBytes, kPageSize, file);
    sweepFile(copyName(), kFileHeaderBytes, kPageSize, kPageHeadBytes, kPageSize, copy);
    print(everyByte() ? "sweep of every byte of the save file, both ways" : "sweep of the save file", file);
    print(everyByte() ? "sweep of every byte of its copy, both ways" : "sweep of its copy", copy);
    for (const Figures& f : {file, copy}) {
        EXPECT_EQ(f.lost, 0);
        EXPECT_EQ(f.changed, 0);
        EXPECT_EQ(f.inMemory, 0) << "a flipped byte is damage, not a reason to give up on the file";
    }
    EXPECT_GT(file.repaired, 0) << "the flips reach the pages that hold the values";
}

TEST_F(Sweep, AFlippedByteInTheJournalOfAnUnfinishedWriteCostsAtMostThatWrite) {
    makeOriginal(true);
    Figures figures;
    sweepFile(mainName(), kFileHeaderBytes, kPageSize, kPageHeadBytes, kPageSize, figures);
    sweepFile(mainName() + "-wal", kJournalHeaderBytes, kFrameHeaderBytes + kPageSize, kFrameHeaderBytes,
              kJournalHeaderBytes, figures);
    print("sweep with a journal", figures);
    EXPECT_EQ(figures.lost, 0);
    EXPECT_EQ(figures.changed, 0);
    EXPECT_EQ(figures.inMemory, 0);
}

// Two bytes flipped at random offsets of the save file and its copy: values may be lost where both
// hold them damaged, but none is ever read other than as saved.
TEST_F(Sweep, TwoFlippedBytesNeverChangeAValueSilently) {
    const char* asked = std::getenv("RAILYARD_STORE_TWO_FLIPS");
    const int launches = asked && std::atoi(asked) > 0 ? std::atoi(asked) : kDefaultTwoFlipLaunches;
    makeOriginal(false);
    const std::size_t mainSize = fs::file_size(original() / mainName());
    const std::size_t copySize = fs::file_size(original() / copyName());
    std::mt19937_64 random(20240917);
    std::uniform_int_distribution<std::size_t> offset(0, mainSize + copySize - 1);
    Figures figures;
    int launchesWithLoss = 0;
    for (int i = 0; i < launches; ++i) {
        std::vector<std::pair<std::string, std::size_t>> flips;
        for (int k = 0; k < 2; ++k) {
            const std::size_t at = offset(random);
            flips.emplace_back(at < mainSize ? mainName() : copyName(), at < mainSize ? at : at - mainSize);
        }
        const int lostBefore = figures.lost;
        launch(flips, i % 2 == 0 ? Flip::Inverted : Flip::LowBit, figures, true);
        if (figures.lost > lostBefore) ++launchesWithLoss;
    }
    print("two flips at random offsets of the save file and its copy", figures);
    std::printf("two flips: %d of %d launches lost values\n", launchesWithLoss, launches);
    EXPECT_EQ(figures.changed, 0);
}

} // namespace
