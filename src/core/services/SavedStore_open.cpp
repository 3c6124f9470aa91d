// Opening the save file: telling a damaged file (repaired) from one that cannot be used right now
// (played on in memory, left alone), and the repair itself.

#include "core/services/SavedStore.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <system_error>

#include "core/base/Log.hpp"

namespace core {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kOwnerOnlyFolder = 0700;
constexpr mode_t kOwnerOnlyFile = 0600;
// Another copy of the game holding the file briefly (a second window) should not fail a write.
constexpr int kBusyWaitMs = 2000;
// Reading a file that could not be opened for writing: the busy wait has been spent already.
constexpr int kReadBusyWaitMs = 200;
// The files SQLite keeps beside the database. A damaged database takes its journal aside with it,
// or the fresh file would replay the old journal into itself; the shared-memory index is rebuilt
// from the journal whenever it is needed, so it is dropped.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm"};
constexpr const char* kJournalSuffix = "-wal";
constexpr const char* kIndexSuffix = "-shm";
// The repaired copy is written under this name first and renamed over the damaged file only
// when it is complete, so a kill in the middle leaves the damaged file, never an empty one.
constexpr const char* kRepairSuffix = ".repair";
constexpr const char* kInMemory = "progress is kept in memory only";

std::string errnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// Creates every missing folder of `directory` for the owner only.
bool makeOwnerOnlyFolders(const fs::path& directory, std::string& why) {
    fs::path at;
    for (const auto& part : directory) {
        at /= part;
        // The root answers EINVAL rather than EEXIST in the browser's file system: a folder that is
        // there already is never an error.
        std::error_code there;
        if (::mkdir(at.c_str(), kOwnerOnlyFolder) != 0 && errno != EEXIST && !fs::is_directory(at, there)) {
            why = "cannot create " + at.string() + ": " + errnoText(errno);
            return false;
        }
    }
    std::error_code ec;
    if (!fs::is_directory(directory, ec)) {
        why = directory.string() + " is not a folder";
        return false;
    }
    return true;
}

// SQLite would create the file world-readable under a lax umask; make it first, owner-only. Its
// journal files copy these permissions. Never blocks, whatever has taken the file's place.
void makeOwnerOnlyFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, kOwnerOnlyFile);
    if (fd >= 0) {
        ::fchmod(fd, kOwnerOnlyFile);
        ::close(fd);
    }
}

// What stands at the file's place if it is not a regular file (nothing when absent or regular).
std::string notARegularFile(const fs::path& file) {
    struct stat s {};
    if (::lstat(file.c_str(), &s) != 0 || S_ISREG(s.st_mode)) return {};
    if (S_ISDIR(s.st_mode)) return "a folder";
    if (S_ISLNK(s.st_mode)) return "a symbolic link";
    if (S_ISFIFO(s.st_mode)) return "a named pipe";
    if (S_ISCHR(s.st_mode) || S_ISBLK(s.st_mode)) return "a device";
    return "not a regular file";
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// "save.db.corrupt-20250101-120000", with a counter if that name is taken.
fs::path asideName(const fs::path& file) {
    const std::string base = file.string() + ".corrupt-" + utcStamp();
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec) || fs::exists(candidate.string() + "-wal", ec); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

void removeWithCompanions(const fs::path& file) {
    ::unlink(file.c_str());
    for (const char* suffix : kCompanionSuffixes)
        ::unlink((file.string() + suffix).c_str());
}

// Keeps the damaged file's bytes as `aside` (a second name for the same file, or a copy where the
// folder has no links) and moves its journal files along.
bool keepAside(const fs::path& file, fs::path& aside, std::string& why) {
    aside = asideName(file);
    if (::link(file.c_str(), aside.c_str()) != 0) {
        std::error_code ec;
        if (!fs::copy_file(file, aside, ec)) {
            why = "cannot keep it as " + aside.string() + ": " + ec.message();
            return false;
        }
    }
    const std::string journal = file.string() + kJournalSuffix;
    if (::rename(journal.c_str(), (aside.string() + kJournalSuffix).c_str()) != 0 && errno != ENOENT) {
        why = "cannot move " + journal + " aside: " + errnoText(errno);
        return false;
    }
    ::unlink((file.string() + kIndexSuffix).c_str());
    return true;
}

// Every value that can still be read from `file`, or nothing when it cannot be read at all. A
// file held by another program is read only through its locks, never past them.
std::optional<std::vector<SavedRow>> readableRows(const fs::path& file) {
    for (const auto mode : {SavedStoreConnection::Mode::ReadOnly, SavedStoreConnection::Mode::Immutable}) {
        StoreFailure failure;
        if (auto reader = SavedStoreConnection::open(file, mode, kReadBusyWaitMs, failure))
            return reader->readableRows();
        if (failure.locked) break;
    }
    return std::nullopt;
}

bool writeFresh(const fs::path& fresh, const std::vector<SavedRow>& rows, std::string& why) {
    removeWithCompanions(fresh);
    makeOwnerOnlyFile(fresh);
    StoreFailure failure;
    auto writer = SavedStoreConnection::open(fresh, SavedStoreConnection::Mode::ReadWrite, kBusyWaitMs, failure);
    if (!writer) {
        why = "cannot write a fresh store: " + failure.why;
        return false;
    }
    if (!writer->insertAll(rows, why)) {
        why = "cannot write a fresh store: " + why;
        return false;
    }
    return true;
}

std::string valuesText(std::size_t count) {
    return count == 0 ? "the defaults" : count == 1 ? "the 1 value" : "the " + std::to_string(count) + " values";
}

} // namespace

std::unique_ptr<SavedStore> SavedStore::open(const fs::path& directory) {
    std::string why;
    if (!makeOwnerOnlyFolders(directory, why)) {
        Log::error("saved store: " + why + "; playing on the defaults: " + kInMemory);
        return openInMemory();
    }
    const fs::path file = directory / kFileName;
    if (const std::string what = notARegularFile(file); !what.empty()) {
        Log::error("saved store: " + file.string() + " is " + what + ", not a save file; it is left alone and " +
                   "the game plays on the defaults: " + kInMemory);
        return openInMemory();
    }
    return openFile(file);
}

std::unique_ptr<SavedStore> SavedStore::openInMemory() { return inMemory({}, {}, Backing::Memory); }

std::unique_ptr<SavedStore> SavedStore::inMemory(const std::vector<SavedRow>& rows, const fs::path& file,
                                                 Backing backing) {
    return std::unique_ptr<SavedStore>(new SavedStore(nullptr, file, backing, rows));
}

std::unique_ptr<SavedStore> SavedStore::openFile(const fs::path& file) {
    makeOwnerOnlyFile(file);
    StoreFailure failure;
    auto connection = SavedStoreConnection::open(file, SavedStoreConnection::Mode::ReadWrite, kBusyWaitMs, failure);
    if (connection) failure.fault = connection->check(failure.why);
    if (failure.fault == StoreFault::None) {
        const std::vector<SavedRow> rows = connection->readableRows();
        return std::unique_ptr<SavedStore>(new SavedStore(std::move(connection), file, Backing::File, rows));
    }
    connection.reset();
    if (failure.fault == StoreFault::Temporary) return playOnCopy(file, failure.why);
    return repair(file, failure.why, readableRows(file).value_or(std::vector<SavedRow>{}));
}

std::unique_ptr<SavedStore> SavedStore::playOnCopy(const fs::path& file, const std::string& why) {
    const std::optional<std::vector<SavedRow>> rows = readableRows(file);
    const std::size_t count = rows ? rows->size() : 0;
    Log::error("saved store: " + file.string() + " cannot be used now (" + why + "); playing on " + valuesText(count) +
               (rows ? " read from it" : "") + ": " + kInMemory + " and the file is left as it was");
    return rows ? inMemory(*rows, file, Backing::MemoryCopy) : openInMemory();
}

std::unique_ptr<SavedStore> SavedStore::repair(const fs::path& file, const std::string& why,
                                               const std::vector<SavedRow>& rows) {
    const fs::path fresh = file.string() + kRepairSuffix;
    fs::path aside;
    std::string failed;
    const bool repaired = writeFresh(fresh, rows, failed) && keepAside(file, aside, failed);
    if (!repaired || ::rename(fresh.c_str(), file.c_str()) != 0) {
        if (repaired) failed = "cannot rename " + fresh.string() + ": " + errnoText(errno);
        removeWithCompanions(fresh);
        Log::error("saved store: " + file.string() + " is not a usable database (" + why +
                   ") and cannot be repaired now (" + failed + "); playing on " + valuesText(rows.size()) +
                   " that could still be read: " + kInMemory + " and the file is left as it was");
        return inMemory(rows, file, Backing::MemoryCopy);
    }
    Log::error("saved store: " + file.string() + " is not a usable database (" + why + "); moved it to " +
               aside.string() + " and started a fresh store with " + valuesText(rows.size()) +
               " that could still be read");
    StoreFailure failure;
    auto connection = SavedStoreConnection::open(file, SavedStoreConnection::Mode::ReadWrite, kBusyWaitMs, failure);
    if (connection) failure.fault = connection->check(failure.why);
    if (failure.fault == StoreFault::None)
        return std::unique_ptr<SavedStore>(new SavedStore(std::move(connection), file, Backing::File, rows));
    Log::error("saved store: cannot use the fresh " + file.string() + " (" + failure.why + "); " + kInMemory);
    return inMemory(rows, file, Backing::MemoryCopy);
}

void SavedStore::damageFound(const std::string& why) {
    if (together_) {
        if (damage_.empty()) damage_ = why;
        return;
    }
    if (backing_ != Backing::File) return; // a store in memory has no file to repair
    connection_.reset();
    // Memory holds every value the file should: the fresh file is made from it.
    std::unique_ptr<SavedStore> repaired = repair(file_, why, values_);
    connection_ = std::move(repaired->connection_);
    backing_ = repaired->backing_;
}

} // namespace core
