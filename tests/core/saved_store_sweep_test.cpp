// The store sweep: a real save file with known values, one byte flipped at a sample of offsets
// across it (the header, the schema, the table and index pages, and the journal of a write that was
// killed before it returned). Every launch either reads the same values or repairs the file keeping
// every value that can still be read; none aborts and none reads a value other than the one saved.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/base/Log.hpp"
#include "core/services/SavedStore.hpp"
#include "core/services/SavedStoreConnection.hpp"
#include "support/TempDir.hpp"

namespace {

using core::SavedStore;
namespace fs = std::filesystem;

constexpr int kStride = 7;         // every 7th byte past the headers
constexpr int kPageHeadBytes = 16; // every byte of each page's header and first cell pointers
constexpr int kFileHeaderBytes = 100;
constexpr int kJournalHeaderBytes = 32;
constexpr int kFrameHeaderBytes = 24;
// The key of the write that was killed after it reached the journal and before it returned: it may
// read as saved or as absent.
constexpr const char* kPendingKey = "canshowrateus";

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

// The rows a plain scan reads from a file, as SQLite gives them, up to the first error.
std::map<std::string, std::string> scannedRows(const fs::path& file) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, quote(value), seal FROM saved", -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW) {
                const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
                if (key && value) rows[key] = std::string(value) + "|" + std::to_string(sqlite3_column_int64(s, 2));
            }
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return rows;
}

// The offsets flipped in one file: every byte of its headers, a stride through the rest.
std::vector<std::size_t> sampleOffsets(std::size_t size, std::size_t headerBytes, std::size_t unitSize,
                                       std::size_t unitHeadBytes, std::size_t firstUnit) {
    std::vector<std::size_t> offsets;
    for (std::size_t at = 0; at < size; ++at) {
        const bool header = at < headerBytes;
        const bool unitHead = at >= firstUnit && (at - firstUnit) % unitSize < unitHeadBytes;
        if (header || unitHead || at % kStride == 0) offsets.push_back(at);
    }
    return offsets;
}

struct Figures {
    int tried = 0;
    int identical = 0; // read every value as saved, nothing logged
    int repaired = 0;  // found damage, kept what could be read in a fresh file
    int inMemory = 0;  // could not use the file now and played on what it read
    int lost = 0;      // values a plain scan of the damaged file still read that the launch did not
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

    // The original file, with `pending` left in its journal as a write killed before it returned.
    void makeOriginal(bool pending) {
        {
            auto store = SavedStore::open(original());
            for (const auto& [key, value] : knownValues().items())
                value.is_string() ? store->setString(key, value.get<std::string>()) : store->setInt(key, value);
        }
        if (!pending) return;
        // Another connection writes without folding the journal; its files are taken before it closes.
        sqlite3* db = nullptr;
        sqlite3_open((original() / SavedStore::kFileName).c_str(), &db);
        sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
        core::SavedRow row;
        row.key = kPendingKey;
        row.number = -11;
        sqlite3_stmt* put = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO saved (key, value, seal) VALUES (?1, ?2, ?3)", -1, &put, nullptr);
        core::SavedStoreConnection::bind(put, row);
        ASSERT_EQ(sqlite3_step(put), SQLITE_DONE);
        sqlite3_finalize(put);
        const fs::path copy = temp.path() / "with-journal";
        fs::create_directories(copy);
        for (const char* suffix : {"", "-wal"})
            fs::copy_file(original() / (std::string(SavedStore::kFileName) + suffix),
                          copy / (std::string(SavedStore::kFileName) + suffix));
        sqlite3_close(db);
        fs::remove_all(original());
        fs::rename(copy, original());
        ASSERT_GT(fs::file_size(original() / "save.db-wal"), 0u);
    }

    // Copies the original with one byte of `name` flipped and launches on it.
    void tryFlip(const std::string& name, std::size_t offset, const std::map<std::string, std::string>& saved,
                 Figures& figures) {
        SCOPED_TRACE(name + " offset " + std::to_string(offset));
        fs::remove_all(trial());
        fs::create_directories(trial());
        for (const auto& entry : fs::directory_iterator(original()))
            fs::copy_file(entry.path(), trial() / entry.path().filename());
        std::string bytes = readFile(trial() / name);
        bytes[offset] = static_cast<char>(~bytes[offset]);
        writeFile(trial() / name, bytes);
        ++figures.tried;

        // What a plain scan still reads intact is readable: the launch must keep all of it.
        const fs::path scanned = temp.path() / "scanned";
        fs::remove_all(scanned);
        fs::copy(trial(), scanned);
        std::vector<std::string> readable;
        for (const auto& [key, row] : scannedRows(scanned / SavedStore::kFileName)) {
            const auto it = saved.find(key);
            if (it != saved.end() && it->second == row) readable.push_back(key);
        }

        core::LogCapture log;
        const auto store = SavedStore::open(trial());
        const nlohmann::json values = store->dumpAll();
        const bool repaired = log.contains("is not a usable database");
        for (const auto& [key, value] : values.items()) {
            const bool pending = key == kPendingKey && value == -11;
            if (!pending && (!knownValues().contains(key) || knownValues()[key] != value)) {
                ++figures.changed;
                ADD_FAILURE() << key << " reads "
                              << value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            }
        }
        for (const std::string& key : readable) {
            if (!values.contains(key)) {
                ++figures.lost;
                ADD_FAILURE() << key << " could still be read but was not kept";
            }
        }
        nlohmann::json expected = knownValues();
        if (values.contains(kPendingKey)) expected[kPendingKey] = -11;
        if (store->backing() != SavedStore::Backing::File) {
            ++figures.inMemory;
        } else if (repaired) {
            ++figures.repaired;
        } else if (values == expected && log.lines().empty()) {
            ++figures.identical;
        } else {
            ADD_FAILURE() << "values changed without a repair: " << log.lines().size() << " log lines";
        }
    }

    Figures sweep(bool pending) {
        makeOriginal(pending);
        std::map<std::string, std::string> saved = scannedRows(original() / SavedStore::kFileName);
        Figures figures;
        const std::string db = readFile(original() / SavedStore::kFileName);
        const std::size_t pageSize = 4096;
        for (const std::size_t at : sampleOffsets(db.size(), kFileHeaderBytes, pageSize, kPageHeadBytes, pageSize))
            tryFlip(SavedStore::kFileName, at, saved, figures);
        if (pending) {
            const std::string journal = readFile(original() / "save.db-wal");
            for (const std::size_t at : sampleOffsets(journal.size(), kJournalHeaderBytes, kFrameHeaderBytes + pageSize,
                                                      kFrameHeaderBytes, kJournalHeaderBytes))
                tryFlip("save.db-wal", at, saved, figures);
        }
        std::printf("sweep%s: %d offsets tried, %d read identical, %d repaired, %d played in memory, "
                    "%d readable values lost, %d values changed\n",
                    pending ? " with a journal" : "", figures.tried, figures.identical, figures.repaired,
                    figures.inMemory, figures.lost, figures.changed);
        return figures;
    }
};

TEST_F(Sweep, AFlippedByteInTheSaveFileNeverChangesOrLosesAReadableValue) {
    const Figures figures = sweep(false);
    EXPECT_EQ(figures.lost, 0);
    EXPECT_EQ(figures.changed, 0);
    EXPECT_EQ(figures.inMemory, 0) << "a flipped byte is damage, not a reason to give up on the file";
    EXPECT_GT(figures.repaired, 0) << "the sample reaches the pages that hold the values";
}

TEST_F(Sweep, AFlippedByteInTheJournalOfAnUnfinishedWriteCostsAtMostThatWrite) {
    const Figures figures = sweep(true);
    EXPECT_EQ(figures.lost, 0);
    EXPECT_EQ(figures.changed, 0);
    EXPECT_EQ(figures.inMemory, 0);
}

} // namespace
