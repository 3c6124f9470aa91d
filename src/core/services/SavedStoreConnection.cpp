#include "core/services/SavedStoreConnection.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <limits>
#include <set>

#include <sqlite3.h>

#include "core/base/Hash.hpp"
#include "core/services/SqliteMemory.hpp"

namespace core {
namespace {

constexpr const char* kMemoryName = ":memory:";

// Before anything of the process starts SQLite, so that every block it takes comes from there.
[[maybe_unused]] const bool g_sqliteMemory = SqliteMemory::install();

// A walk over a table whose pages cannot all be read gives up after this many seeks (a save file
// has a few dozen values).
constexpr int kMaxSeeks = 1 << 16;
constexpr int kMaxRowsRead = 1 << 20;

std::string text(sqlite3_stmt* statement, int column) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                 : std::string();
}

// "file:/path?mode=ro" and the like, for the modes that need URI parameters.
std::string uriFor(const std::filesystem::path& file, const char* parameters) {
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        const bool plain = std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            static constexpr char hex[] = "0123456789ABCDEF";
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 0xf];
        }
    }
    return uri + "?" + parameters;
}

} // namespace

StoreFault SavedStoreConnection::faultOf(int resultCode) {
    switch (resultCode & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE: return StoreFault::None;
    // Not a database, a damaged one, or one whose schema is not the store's.
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_ERROR: return StoreFault::Damaged;
    // Full disk, read-only, locked, busy, an I/O error, no memory, cannot open: none of these says
    // anything about the bytes in the file.
    default: return StoreFault::Temporary;
    }
}

std::int64_t SavedStoreConnection::seal(const SavedRow& row) {
    Fnv1a hash;
    hash.addNumber(row.key.size()).add(row.key);
    if (row.isText)
        hash.add("s").addNumber(row.text.size()).add(row.text);
    else
        hash.add("i").addNumber(static_cast<std::uint64_t>(row.number));
    const std::uint64_t sealed = hash.value();
    std::int64_t out = 0;
    std::memcpy(&out, &sealed, sizeof out);
    return out;
}

std::unique_ptr<SavedStoreConnection> SavedStoreConnection::open(const std::filesystem::path& file, Mode mode,
                                                                 int busyWaitMs, StoreFailure& failure) {
    const auto fail = [&failure](int code) {
        failure.fault = faultOf(code);
        if (failure.fault == StoreFault::None) failure.fault = StoreFault::Temporary;
        failure.locked = (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
    };
    std::string name = file.empty() ? kMemoryName : file.string();
    int flags = SQLITE_OPEN_NOFOLLOW;
    if (mode == Mode::ReadWrite) {
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    } else {
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = uriFor(file, mode == Mode::Immutable ? "immutable=1" : "mode=ro");
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        failure.why = db ? sqlite3_errmsg(db) : "out of memory";
        fail(rc);
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<SavedStoreConnection> connection(new SavedStoreConnection(db));
    if (!connection->setUp(mode, busyWaitMs, failure.why)) {
        fail(connection->firstError_ != SQLITE_OK ? connection->firstError_ : sqlite3_extended_errcode(db));
        if (connection->headerForbidsWriting()) failure.fault = StoreFault::Damaged;
        return nullptr;
    }
    failure = {};
    return connection;
}

SavedStoreConnection::~SavedStoreConnection() {
    for (sqlite3_stmt* s : {get_, put_, erase_, all_})
        sqlite3_finalize(s);
    sqlite3_close(db_);
}

bool SavedStoreConnection::execute(const char* sql, std::string& why) const {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    if (firstError_ == SQLITE_OK) firstError_ = sqlite3_extended_errcode(db_);
    why = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
}

bool SavedStoreConnection::prepare(const char* sql, sqlite3_stmt*& out, std::string& why) const {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr) == SQLITE_OK) return true;
    if (firstError_ == SQLITE_OK) firstError_ = sqlite3_extended_errcode(db_);
    why = sqlite3_errmsg(db_);
    return false;
}

bool SavedStoreConnection::setUp(Mode mode, int busyWaitMs, std::string& why) {
    busyWaitMs_ = busyWaitMs;
    sqlite3_busy_timeout(db_, busyWaitMs);
    if (mode == Mode::ReadWrite) {
        // In WAL mode a reader never blocks the game's writes, and with synchronous=FULL a commit
        // returns only once the journal is on permanent storage.
        sqlite3_stmt* journal = nullptr;
        if (!prepare("PRAGMA journal_mode=WAL", journal, why)) return false;
        const int rc = sqlite3_step(journal);
        const std::string mode = rc == SQLITE_ROW ? text(journal, 0) : "";
        if (rc != SQLITE_ROW) why = sqlite3_errmsg(db_);
        sqlite3_finalize(journal);
        if (rc != SQLITE_ROW) return false;
        // A store in memory keeps its journal in memory.
        if (mode != "wal" && mode != "memory") {
            why = "the journal cannot be switched to WAL (it stays " + mode + ")";
            return false;
        }
        // A file the game may read but not write (its permissions, a read-only mount) would fail
        // every write of the run: better to know now.
        if (sqlite3_db_readonly(db_, "main") == 1) {
            why = headerForbidsWriting() ? "its header says it may not be written" : "the file is read-only";
            return false;
        }
        if (!execute("PRAGMA synchronous=FULL", why) || !makeTable(why)) return false;
    } else {
        sealed_ = hasSealColumn();
    }
    const std::string all = std::string("SELECT key, ") + (sealed_ ? "value, seal" : "value, NULL") + " FROM saved";
    if (!prepare(all.c_str(), all_, why)) return false;
    if (mode != Mode::ReadWrite) return true;
    if (!prepare("SELECT value, seal FROM saved WHERE key = ?1", get_, why) ||
        !prepare("INSERT INTO saved (key, value, seal) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (key) DO UPDATE SET value = excluded.value, seal = excluded.seal",
                 put_, why) ||
        !prepare("DELETE FROM saved WHERE key = ?1", erase_, why))
        return false;
    // A write killed before its fold (or a reader that held the journal) leaves pages in it.
    foldJournal();
    return true;
}

// SQLite opens a file read-only when its header names a newer format to write; if the file itself
// may be written, that header is damage, not a read-only file.
bool SavedStoreConnection::headerForbidsWriting() const {
    if (sqlite3_db_readonly(db_, "main") != 1) return false;
    const char* name = sqlite3_db_filename(db_, "main");
    if (!name || !*name) return false;
    const int fd = ::open(name, O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool SavedStoreConnection::hasSealColumn() const {
    sqlite3_stmt* columns = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('saved')", -1, &columns, nullptr) != SQLITE_OK)
        return false;
    bool found = false;
    while (!found && sqlite3_step(columns) == SQLITE_ROW)
        found = text(columns, 0) == "seal";
    sqlite3_finalize(columns);
    return found;
}

bool SavedStoreConnection::makeTable(std::string& why) {
    if (!execute("CREATE TABLE IF NOT EXISTS saved (key TEXT PRIMARY KEY NOT NULL, value, seal INTEGER)", why))
        return false;
    return hasSealColumn() || addSeals(why);
}

// A store saved before values carried seals: seal every value as it stands, in one transaction.
bool SavedStoreConnection::addSeals(std::string& why) {
    if (!execute("BEGIN IMMEDIATE", why)) return false;
    sealed_ = false;
    bool ok = execute("ALTER TABLE saved ADD COLUMN seal INTEGER", why);
    sqlite3_stmt* rows = nullptr;
    sqlite3_stmt* update = nullptr;
    ok = ok && prepare("SELECT key, value FROM saved", rows, why) &&
         prepare("UPDATE saved SET seal = ?3 WHERE key = ?1", update, why);
    while (ok && sqlite3_step(rows) == SQLITE_ROW) {
        SavedRow row;
        if (!decode(rows, 1, text(rows, 0), row)) continue; // a value of another type stays unsealed
        bind(update, row);
        ok = sqlite3_step(update) == SQLITE_DONE;
        if (!ok) {
            // Said now: the rollback below would leave no error to read.
            why = sqlite3_errmsg(db_);
            if (firstError_ == SQLITE_OK) firstError_ = sqlite3_extended_errcode(db_);
        }
        sqlite3_reset(update);
    }
    sqlite3_finalize(rows);
    sqlite3_finalize(update);
    sealed_ = true;
    if (ok && execute("COMMIT", why)) return true;
    if (why.empty()) why = sqlite3_errmsg(db_);
    std::string ignored;
    execute("ROLLBACK", ignored);
    return false;
}

bool SavedStoreConnection::decode(sqlite3_stmt* statement, int first, std::string_view key, SavedRow& out) const {
    out.key = std::string(key);
    switch (sqlite3_column_type(statement, first)) {
    case SQLITE_INTEGER:
        out.isText = false;
        out.number = sqlite3_column_int64(statement, first);
        break;
    case SQLITE_TEXT:
        out.isText = true;
        out.text = text(statement, first);
        break;
    default: return false;
    }
    // A store from before seals is taken as it is.
    if (!sealed_) return true;
    return sqlite3_column_type(statement, first + 1) == SQLITE_INTEGER &&
           sqlite3_column_int64(statement, first + 1) == seal(out);
}

void SavedStoreConnection::bind(sqlite3_stmt* statement, const SavedRow& row) {
    sqlite3_bind_text(statement, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_TRANSIENT);
    if (row.isText) {
        sqlite3_bind_text(statement, 2, row.text.data(), static_cast<int>(row.text.size()), SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_int64(statement, 2, row.number);
    }
    sqlite3_bind_int64(statement, 3, seal(row));
}

StoreFault SavedStoreConnection::check(std::string& why) {
    sqlite3_stmt* integrity = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check(1)", -1, &integrity, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db_);
        return faultOf(sqlite3_extended_errcode(db_));
    }
    const int rc = sqlite3_step(integrity);
    const std::string verdict = rc == SQLITE_ROW ? text(integrity, 0) : sqlite3_errmsg(db_);
    sqlite3_finalize(integrity);
    if (rc != SQLITE_ROW) {
        why = verdict;
        return faultOf(sqlite3_extended_errcode(db_));
    }
    if (verdict != "ok") {
        why = "integrity check: " + verdict;
        return StoreFault::Damaged;
    }
    int rows = 0;
    int broken = 0;
    int step = SQLITE_DONE;
    while ((step = sqlite3_step(all_)) == SQLITE_ROW) {
        SavedRow row;
        ++rows;
        if (!decode(all_, 1, text(all_, 0), row)) ++broken;
    }
    sqlite3_reset(all_);
    if (step != SQLITE_DONE) {
        why = sqlite3_errmsg(db_);
        return faultOf(sqlite3_extended_errcode(db_));
    }
    if (broken > 0) {
        why = std::to_string(broken) + " of " + std::to_string(rows) + " values do not match their seals";
        return StoreFault::Damaged;
    }
    return StoreFault::None;
}

std::vector<SavedRow> SavedStoreConnection::readableRows() {
    std::vector<SavedRow> rows;
    std::set<std::string> seen;
    const std::string sql = std::string("SELECT rowid, key, ") + (sealed_ ? "value, seal" : "value, NULL") +
                            " FROM saved WHERE rowid >= ?1 ORDER BY rowid";
    sqlite3_stmt* walk = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &walk, nullptr) != SQLITE_OK) return rows;
    // The walk's row number only moves on (a damaged page may hold its rows out of order: they are
    // read, but never walk it back), every seek reads a row or skips a row number, and the rows read
    // are bounded: so the walk ends whatever the pages say.
    sqlite3_int64 from = std::numeric_limits<sqlite3_int64>::min();
    int read = 0;
    for (int seeks = 0; seeks < kMaxSeeks && read < kMaxRowsRead; ++seeks) {
        sqlite3_bind_int64(walk, 1, from);
        bool moved = false;
        bool last = false;
        int rc = SQLITE_DONE;
        while (!last && read < kMaxRowsRead && (rc = sqlite3_step(walk)) == SQLITE_ROW) {
            ++read;
            moved = true;
            const sqlite3_int64 rowid = sqlite3_column_int64(walk, 0);
            SavedRow row;
            if (sqlite3_column_type(walk, 1) == SQLITE_TEXT && decode(walk, 2, text(walk, 1), row) &&
                seen.insert(row.key).second)
                rows.push_back(std::move(row));
            if (rowid < from) continue;
            last = rowid == std::numeric_limits<sqlite3_int64>::max();
            from = rowid + (last ? 0 : 1);
        }
        sqlite3_reset(walk);
        if (last || rc == SQLITE_DONE) break;
        // This row number cannot be reached: try the next one.
        if (!moved || rc != SQLITE_ROW) ++from;
    }
    sqlite3_finalize(walk);
    return rows;
}

int SavedStoreConnection::put(const SavedRow& row) {
    bind(put_, row);
    const int rc = sqlite3_step(put_);
    sqlite3_reset(put_);
    sqlite3_clear_bindings(put_);
    return rc;
}

int SavedStoreConnection::read(std::string_view key, SavedRow& out) {
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW && !decode(get_, 0, key, out)) rc = SQLITE_CORRUPT;
    sqlite3_reset(get_);
    sqlite3_clear_bindings(get_);
    return rc;
}

int SavedStoreConnection::erase(std::string_view key) {
    sqlite3_bind_text(erase_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(erase_);
    sqlite3_reset(erase_);
    sqlite3_clear_bindings(erase_);
    return rc;
}

bool SavedStoreConnection::insertAll(const std::vector<SavedRow>& rows, std::string& why) {
    if (!execute("BEGIN IMMEDIATE", why)) return false;
    bool ok = true;
    for (const SavedRow& row : rows) {
        ok = put(row) == SQLITE_DONE;
        if (!ok) {
            why = sqlite3_errmsg(db_);
            break;
        }
    }
    if (ok && execute("COMMIT", why)) {
        foldJournal();
        return true;
    }
    std::string ignored;
    execute("ROLLBACK", ignored);
    return false;
}

void SavedStoreConnection::setBusyWait(int milliseconds) {
    busyWaitMs_ = milliseconds;
    sqlite3_busy_timeout(db_, milliseconds);
}

void SavedStoreConnection::foldJournal() {
    // Never waits: a reader in the way only leaves the rest for the next write.
    sqlite3_busy_timeout(db_, 0);
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_busy_timeout(db_, busyWaitMs_);
}

} // namespace core
