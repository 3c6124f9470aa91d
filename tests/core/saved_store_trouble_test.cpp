// Trouble that passes, against the real store and the real file system: another program holding
// the save file, a full disk, a read-only folder. While it lasts the game plays on with every coin
// and key it earns in memory, no write holds a frame for more than a few milliseconds, and one
// line says so; once it passes everything earned is saved, merged into what the file holds, and
// is there at the next launch.

#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "core/base/Log.hpp"
#include "core/services/SavedStore.hpp"
#include "core/services/SavedStoreConnection.hpp"
#include "support/ChildProcess.hpp"
#include "support/TempDir.hpp"

namespace {

using core::SavedStore;
using nlohmann::json;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// No write, and no try to save what is kept, holds a frame longer than this (the store waits a
// few milliseconds on another program; the rest is a slow machine's margin).
constexpr auto kMostAFrameWaits = std::chrono::milliseconds(50);

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Polls the store as the frames do until it has saved what it kept, for at most a few seconds;
// reports the longest poll.
bool savedKeptWrites(SavedStore& store, double& longestPollMs) {
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (store.keptWrites() > 0 && Clock::now() < until) {
        ::usleep(20'000);
        const auto start = Clock::now();
        store.poll();
        longestPollMs = std::max(longestPollMs, millisecondsSince(start));
    }
    return store.keptWrites() == 0;
}

void save(const fs::path& folder, const json& values) {
    auto store = SavedStore::open(folder);
    for (const auto& [key, value] : values.items())
        value.is_string() ? store->setString(key, value.get<std::string>()) : store->setInt(key, value.get<int>());
}

// A session's earnings while the trouble lasts, as the game writes them: coins and keys added, a
// best score offered, the start-up's initial values, a frame's poll between writes. Reports the
// longest a write or a poll held its frame and whether every write was kept for later.
struct Earnings {
    int coins = 0;
    int keys = 0;
    double longestMs = 0.0;
    bool allKept = true;
};
Earnings earnWhileInTrouble(SavedStore& store, int rounds) {
    Earnings e;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        e.allKept = !store.addInt("coin", 7) && e.allKept;
        e.coins += 7;
        if (i % 10 == 0) {
            e.allKept = !store.addInt("key", 1) && e.allKept;
            ++e.keys;
        }
        store.poll();
        e.longestMs = std::max(e.longestMs, millisecondsSince(start));
    }
    return e;
}

// Another program on the save file, in a process of its own, told what to do through a pipe: it
// takes the file for itself (no reader either) or holds a write on it, adds coins of its own while
// it holds it, and lets go (its write committed).
class OtherProgram {
public:
    explicit OtherProgram(const fs::path& file) {
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            serve(file, toChild[0], fromChild[1]);
            ::_exit(0);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        commands_ = toChild[1];
        answers_ = fromChild[0];
    }
    ~OtherProgram() {
        ask('q');
        ::close(commands_);
        ::close(answers_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    bool holdTheFile() { return ask('h'); }
    bool holdAWrite() { return ask('w'); }
    bool addCoinsOfItsOwn() { return ask('a'); }
    bool letGo() { return ask('l'); }

private:
    static constexpr int kItsCoins = 100;

    bool ask(char command) const {
        char answer = 0;
        return ::write(commands_, &command, 1) == 1 && ::read(answers_, &answer, 1) == 1 && answer == 'y';
    }
    static void serve(const fs::path& file, int commands, int answers) {
        sqlite3* db = nullptr;
        for (char c = 0; ::read(commands, &c, 1) == 1 && c != 'q';) {
            bool done = false;
            if (c == 'h') {
                sqlite3_open(file.c_str(), &db);
                done = sqlite3_exec(db,
                                    "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE saved SET value = value; "
                                    "COMMIT",
                                    nullptr, nullptr, nullptr) == SQLITE_OK;
            } else if (c == 'w') {
                sqlite3_open(file.c_str(), &db);
                done = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
            } else if (c == 'a') {
                core::SavedRow row;
                row.key = "coin";
                sqlite3_stmt* get = nullptr;
                sqlite3_prepare_v2(db, "SELECT value FROM saved WHERE key = 'coin'", -1, &get, nullptr);
                if (sqlite3_step(get) == SQLITE_ROW) row.number = sqlite3_column_int64(get, 0) + kItsCoins;
                sqlite3_finalize(get);
                sqlite3_stmt* put = nullptr;
                sqlite3_prepare_v2(db, "UPDATE saved SET value = ?2, seal = ?3 WHERE key = ?1", -1, &put, nullptr);
                core::SavedStoreConnection::bind(put, row);
                done = sqlite3_step(put) == SQLITE_DONE;
                sqlite3_finalize(put);
            } else if (c == 'l') {
                if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
                done = sqlite3_close(db) == SQLITE_OK;
                db = nullptr;
            }
            const char answer = done ? 'y' : 'n';
            if (::write(answers, &answer, 1) != 1) break;
        }
        sqlite3_close(db);
    }

    pid_t pid_ = -1;
    int commands_ = -1;
    int answers_ = -1;
};

struct SavedStoreTrouble : ::testing::Test {
    testsupport::TempDir temp;
    fs::path folder() const { return temp.path() / "data"; }
    fs::path file() const { return folder() / SavedStore::kFileName; }
};

// Another program holds a write on the save file for a while, mid-session, and adds coins of its
// own there: the session's coins add to them.
TEST_F(SavedStoreTrouble, ALockHeldMidSessionCostsNothingAndHoldsNoFrame) {
    save(folder(), {{"coin", 738}, {"key", 3}});
    OtherProgram other(file()); // before the store starts a thread
    auto store = SavedStore::open(folder());
    ASSERT_TRUE(store->addInt("coin", 10));

    core::LogCapture log;
    ASSERT_TRUE(other.holdAWrite());
    ASSERT_TRUE(other.addCoinsOfItsOwn());
    const Earnings earned = earnWhileInTrouble(*store, 200);
    EXPECT_TRUE(earned.allKept) << "the file takes nothing while it is held";
    EXPECT_LT(earned.longestMs, kMostAFrameWaits.count()) << "the longest write or poll, ms";
    EXPECT_EQ(store->getInt("coin"), 748 + earned.coins) << "the session's own state has every coin at once";
    EXPECT_EQ(store->getInt("key"), 3 + earned.keys);
    EXPECT_EQ(log.count("cannot take writes now"), 1u) << "one line when the trouble starts";

    ASSERT_TRUE(other.letGo());
    double longestPoll = 0.0;
    ASSERT_TRUE(savedKeptWrites(*store, longestPoll));
    EXPECT_LT(longestPoll, kMostAFrameWaits.count());
    EXPECT_EQ(log.count("takes writes again"), 1u) << "one line when it ends";
    EXPECT_EQ(log.lines().size(), 2u);
    const json merged = {{"coin", 748 + 100 + earned.coins}, {"key", 3 + earned.keys}};
    EXPECT_EQ(store->dumpAll(), merged) << "the other program's coins and the session's";
    store.reset();
    EXPECT_EQ(SavedStore::open(folder())->dumpAll(), merged) << "all there at the next launch";
}

// The game starts while another program holds the file, which even keeps readers out: the game
// plays on the real progress (from the last good copy), never on the defaults; the other program
// adds coins of its own meanwhile; once it lets go, the session's writes merge with what it left:
// coins add, the best score only grows, what is owned stays owned.
TEST_F(SavedStoreTrouble, ALockHeldAtStartUpPlaysOnTheRealProgressAndMergesOnceItPasses) {
    save(folder(), {{"coin", 738}, {"key", 3}, {"coinmuving", 800}, {"vantron", 1}, {"nowcharacter", "nvgau"}});
    OtherProgram other(file());
    ASSERT_TRUE(other.holdTheFile());

    core::LogCapture log;
    auto store = SavedStore::open(folder());
    EXPECT_EQ(log.count("cannot be used now"), 1u);
    EXPECT_EQ(store->backing(), SavedStore::Backing::MemoryCopy);
    EXPECT_EQ(store->getInt("coin"), 738) << "the real progress, not the defaults";
    EXPECT_EQ(store->getString("nowcharacter"), "nvgau");
    // the start-up's initial values, a run's earnings, a lower best score, a purchase
    store->setIntIfAbsent("coin", 0);
    store->setIntIfAbsent("vantron", 0);
    store->setIntIfAbsent("nvgirl", 1);
    const Earnings earned = earnWhileInTrouble(*store, 100);
    store->raiseInt("coinmuving", 500);
    store->setInt("vancamap", 1);
    EXPECT_TRUE(earned.allKept);
    EXPECT_LT(earned.longestMs, kMostAFrameWaits.count());
    EXPECT_EQ(store->getInt("coin"), 738 + earned.coins);
    ASSERT_TRUE(other.addCoinsOfItsOwn());

    ASSERT_TRUE(other.letGo());
    double longestPoll = 0.0;
    ASSERT_TRUE(savedKeptWrites(*store, longestPoll));
    EXPECT_LT(longestPoll, kMostAFrameWaits.count());
    EXPECT_EQ(store->backing(), SavedStore::Backing::File);
    const json merged = {{"coin", 738 + 100 + earned.coins},
                         {"key", 3 + earned.keys},
                         {"coinmuving", 800},
                         {"vantron", 1},
                         {"vancamap", 1},
                         {"nvgirl", 1},
                         {"nowcharacter", "nvgau"}};
    EXPECT_EQ(store->dumpAll(), merged) << "the session now shows what the file holds";
    EXPECT_EQ(log.count("takes writes again"), 1u);
    store.reset();
    EXPECT_EQ(SavedStore::open(folder())->dumpAll(), merged);
}

// The file system fills up, at start-up or mid-session, and space is freed again. A small file
// system of the child's own where it may mount one; otherwise the child's writes are failed by
// the kernel past a size limit, as on a full disk.
TEST_F(SavedStoreTrouble, AFullDiskCostsNothingOnceSpaceIsFreed) {
    const json report = testsupport::inChild([this] {
        const fs::path mount = temp.path() / "small";
        fs::create_directories(mount);
        // A file system of 512 KiB of the child's own.
        const bool own = (::geteuid() == 0 ? ::unshare(CLONE_NEWNS) : -1) == 0 &&
                         ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                         ::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=512k") == 0;
        const fs::path data = mount / "data";
        const fs::path filler = mount / "filler";
        ::signal(SIGXFSZ, SIG_IGN);
        const auto fill = [&] {
            if (!own) {
                const rlimit none{0, RLIM_INFINITY};
                return ::setrlimit(RLIMIT_FSIZE, &none) == 0;
            }
            // Filled, then topped up once the store's files have settled (a folded journal gives
            // its pages back), so that no write of the store finds room.
            const std::string block(4096, 'f');
            for (const auto mode : {std::ios::binary | std::ios::trunc, std::ios::binary | std::ios::app}) {
                std::ofstream out(filler, mode);
                while (out.write(block.data(), block.size()))
                    ;
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
            }
            return true;
        };
        const auto free = [&] {
            if (!own) {
                const rlimit all{RLIM_INFINITY, RLIM_INFINITY};
                return ::setrlimit(RLIMIT_FSIZE, &all) == 0;
            }
            return fs::remove(filler);
        };
        json r;
        r["own file system"] = own;
        save(data, {{"coin", 500}, {"key", 2}});
        core::LogCapture log;

        // Full at start-up: played on what the file holds, saved once there is room.
        fill();
        auto store = SavedStore::open(data);
        r["start: backing"] = static_cast<int>(store->backing());
        r["start: coin"] = store->getInt("coin");
        Earnings earned = earnWhileInTrouble(*store, 50);
        r["start: all kept"] = earned.allKept;
        r["start: longest ms"] = earned.longestMs;
        free();
        double longestPoll = 0.0;
        r["start: saved"] = savedKeptWrites(*store, longestPoll);
        int coins = 500 + earned.coins, keys = 2 + earned.keys;

        // Full mid-session.
        fill();
        earned = earnWhileInTrouble(*store, 50);
        r["mid: all kept"] = earned.allKept;
        r["mid: longest ms"] = earned.longestMs;
        coins += earned.coins;
        keys += earned.keys;
        r["mid: session coin"] = store->getInt("coin") == coins;
        free();
        r["mid: saved"] = savedKeptWrites(*store, longestPoll);
        r["longest poll ms"] = longestPoll;
        store.reset();
        r["log"] = log.lines();
        r["next launch"] = SavedStore::open(data)->dumpAll();
        r["expected"] = json{{"coin", coins}, {"key", keys}};
        return r;
    });
    ASSERT_FALSE(report.contains("failed")) << report.dump();
    std::printf("full disk: %s\n", report["own file system"] ? "a 512 KiB file system of its own"
                                                             : "writes failed past a size limit (no mount here)");
    EXPECT_EQ(report["start: backing"], static_cast<int>(SavedStore::Backing::MemoryCopy)) << report.dump();
    EXPECT_EQ(report["start: coin"], 500);
    for (const char* key : {"start: all kept", "start: saved", "mid: all kept", "mid: session coin", "mid: saved"})
        EXPECT_TRUE(report[key]) << key << ": " << report.dump();
    for (const char* key : {"start: longest ms", "mid: longest ms", "longest poll ms"})
        EXPECT_LT(report[key].get<double>(), kMostAFrameWaits.count()) << key;
    EXPECT_EQ(report["next launch"], report["expected"]) << report.dump();
    // a line when each trouble starts and one when it ends
    EXPECT_EQ(report["log"].size(), 4u) << report["log"].dump(1);
}

// The save folder is read-only when the game starts (SQLite cannot make its journal there), and
// writable again later.
TEST_F(SavedStoreTrouble, AReadOnlyFolderCostsNothingOnceItIsWritableAgain) {
    save(folder(), {{"coin", 90}, {"key", 1}});
    const json report = testsupport::inChild([this] {
        testsupport::dropPermissionOverride();
        ::chmod(folder().c_str(), 0500);
        json r;
        core::LogCapture log;
        auto store = SavedStore::open(folder());
        r["backing"] = static_cast<int>(store->backing());
        const Earnings earned = earnWhileInTrouble(*store, 50);
        r["all kept"] = earned.allKept;
        r["longest ms"] = earned.longestMs;
        r["session coin"] = store->getInt("coin");
        ::chmod(folder().c_str(), 0700);
        double longestPoll = 0.0;
        r["saved"] = savedKeptWrites(*store, longestPoll);
        store.reset();
        r["log"] = log.lines();
        r["next launch"] = SavedStore::open(folder())->dumpAll();
        r["expected"] = json{{"coin", 90 + earned.coins}, {"key", 1 + earned.keys}};
        return r;
    });
    ::chmod(folder().c_str(), 0700);
    ASSERT_FALSE(report.contains("failed")) << report.dump();
    EXPECT_EQ(report["backing"], static_cast<int>(SavedStore::Backing::MemoryCopy));
    EXPECT_TRUE(report["all kept"]);
    EXPECT_LT(report["longest ms"].get<double>(), kMostAFrameWaits.count());
    EXPECT_EQ(report["session coin"], report["expected"]["coin"]);
    EXPECT_TRUE(report["saved"]);
    EXPECT_EQ(report["next launch"], report["expected"]);
    EXPECT_EQ(report["log"].size(), 2u) << report["log"].dump(1);
}

} // namespace
