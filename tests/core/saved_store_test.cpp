// The saved store: values by key, owner-only files, damaged files repaired, files that cannot be
// used right now left alone, and progress that survives the process being killed in the middle of
// a burst of writes.

#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "core/base/Log.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/StateDump.hpp"
#include "core/services/SavedStore.hpp"
#include "core/services/SavedStoreCopy.hpp"
#include "support/ChildProcess.hpp"
#include "support/HeapCounter.hpp"
#include "support/TempDir.hpp"

namespace {

using core::SavedStore;
namespace fs = std::filesystem;

mode_t permissions(const fs::path& p) {
    struct stat s {};
    ::stat(p.c_str(), &s);
    return s.st_mode & 0777;
}

// SQLite's own verdict on the file, read without the store.
std::string integrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return verdict;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The files named like the damaged-file copies the store keeps (journals not counted).
std::vector<fs::path> asideFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("save.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos)
            found.push_back(entry.path());
    }
    return found;
}

// A raw connection beside the store's, as another program would hold one.
struct RawConnection {
    sqlite3* db = nullptr;
    explicit RawConnection(const fs::path& file) { sqlite3_open(file.c_str(), &db); }
    ~RawConnection() { sqlite3_close(db); }
    void run(const char* sql) const { ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
    std::string pragma(const char* sql) const {
        sqlite3_stmt* s = nullptr;
        std::string out = "no answer";
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return out;
    }
};

// What a launch in a child process saw: the values it played on, its log and where it kept them.
struct Launch {
    nlohmann::json values;
    std::vector<std::string> log;
    int backing = -1;
    bool wroteInMemory = false;
};

// Opens the store in a child process (so that locks held here are another program's) after
// `setUpChild` ran there, and reports what it played on.
Launch launchInChild(const fs::path& folder, const std::function<void()>& setUpChild) {
    const nlohmann::json report = testsupport::inChild([&] {
        setUpChild();
        nlohmann::json seen;
        core::LogCapture log;
        auto store = SavedStore::open(folder);
        seen["values"] = store->dumpAll();
        seen["backing"] = static_cast<int>(store->backing());
        // Kept for later, in memory at once.
        seen["wrote"] = !store->setInt("coin", 1) && store->getInt("coin") == 1 && store->keptWrites() == 1;
        seen["log"] = log.lines();
        return seen;
    });
    Launch launch;
    if (report.contains("failed")) return launch;
    launch.values = report["values"];
    launch.log = report["log"].get<std::vector<std::string>>();
    launch.backing = report["backing"];
    launch.wroteInMemory = report["wrote"];
    return launch;
}

// Saves { key: int or text } in the store in `folder`.
void saveValues(const fs::path& folder, const nlohmann::json& values) {
    auto store = SavedStore::open(folder);
    for (const auto& [key, value] : values.items())
        value.is_string() ? store->setString(key, value.get<std::string>()) : store->setInt(key, value.get<int>());
}

struct SavedStoreTest : ::testing::Test {
    testsupport::TempDir temp;
    fs::path dir() const { return temp.path() / "data"; }
    fs::path file() const { return dir() / SavedStore::kFileName; }
};

TEST_F(SavedStoreTest, KeepsIntsAndStringsAcrossReopening) {
    {
        auto store = SavedStore::open(dir());
        EXPECT_EQ(store->getInt("coin", -1), -1) << "absent: the default";
        EXPECT_EQ(store->getString("nowcharacter", "none"), "none");
        EXPECT_FALSE(store->has("coin"));
        EXPECT_TRUE(store->setInt("coin", 1234));
        EXPECT_TRUE(store->setInt("coin", -5)); // overwrite
        EXPECT_TRUE(store->setString("nowcharacter", "nvgirl"));
        EXPECT_TRUE(store->setInt("hd", 1));
        EXPECT_TRUE(store->remove("hd"));
        EXPECT_TRUE(store->remove("never-there"));
        // A key names one value of one type: the other type reads as the default.
        EXPECT_EQ(store->getInt("nowcharacter", 7), 7);
        EXPECT_EQ(store->getString("coin", "x"), "x");
    }
    auto store = SavedStore::open(dir());
    EXPECT_EQ(store->getInt("coin"), -5);
    EXPECT_EQ(store->getString("nowcharacter"), "nvgirl");
    EXPECT_FALSE(store->has("hd"));
    EXPECT_EQ(store->dumpAll(), (nlohmann::json{{"coin", -5}, {"nowcharacter", "nvgirl"}}));
}

// Once open, the store answers from memory: a read costs no query and no allocation, and what
// another program writes into the file (or a lock it holds) does not change what the game reads.
TEST_F(SavedStoreTest, ReadsComeFromMemoryOnceOpen) {
    auto store = SavedStore::open(dir());
    ASSERT_TRUE(store->setInt("coin", 1234));
    ASSERT_TRUE(store->setString("nowcharacter", "nvgirl"));
    RawConnection other(file());
    other.run("UPDATE saved SET value = 99 WHERE key = 'coin'");
    other.run("BEGIN IMMEDIATE; UPDATE saved SET value = 98 WHERE key = 'coin'");

    // The last good copy's thread is writing the values just set meanwhile: only the reads count.
    const std::size_t before = testsupport::heapAllocationsOnThisThread();
    int coins = 0;
    bool present = false;
    for (int i = 0; i < 100; ++i) {
        coins += store->getInt("coin");
        present = store->has("nowcharacter") && !store->has("hd");
    }
    EXPECT_EQ(testsupport::heapAllocationsOnThisThread() - before, 0u) << "a read allocates nothing";
    EXPECT_EQ(coins, 100 * 1234);
    EXPECT_TRUE(present);
    EXPECT_EQ(store->getString("nowcharacter"), "nvgirl");
    EXPECT_EQ(store->dumpAll(), (nlohmann::json{{"coin", 1234}, {"nowcharacter", "nvgirl"}}));
}

// A write together that fails leaves memory as it was, as well as the file; inside it, reads see
// the writes made so far (a purchase reads the wallet it has just charged).
TEST_F(SavedStoreTest, AWriteTogetherThatFailsChangesNothingInMemoryOrOnDisk) {
    auto store = SavedStore::open(dir());
    ASSERT_TRUE(store->setInt("coin", 1000));
    ASSERT_TRUE(store->setString("nowcharacter", "nvgirl"));
    int seenInside = 0;
    EXPECT_FALSE(store->writeTogether([&] {
        if (!store->setInt("coin", 400) || !store->setInt("santa", 1) || !store->remove("nowcharacter")) return false;
        seenInside = store->getInt("coin") + store->getInt("santa");
        return store->setInt("coin", 300) && false; // the purchase is called off
    }));
    EXPECT_EQ(seenInside, 401);
    const nlohmann::json before = {{"coin", 1000}, {"nowcharacter", "nvgirl"}};
    EXPECT_EQ(store->dumpAll(), before);
    store.reset();
    EXPECT_EQ(SavedStore::open(dir())->dumpAll(), before);
}

// A write together inside another (a reward's purchase inside the claim that gives it) is part of
// it: one that fails is undone alone, and the rest reaches the file with the outer one.
TEST_F(SavedStoreTest, AWriteTogetherInsideAnotherIsPartOfItAndFailsAlone) {
    auto store = SavedStore::open(dir());
    ASSERT_TRUE(store->setInt("coin", 100));
    EXPECT_TRUE(store->writeTogether([&] {
        store->setInt("calendar.day", 2);
        const bool refused = !store->writeTogether([&] {
            store->addInt("coin", -500);
            store->setInt("santa", 1);
            return false; // too few coins
        });
        const bool given = store->writeTogether([&] { return store->addInt("key", 3); });
        return refused && given && store->getInt("coin") == 100 && !store->has("santa");
    }));
    const nlohmann::json expected = {{"calendar.day", 2}, {"coin", 100}, {"key", 3}};
    EXPECT_EQ(store->dumpAll(), expected);
    EXPECT_EQ(store->keptWrites(), 0u);
    store.reset();
    EXPECT_EQ(SavedStore::open(dir())->dumpAll(), expected);
}

TEST_F(SavedStoreTest, KeysAndValuesNeverBecomeSql) {
    auto store = SavedStore::open(dir());
    ASSERT_TRUE(store->setInt("coin", 10));
    const std::string hostile = "x'); DROP TABLE saved; --";
    EXPECT_TRUE(store->setString(hostile, hostile));
    EXPECT_EQ(store->getString(hostile), hostile);
    EXPECT_EQ(store->getInt("coin"), 10);
}

TEST_F(SavedStoreTest, FolderAndFileAreTheOwnersOnly) {
    const mode_t previous = ::umask(0); // even under the laxest umask
    const fs::path nested = temp.path() / "xdg" / "railyard";
    {
        auto store = SavedStore::open(nested);
        ASSERT_TRUE(store->setInt("coin", 1));
        EXPECT_EQ(permissions(temp.path() / "xdg"), 0700u);
        EXPECT_EQ(permissions(nested), 0700u);
        EXPECT_EQ(permissions(nested / SavedStore::kFileName), 0600u);
        EXPECT_EQ(permissions(nested / "save.db-wal"), 0600u);
    }
    ::umask(previous);
}

// A file that is not a database, or one whose pages were overwritten, is kept aside and a fresh
// store starts with every value that can still be found: all of them where the last good copy is
// there, and those whose bytes survived where it is not.
TEST_F(SavedStoreTest, AFileThatIsNotAUsableDatabaseIsMovedAsideAndAFreshStoreStartsWithWhatCanBeFound) {
    constexpr int kKeys = 2000;
    constexpr std::size_t kFrom = 4096, kTo = 3 * 4096; // the second and third pages: the table's root
    const std::string value(40, 'v');
    // A database of many values whose pages were overwritten after its header; the values whose
    // records lay elsewhere are what survived.
    const auto damagedPages = [&](const fs::path& file, bool withCopy, nlohmann::json& survived) {
        {
            auto store = SavedStore::open(file.parent_path());
            ASSERT_TRUE(store->writeTogether([&] {
                for (int i = 0; i < kKeys; ++i)
                    store->setString("key" + std::to_string(i), value);
                return true;
            }));
        }
        if (!withCopy) fs::remove(core::SavedStoreCopy::of(file));
        std::string bytes = readFile(file);
        for (int i = 0; i < kKeys; ++i) {
            const std::string key = "key" + std::to_string(i);
            const std::size_t at = bytes.find(key + value);
            // its record: a few bytes of header before the key, the value and the seal after it
            const bool intact = at != std::string::npos && (at + key.size() + value.size() + 8 < kFrom || at > kTo + 8);
            if (withCopy || intact) survived[key] = value;
        }
        for (std::size_t i = kFrom; i < bytes.size() && i < kTo; ++i)
            bytes[i] = '\xA5';
        writeFile(file, bytes);
    };
    struct Case {
        const char* name;
        std::function<void(const fs::path&, nlohmann::json&)> spoil;
    } cases[] = {{"garbage bytes",
                  [](const fs::path& file, nlohmann::json&) {
                      fs::create_directories(file.parent_path());
                      writeFile(file, std::string(5000, '\x7f') + "not a database");
                  }},
                 {"damaged pages, with the last good copy",
                  [&](const fs::path& file, nlohmann::json& survived) { damagedPages(file, true, survived); }},
                 {"damaged pages, and no copy",
                  [&](const fs::path& file, nlohmann::json& survived) { damagedPages(file, false, survived); }}};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir fresh;
        const fs::path folder = fresh.path() / "data";
        const fs::path db = folder / SavedStore::kFileName;
        nlohmann::json survived = nlohmann::json::object();
        c.spoil(db, survived);
        const std::string spoiled = readFile(db);

        core::LogCapture log;
        auto store = SavedStore::open(folder);
        ASSERT_EQ(log.count("is not a usable database"), 1u);
        EXPECT_EQ(log.count("started a fresh store"), 1u);
        EXPECT_EQ(store->file(), db) << "on disk, not in memory";
        const nlohmann::json found = store->dumpAll();
        EXPECT_EQ(found.size(), survived.size());
        EXPECT_TRUE(found == survived) << "every value found is the one saved, and none that survived is lost";
        EXPECT_TRUE(store->setInt("coin", 3));

        // The old bytes are kept beside it for whoever wants to look.
        const std::vector<fs::path> aside = asideFiles(folder);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), spoiled);
        store.reset();
        EXPECT_EQ(SavedStore::open(folder)->getInt("coin"), 3);
    }
}

// A full disk, a read-only folder or file, or a lock another program holds says nothing about the
// bytes in the file: the game plays on what it could read, says so once, writes nothing that could
// replace the file, and the next start finds the progress as it was.
TEST_F(SavedStoreTest, AFileThatCannotBeUsedNowIsLeftAsItWasWhileTheGamePlaysInMemory) {
    const nlohmann::json saved = {{"coin", 1234}, {"nowcharacter", "nvgirl"}};
    const auto fullDisk = [] {
        ::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails as on a full disk instead
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
    };
    const auto holdExclusively = [](const fs::path& file) {
        auto other = std::make_unique<RawConnection>(file);
        other->run("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE saved SET value = value");
        return other;
    };
    const auto readInRollbackMode = [](const fs::path& file) {
        RawConnection(file).run("PRAGMA journal_mode=DELETE");
        auto reader = std::make_unique<RawConnection>(file);
        reader->run("BEGIN; SELECT count(*) FROM saved");
        return reader;
    };
    const auto nothing = [] {};
    const auto noLock = [](const fs::path&) { return std::unique_ptr<RawConnection>(); };
    struct Case {
        const char* name;
        std::function<std::unique_ptr<RawConnection>(const fs::path&)> otherProgram;
        std::function<void()> inChild;
        mode_t folderMode;
        mode_t fileMode;
    } cases[] = {
        {"a full disk", noLock, fullDisk, 0700, 0600},
        {"a read-only folder", noLock, testsupport::dropPermissionOverride, 0500, 0600},
        {"a read-only file", noLock, testsupport::dropPermissionOverride, 0700, 0400},
        // even readers are kept out: the last good copy is read
        {"another program holds the file", holdExclusively, nothing, 0700, 0600},
        {"a reader holds a rollback-journal store", readInRollbackMode, nothing, 0700, 0600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir fresh;
        const fs::path folder = fresh.path() / "data";
        const fs::path db = folder / SavedStore::kFileName;
        saveValues(folder, saved);
        std::unique_ptr<RawConnection> other = c.otherProgram(db);
        const std::string before = readFile(db);
        ::chmod(db.c_str(), c.fileMode);
        ::chmod(folder.c_str(), c.folderMode);
        const Launch launch = launchInChild(folder, c.inChild);
        ::chmod(folder.c_str(), 0700);
        ::chmod(db.c_str(), 0600);
        other.reset();

        EXPECT_EQ(launch.log.size(), 1u) << "one line says so";
        const std::string line = launch.log.empty() ? "" : launch.log[0];
        EXPECT_NE(line.find("cannot be used now"), std::string::npos) << line;
        EXPECT_NE(line.find("the writes of this run are kept"), std::string::npos) << line;
        EXPECT_EQ(launch.values, saved) << "played on the progress, never on the defaults";
        EXPECT_EQ(launch.backing, static_cast<int>(SavedStore::Backing::MemoryCopy));
        EXPECT_TRUE(launch.wroteInMemory) << "a write is kept in memory for later";
        EXPECT_TRUE(asideFiles(folder).empty()) << "nothing is moved aside";
        EXPECT_EQ(readFile(db), before) << "nothing is written over the file";

        core::LogCapture log;
        auto next = SavedStore::open(folder);
        EXPECT_EQ(next->dumpAll(), saved) << "the next start finds the progress intact";
        EXPECT_EQ(next->backing(), SavedStore::Backing::File);
        EXPECT_TRUE(log.lines().empty());
    }
}

// SQLite's quick check passes these files, yet a value reads wrong or not at all. The store finds
// it, keeps every value in a fresh file (the damaged one from the last good copy) and the damaged
// file beside it, and says so once.
TEST_F(SavedStoreTest, DamageTheQuickCheckMissesIsRepairedKeepingEveryValue) {
    struct Case {
        const char* name;
        const char* object; // the table or index whose page is changed
        std::string from;
        std::string to;
        nlohmann::json kept;
    } cases[] = {
        {"a saved text changed on disk",
         "saved",
         "nowcharacternvgirl",
         "nowcharacternvgirm",
         {{"coin", 1234}, {"key", 7}, {"nowcharacter", "nvgirl"}}},
        {"a key in the index changed on disk",
         "sqlite_autoindex_saved_1",
         "key",
         "kez",
         {{"coin", 1234}, {"key", 7}, {"nowcharacter", "nvgirl"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir fresh;
        const fs::path folder = fresh.path() / "data";
        const fs::path db = folder / SavedStore::kFileName;
        saveValues(folder, {{"coin", 1234}, {"key", 7}, {"nowcharacter", "nvgirl"}});
        int page = 0;
        int pageSize = 0;
        {
            RawConnection raw(db);
            pageSize = std::stoi(raw.pragma("PRAGMA page_size"));
            page = std::stoi(
                raw.pragma(("SELECT pageno FROM dbstat WHERE name = '" + std::string(c.object) + "'").c_str()));
        }
        std::string bytes = readFile(db);
        const std::size_t start = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(pageSize);
        const std::size_t at = bytes.find(c.from, start);
        ASSERT_LT(at, start + static_cast<std::size_t>(pageSize));
        bytes.replace(at, c.to.size(), c.to);
        writeFile(db, bytes);
        ASSERT_EQ(RawConnection(db).pragma("PRAGMA quick_check"), "ok") << "the quick check passes this file";

        core::LogCapture log;
        auto store = SavedStore::open(folder);
        EXPECT_EQ(log.lines().size(), 1u);
        const std::string line = log.lines().empty() ? "" : log.lines()[0];
        EXPECT_NE(line.find("is not a usable database"), std::string::npos) << line;
        EXPECT_EQ(store->dumpAll(), c.kept);
        EXPECT_EQ(store->backing(), SavedStore::Backing::File);
        const std::vector<fs::path> aside = asideFiles(folder);
        EXPECT_EQ(aside.size(), 1u);
        for (const fs::path& kept : aside)
            EXPECT_EQ(readFile(kept), bytes) << "the damaged bytes are kept beside the fresh file";
        store.reset();

        core::LogCapture again;
        EXPECT_EQ(SavedStore::open(folder)->dumpAll(), c.kept);
        EXPECT_TRUE(again.lines().empty()) << "the fresh file is sound";
        EXPECT_EQ(integrityCheck(db), "ok");
    }
}

// Polls the store as the frames do until it has saved what it kept, for at most a few seconds.
bool savedKeptWrites(SavedStore& store) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (store.keptWrites() > 0 && std::chrono::steady_clock::now() < until) {
        ::usleep(20'000);
        store.poll();
    }
    return store.keptWrites() == 0;
}

// Something other than a file in the save file's place (a named pipe would block the game forever
// on its first read), or in its folder's, is left alone and never opened: the game plays on in
// memory and saves what it kept once the way is clear.
TEST_F(SavedStoreTest, WhatStandsInTheSaveFilesPlaceIsLeftAloneAndTheWritesSavedOnceItGoes) {
    struct Case {
        const char* name;
        fs::path folder;
        fs::path obstacle;
        fs::file_type kind;
        std::function<void()> place;
        const char* said;
    } cases[] = {
        {"a named pipe as the save file", dir(), file(), fs::file_type::fifo,
         [this] {
             fs::create_directories(dir());
             ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
         },
         "is a named pipe, not a save file"},
        {"a file where the folder should be", temp.path() / "plain" / "data", temp.path() / "plain",
         fs::file_type::regular, [this] { writeFile(temp.path() / "plain", "x"); }, "cannot create"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.place();
        core::LogCapture log;
        const auto started = std::chrono::steady_clock::now();
        auto store = SavedStore::open(c.folder);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << "never waited on";
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(c.said), std::string::npos) << log.lines()[0];
        EXPECT_EQ(store->backing(), SavedStore::Backing::Memory);
        EXPECT_FALSE(store->addInt("coin", 2)) << "kept for later";
        EXPECT_FALSE(store->addInt("key", 1));
        EXPECT_EQ(store->getInt("coin"), 2);
        store->poll();
        EXPECT_EQ(fs::symlink_status(c.obstacle).type(),
                  c.name[2] == 'n' ? fs::file_type::fifo : fs::file_type::regular)
            << "left as it was";

        fs::remove(c.obstacle);
        ASSERT_TRUE(savedKeptWrites(*store));
        EXPECT_EQ(store->backing(), SavedStore::Backing::File);
        EXPECT_TRUE(log.contains("takes writes again"));
        store.reset();
        EXPECT_EQ(SavedStore::open(c.folder)->dumpAll(), (nlohmann::json{{"coin", 2}, {"key", 1}}));
    }
}

// What stands in the place of SQLite's journal or index (a named pipe SQLite would wait on for
// ever, a folder it cannot open, a link to somewhere else) is none of SQLite's: it is moved aside
// and the store goes on with its file, losing nothing.
TEST_F(SavedStoreTest, WhatStandsInThePlaceOfTheJournalOrIndexIsMovedAsideAndNothingIsLost) {
    const nlohmann::json saved = {{"coin", 1234}, {"key", 7}};
    struct Case {
        const char* name;
        const char* suffix;
        std::function<void(const fs::path&)> place;
    } cases[] = {
        {"a named pipe as the journal", "-wal", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a folder as the index", "-shm", [](const fs::path& p) { fs::create_directory(p); }},
        {"a link as the journal", "-wal",
         [this](const fs::path& p) { fs::create_symlink(temp.path() / "elsewhere", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir fresh;
        const fs::path folder = fresh.path() / "data";
        saveValues(folder, saved);
        const fs::path companion = (folder / SavedStore::kFileName).string() + c.suffix;
        c.place(companion);

        core::LogCapture log;
        const auto started = std::chrono::steady_clock::now();
        auto store = SavedStore::open(folder);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << "never waited on";
        EXPECT_EQ(log.count("moved " + companion.string()), 1u);
        EXPECT_EQ(store->backing(), SavedStore::Backing::File);
        EXPECT_EQ(store->dumpAll(), saved);
        EXPECT_TRUE(store->addInt("coin", 10)) << "on disk at once";
        store.reset();
        core::LogCapture again;
        EXPECT_EQ(SavedStore::open(folder)->getInt("coin"), 1244);
        EXPECT_TRUE(again.lines().empty());
    }
}

// A table page whose rows are out of order (a file the fuzzer made) once walked the repair in
// circles; the walk only ever moves on.
TEST_F(SavedStoreTest, AFileWhoseRowsAreOutOfOrderIsRepairedAtOnce) {
    fs::create_directories(dir());
    fs::copy_file(fs::path(RAILYARD_TEST_DIR) / "corpus" / "saved_store" / "rows_out_of_order", file());
    core::LogCapture log;
    const auto started = std::chrono::steady_clock::now();
    auto store = SavedStore::open(dir());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(log.count("is not a usable database"), 1u);
    EXPECT_EQ(store->backing(), SavedStore::Backing::File);
    EXPECT_TRUE(store->setInt("coin", 3));
}

TEST_F(SavedStoreTest, TheSavedSectionOfTheStateDumpShowsTheWholeStore) {
    SavedStore::registerStateDump();
    SavedStore& store = SavedStore::openInstance(dir());
    ASSERT_TRUE(store.setInt("coin", 42));
    ASSERT_TRUE(store.setString("selectedvan", "vanchinh"));
    core::Scene scene;
    EXPECT_EQ(core::StateDump::build(scene)["saved"], (nlohmann::json{{"coin", 42}, {"selectedvan", "vanchinh"}}));
    SavedStore::closeInstance();
    EXPECT_EQ(core::StateDump::build(scene)["saved"], nlohmann::json::object());
}

// How many times the durability test kills a writer: a short run in the test command, or the
// number in RAILYARD_STORE_KILLS (the long run, ctest -L long, kills 1,000 times).
int killRounds() {
    constexpr int kShortRun = 12;
    const char* asked = std::getenv("RAILYARD_STORE_KILLS");
    return asked && std::atoi(asked) > 0 ? std::atoi(asked) : kShortRun;
}

// A child writes numbered values and reports each write that returned through a pipe; it is
// killed at random moments. Whatever it reported must be there afterwards, in a sound file.
TEST_F(SavedStoreTest, EveryWriteThatReturnedSurvivesAKillAtAnyMoment) {
    const int rounds = killRounds();
    constexpr int kBurst = 400; // more than any child lives to write
    std::mt19937 random(20240611);
    int next = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            core::Log::setEcho(false);
            auto store = SavedStore::open(dir());
            for (int i = next; i < next + kBurst; ++i) {
                if (!store->setInt("n" + std::to_string(i), i)) ::_exit(2);
                if (!store->setString("s" + std::to_string(i), "value " + std::to_string(i))) ::_exit(2);
                if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(3);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        // Let it get some way in, then kill it wherever it is: between writes or inside one.
        const int before = std::uniform_int_distribution<int>(5, 60)(random);
        int reported = next - 1;
        for (int got = 0; got < before && ::read(fds[0], &reported, sizeof reported) == sizeof reported; ++got) {
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
        ::kill(child, SIGKILL);
        int value = 0;
        while (::read(fds[0], &value, sizeof value) == sizeof value)
            reported = value;
        ::close(fds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child must not finish its burst before the kill";
        ASSERT_GE(reported, next) << "the child reported no write";

        EXPECT_EQ(integrityCheck(file()), "ok");
        core::LogCapture log;
        const nlohmann::json saved = SavedStore::open(dir())->dumpAll();
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        for (int i = 0; i <= reported; ++i) {
            const std::string n = std::to_string(i);
            ASSERT_EQ(saved.value("n" + n, -1), i) << "write " << i << " was lost";
            ASSERT_EQ(saved.value("s" + n, ""), "value " + n) << "write " << i << " was lost";
        }
        next = reported + 1;
    }
    std::printf("saved store: %d kills, %d confirmed writes of each kind, none lost\n", rounds, next);
}

} // namespace
