// Opening the save file: telling a damaged file (repaired, from every value that can still be
// found) from one that cannot be used right now (played on in memory and opened again later).

#include "core/services/SavedStore.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>

#include "core/base/Log.hpp"
#include "core/services/SavedStoreCopy.hpp"
#include "core/services/SavedStoreFiles.hpp"

namespace core {
namespace {

namespace fs = std::filesystem;
using Files = SavedStoreFiles;

// Another program holding the file briefly: start-up waits this long before playing in memory
// (and opening the file again later)...
constexpr int kStartUpBusyWaitMs = 250;
// ...and a write, or a try to open the file again, this long before the write is kept for later:
// no frame waits on another program for more than a few milliseconds.
constexpr int kWriteBusyWaitMs = 4;
// Reading a file that could not be opened for writing: the busy wait has been spent already.
constexpr int kReadBusyWaitMs = 200;
// The repaired file is written under this name first and renamed over the damaged file only
// when it is complete, so a kill in the middle leaves the damaged file, never an empty one.
constexpr const char* kRepairSuffix = ".repair";
// A save file holds a few kilobytes; the bytes of a damaged one are searched for values up to this.
constexpr off_t kMostBytesSearched = 64 << 20;

// Keeps the damaged file's bytes as `aside` (a second name for the same file, or a copy where the
// folder has no links) and moves its journal along, or the fresh file would replay the old journal
// into itself; the shared-memory index is rebuilt from the journal whenever it is needed, so it goes.
bool keepAside(const fs::path& file, fs::path& aside, std::string& why) {
    aside = Files::freeNameBeside(file, "corrupt");
    if (::link(file.c_str(), aside.c_str()) != 0) {
        std::error_code ec;
        if (!fs::copy_file(file, aside, ec)) {
            why = "cannot keep it as " + aside.string() + ": " + ec.message();
            return false;
        }
    }
    const std::string journal = file.string() + Files::kJournalSuffix;
    if (::rename(journal.c_str(), (aside.string() + Files::kJournalSuffix).c_str()) != 0 && errno != ENOENT) {
        why = "cannot move " + journal + " aside: " + Files::errnoText(errno);
        return false;
    }
    ::unlink((file.string() + Files::kIndexSuffix).c_str());
    return true;
}

// Every value SQLite can still read from `file`, or nothing when it cannot be read at all. A file
// held by another program is read only through its locks, never past them.
std::optional<std::vector<SavedRow>> readableRows(const fs::path& file) {
    for (const auto mode : {SavedStoreConnection::Mode::ReadOnly, SavedStoreConnection::Mode::Immutable}) {
        StoreFailure failure;
        if (auto reader = SavedStoreConnection::open(file, mode, kReadBusyWaitMs, failure))
            return reader->readableRows();
        if (failure.locked) break;
    }
    return std::nullopt;
}

// The bytes of a regular file, read without waiting on whatever stands there.
std::string bytesOf(const fs::path& file) {
    std::string bytes;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return bytes;
    struct stat about {};
    if (::fstat(fd, &about) == 0 && S_ISREG(about.st_mode)) {
        bytes.resize(static_cast<std::size_t>(std::min(about.st_size, kMostBytesSearched)));
        std::size_t got = 0;
        for (ssize_t n; got < bytes.size() && (n = ::read(fd, bytes.data() + got, bytes.size() - got)) > 0;)
            got += static_cast<std::size_t>(n);
        bytes.resize(got);
    }
    ::close(fd);
    return bytes;
}

// Adds the rows of `more` whose keys `rows` lacks.
void addMissing(std::vector<SavedRow>& rows, const std::vector<SavedRow>& more) {
    std::set<std::string> have;
    for (const SavedRow& row : rows)
        have.insert(row.key);
    for (const SavedRow& row : more)
        if (have.insert(row.key).second) rows.push_back(row);
}

// The sealed values in the bytes of `files` and their journals, one per key: a key found with two
// different values (a page's older version beside its newer one) is left out, as which came later
// cannot be told from the bytes.
std::vector<SavedRow> sealedRowsOf(const std::vector<fs::path>& files) {
    std::map<std::string, std::vector<SavedRow>> found;
    for (const fs::path& file : files)
        for (const fs::path& part : {file, fs::path(file.string() + Files::kJournalSuffix)})
            for (SavedRow& row : SavedStoreConnection::sealedRowsIn(bytesOf(part)))
                found[row.key].push_back(std::move(row));
    std::vector<SavedRow> rows;
    for (const auto& [key, versions] : found) {
        const SavedRow& first = versions.front();
        const bool oneValue = std::all_of(versions.begin(), versions.end(), [&first](const SavedRow& v) {
            return v.isText == first.isText && v.text == first.text && v.number == first.number;
        });
        if (oneValue) rows.push_back(first);
    }
    return rows;
}

// Every value that can be found for a damaged `file`: what SQLite still reads from it; for the keys
// it cannot give, what it reads from the last good copy (damaged or not: every value read has its
// seal intact); for keys neither gives, the sealed values the bytes of either still hold (a damaged
// header or table definition leaves SQLite nothing to read).
std::vector<SavedRow> recoverRows(const fs::path& file) {
    const fs::path copy = SavedStoreCopy::of(file);
    std::vector<SavedRow> rows = readableRows(file).value_or(std::vector<SavedRow>{});
    if (Files::notARegularFile(copy).empty()) addMissing(rows, readableRows(copy).value_or(std::vector<SavedRow>{}));
    addMissing(rows, sealedRowsOf({file, copy}));
    return rows;
}

std::string valuesText(std::size_t count) {
    return count == 0 ? "the defaults" : count == 1 ? "the 1 value" : "the " + std::to_string(count) + " values";
}

} // namespace

std::unique_ptr<SavedStore> SavedStore::open(const fs::path& directory) {
    const fs::path file = directory / kFileName;
    Opened opened = openFile(file, true);
    if (!opened.trouble.empty()) {
        Log::error("saved store: " + opened.trouble + "; playing on " + valuesText(opened.rows.size()) +
                   (opened.backing == Backing::MemoryCopy ? " read from it" : "") +
                   " in memory: nothing is written over it, and the writes of this run are kept and saved "
                   "once it can be used");
    }
    return std::unique_ptr<SavedStore>(new SavedStore(file, std::move(opened)));
}

std::unique_ptr<SavedStore> SavedStore::openInMemory() {
    return std::unique_ptr<SavedStore>(new SavedStore({}, Opened{}));
}

SavedStore::Opened SavedStore::openFile(const fs::path& file, bool atStartUp, const Values* whole) {
    Opened opened;
    std::string why;
    if (!Files::makeFolders(file.parent_path(), why)) {
        opened.trouble = why;
        return opened;
    }
    if (const std::string what = Files::notARegularFile(file); !what.empty()) {
        opened.trouble = file.string() + " is " + what + ", not a save file; it is left alone";
        return opened;
    }
    if (const std::string moved = Files::moveAsideStrangeCompanions(file); !moved.empty())
        Log::warning("saved store: what stood in the place of SQLite's own files is none of them: moved " + moved);
    Files::makeFile(file);
    StoreFailure failure;
    opened.connection = SavedStoreConnection::open(file, SavedStoreConnection::Mode::ReadWrite,
                                                   atStartUp ? kStartUpBusyWaitMs : kWriteBusyWaitMs, failure);
    if (opened.connection) failure.fault = opened.connection->check(failure.why);
    if (failure.fault == StoreFault::None) {
        opened.connection->setBusyWait(kWriteBusyWaitMs);
        opened.rows = opened.connection->readableRows();
        opened.backing = Backing::File;
        return opened;
    }
    opened.connection.reset();
    if (failure.fault == StoreFault::Damaged) return repair(file, failure.why, whole ? *whole : recoverRows(file));
    opened.trouble = file.string() + " cannot be used now (" + failure.why + ")";
    // What it holds is read at start-up, through another program's locks, or from the last good
    // copy where they keep even readers out (a later try keeps playing on what memory holds).
    if (atStartUp) {
        std::optional<std::vector<SavedRow>> rows = readableRows(file);
        if (!rows) rows = SavedStoreCopy::read(SavedStoreCopy::of(file));
        opened.backing = rows ? Backing::MemoryCopy : Backing::Memory;
        if (rows) opened.rows = std::move(*rows);
    }
    return opened;
}

SavedStore::Opened SavedStore::repair(const fs::path& file, const std::string& why, const std::vector<SavedRow>& rows) {
    Opened opened;
    opened.rows = rows;
    opened.backing = Backing::MemoryCopy;
    const fs::path fresh = file.string() + kRepairSuffix;
    fs::path aside;
    std::string failed;
    const bool repaired = Files::writeFresh(fresh, rows, failed) && keepAside(file, aside, failed);
    if (!repaired || ::rename(fresh.c_str(), file.c_str()) != 0) {
        if (repaired) failed = "cannot rename " + fresh.string() + ": " + Files::errnoText(errno);
        Files::removeWithCompanions(fresh);
        opened.trouble =
            file.string() + " is not a usable database (" + why + ") and cannot be repaired now (" + failed + ")";
        return opened;
    }
    Log::error("saved store: " + file.string() + " is not a usable database (" + why + "); moved it to " +
               aside.string() + " and started a fresh store with " + valuesText(rows.size()) +
               " that could still be found");
    StoreFailure failure;
    opened.connection =
        SavedStoreConnection::open(file, SavedStoreConnection::Mode::ReadWrite, kStartUpBusyWaitMs, failure);
    if (opened.connection) failure.fault = opened.connection->check(failure.why);
    if (failure.fault == StoreFault::None) {
        opened.connection->setBusyWait(kWriteBusyWaitMs);
        opened.backing = Backing::File;
        opened.repaired = true;
        return opened;
    }
    opened.connection.reset();
    opened.trouble = "the fresh " + file.string() + " cannot be used (" + failure.why + ")";
    return opened;
}

void SavedStore::damageFound(const std::string& why) {
    if (together()) {
        if (damage_.empty()) damage_ = why;
        return;
    }
    if (file_.empty()) return;
    connection_.reset();
    // A store that has its file holds in memory every value the file should (what it read and every
    // write since, kept ones too), so the fresh file is made from memory and nothing is kept any
    // more. One that could not use its file yet repairs it from what can still be found; its kept
    // writes are merged in at the next try.
    const bool memoryIsWhole = backing_ == Backing::File;
    Opened repaired = repair(file_, why, memoryIsWhole ? values_ : recoverRows(file_));
    if (!repaired.connection) {
        troubleStarts(repaired.trouble);
        return;
    }
    connection_ = std::move(repaired.connection);
    if (!memoryIsWhole) return;
    kept_.clear();
    if (!trouble_.empty()) troubleEnds();
    fileHoldsMemory();
}

} // namespace core
