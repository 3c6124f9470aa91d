// The saved store: values by key, owner-only files, broken files moved aside, and progress that
// survives the process being killed in the middle of a burst of writes.

#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "core/base/Log.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/StateDump.hpp"
#include "core/services/SavedStore.hpp"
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

TEST_F(SavedStoreTest, KeysAndValuesNeverBecomeSql) {
    auto store = SavedStore::open(dir());
    store->setInt("coin", 10);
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
        store->setInt("coin", 1);
        EXPECT_EQ(permissions(temp.path() / "xdg"), 0700u);
        EXPECT_EQ(permissions(nested), 0700u);
        EXPECT_EQ(permissions(nested / SavedStore::kFileName), 0600u);
        EXPECT_EQ(permissions(nested / "save.db-wal"), 0600u);
    }
    ::umask(previous);
}

TEST_F(SavedStoreTest, AFileThatIsNotAUsableDatabaseIsMovedAsideAndAFreshStoreStarts) {
    // A database whose pages were overwritten after its header.
    const auto damagedPages = [](const fs::path& file) {
        {
            auto store = SavedStore::open(file.parent_path());
            for (int i = 0; i < 2000; ++i)
                store->setString("key" + std::to_string(i), std::string(40, 'v'));
        }
        std::string bytes = readFile(file);
        for (std::size_t i = 4096; i < bytes.size() && i < 3 * 4096; ++i)
            bytes[i] = '\xA5';
        writeFile(file, bytes);
    };
    const auto garbage = [](const fs::path& file) {
        fs::create_directories(file.parent_path());
        writeFile(file, std::string(5000, '\x7f') + "not a database");
    };
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
    } cases[] = {{"garbage bytes", garbage}, {"damaged pages", damagedPages}};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir fresh;
        const fs::path folder = fresh.path() / "data";
        const fs::path db = folder / SavedStore::kFileName;
        c.spoil(db);
        const std::string spoiled = readFile(db);

        core::LogCapture log;
        auto store = SavedStore::open(folder);
        ASSERT_EQ(log.count("is not a usable database"), 1u);
        EXPECT_EQ(log.count("started a fresh store"), 1u);
        EXPECT_EQ(store->file(), db) << "on disk, not in memory";
        EXPECT_EQ(store->dumpAll(), nlohmann::json::object());
        EXPECT_TRUE(store->setInt("coin", 3));

        // The old bytes are kept beside it for whoever wants to look.
        int asideFiles = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("save.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos) {
                ++asideFiles;
                EXPECT_EQ(readFile(entry.path()), spoiled);
            }
        }
        EXPECT_EQ(asideFiles, 1);
        store.reset();
        EXPECT_EQ(SavedStore::open(folder)->getInt("coin"), 3);
    }
}

TEST_F(SavedStoreTest, AFolderThatCannotBeMadeLeavesAStoreInMemory) {
    writeFile(temp.path() / "plain-file", "x");
    core::LogCapture log;
    auto store = SavedStore::open(temp.path() / "plain-file" / "data");
    EXPECT_TRUE(log.contains("progress is kept in memory only"));
    EXPECT_TRUE(store->file().empty());
    EXPECT_TRUE(store->setInt("coin", 2));
    EXPECT_EQ(store->getInt("coin"), 2);
}

TEST_F(SavedStoreTest, DefaultFolderFollowsXdgDataHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string keepXdg = oldXdg ? oldXdg : "";
    const char* oldHome = std::getenv("HOME");
    const std::string keepHome = oldHome ? oldHome : "";

    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(SavedStore::defaultDirectory(), fs::path("/data/home/railyard"));
    ::setenv("HOME", "/home/player", 1);
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(SavedStore::defaultDirectory(), fs::path("/home/player/.local/share/railyard"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(SavedStore::defaultDirectory(), fs::path("/home/player/.local/share/railyard"));

    if (oldXdg) ::setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
    if (oldHome) ::setenv("HOME", keepHome.c_str(), 1);
}

TEST_F(SavedStoreTest, TheSavedSectionOfTheStateDumpShowsTheWholeStore) {
    SavedStore::registerStateDump();
    SavedStore& store = SavedStore::openInstance(dir());
    store.setInt("coin", 42);
    store.setString("selectedvan", "vanchinh");
    core::Scene scene;
    EXPECT_EQ(core::StateDump::build(scene)["saved"], (nlohmann::json{{"coin", 42}, {"selectedvan", "vanchinh"}}));
    SavedStore::closeInstance();
    EXPECT_EQ(core::StateDump::build(scene)["saved"], nlohmann::json::object());
}

// A child writes numbered values and reports each write that returned through a pipe; it is
// killed at random moments. Whatever it reported must be there afterwards, in a sound file.
TEST_F(SavedStoreTest, EveryWriteThatReturnedSurvivesAKillAtAnyMoment) {
    constexpr int kRounds = 6;
    constexpr int kBurst = 400; // more than any child lives to write
    std::mt19937 random(20240611);
    int next = 0;
    for (int round = 0; round < kRounds; ++round) {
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
        auto store = SavedStore::open(dir());
        EXPECT_FALSE(log.contains("not a usable database"));
        for (int i = 0; i <= reported; ++i) {
            ASSERT_EQ(store->getInt("n" + std::to_string(i), -1), i) << "write " << i << " was lost";
            ASSERT_EQ(store->getString("s" + std::to_string(i)), "value " + std::to_string(i));
        }
        next = reported + 1;
    }
}

} // namespace
