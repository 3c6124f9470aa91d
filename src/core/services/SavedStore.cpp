#include "core/services/SavedStore.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

#include <sqlite3.h>

#include "core/base/Log.hpp"
#include "core/scene/StateDump.hpp"

namespace core {
namespace {

constexpr mode_t kOwnerOnlyFolder = 0700;
constexpr mode_t kOwnerOnlyFile = 0600;
// Another copy of the game holding the file briefly (a second window) should not fail a write.
constexpr int kBusyTimeoutMs = 2000;
constexpr const char* kMemoryName = ":memory:";

// The files SQLite keeps beside the database; a broken database goes aside with its companions,
// or a fresh file would replay the old journal into itself.
constexpr const char* kCompanionSuffixes[] = {"", "-wal", "-shm"};

std::string errnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// Creates every missing folder of `directory` for the owner only.
bool makeOwnerOnlyFolders(const std::filesystem::path& directory, std::string& why) {
    std::filesystem::path at;
    for (const auto& part : directory) {
        at /= part;
        if (::mkdir(at.c_str(), kOwnerOnlyFolder) != 0 && errno != EEXIST) {
            why = "cannot create " + at.string() + ": " + errnoText(errno);
            return false;
        }
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(directory, ec)) {
        why = directory.string() + " is not a folder";
        return false;
    }
    return true;
}

// SQLite would create the file world-readable under a lax umask; make it first, owner-only. Its
// journal files copy these permissions.
void makeOwnerOnlyFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, kOwnerOnlyFile);
    if (fd >= 0) {
        ::fchmod(fd, kOwnerOnlyFile);
        ::close(fd);
    }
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
std::filesystem::path asideName(const std::filesystem::path& file) {
    const std::string base = file.string() + ".corrupt-" + utcStamp();
    std::filesystem::path candidate = base;
    for (int n = 2; std::filesystem::exists(candidate); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

bool moveAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& why) {
    aside = asideName(file);
    for (const char* suffix : kCompanionSuffixes) {
        const std::string from = file.string() + suffix;
        const std::string to = aside.string() + suffix;
        if (::rename(from.c_str(), to.c_str()) != 0 && errno != ENOENT) {
            why = "cannot rename " + from + ": " + errnoText(errno);
            return false;
        }
    }
    return true;
}

std::string pathOrMemory(const std::filesystem::path& file) { return file.empty() ? kMemoryName : file.string(); }

} // namespace

struct SavedStore::Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* all = nullptr;

    ~Statements() {
        for (sqlite3_stmt* s : {get, put, erase, all})
            sqlite3_finalize(s);
    }
};

namespace {

// Binds the key (and leaves the statement reset afterwards, whatever happens).
class Use {
public:
    Use(sqlite3_stmt* statement, std::string_view key) : s_(statement) {
        sqlite3_bind_text(s_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }
    ~Use() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    sqlite3_stmt* operator*() const { return s_; }

private:
    sqlite3_stmt* s_;
};

bool execute(sqlite3* db, const char* sql, std::string& why) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    why = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

// A database whose pages do not read back as a consistent b-tree fails here, not at some later
// write in the middle of a run.
bool quickCheckPasses(sqlite3* db, std::string& why) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        return false;
    }
    bool ok = false;
    const int rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        ok = text && std::strcmp(text, "ok") == 0;
        why = ok ? "" : std::string("integrity check: ") + (text ? text : "no answer");
    } else {
        why = sqlite3_errmsg(db);
    }
    sqlite3_finalize(check);
    return ok;
}

bool prepare(sqlite3* db, const char* sql, sqlite3_stmt*& out, std::string& why) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr) == SQLITE_OK) return true;
    why = sqlite3_errmsg(db);
    return false;
}

} // namespace

std::unique_ptr<SavedStore> SavedStore::connect(const std::filesystem::path& file, std::string& why) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
    if (sqlite3_open_v2(pathOrMemory(file).c_str(), &db, flags, nullptr) != SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    auto statements = std::make_unique<SavedStore::Statements>();
    const bool ok = execute(db, "PRAGMA journal_mode=WAL", why) && execute(db, "PRAGMA synchronous=FULL", why) &&
                    quickCheckPasses(db, why) &&
                    execute(db, "CREATE TABLE IF NOT EXISTS saved (key TEXT PRIMARY KEY NOT NULL, value)", why) &&
                    prepare(db, "SELECT value FROM saved WHERE key = ?1", statements->get, why) &&
                    prepare(db,
                            "INSERT INTO saved (key, value) VALUES (?1, ?2) "
                            "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                            statements->put, why) &&
                    prepare(db, "DELETE FROM saved WHERE key = ?1", statements->erase, why) &&
                    prepare(db, "SELECT key, value FROM saved ORDER BY key", statements->all, why);
    if (!ok) {
        statements.reset();
        sqlite3_close(db);
        return nullptr;
    }
    return std::unique_ptr<SavedStore>(new SavedStore(db, std::move(statements), file));
}

SavedStore::SavedStore(sqlite3* db, std::unique_ptr<Statements> statements, std::filesystem::path file)
    : db_(db), statements_(std::move(statements)), file_(std::move(file)) {}

SavedStore::~SavedStore() {
    statements_.reset();
    sqlite3_close(db_);
}

std::unique_ptr<SavedStore> SavedStore::openInMemory() {
    std::string why;
    std::unique_ptr<SavedStore> store = connect({}, why);
    if (!store) {
        // Only an allocation failure gets here; nothing sensible is left to do.
        Log::error("saved store: cannot open a store in memory: " + why);
        std::abort();
    }
    return store;
}

std::unique_ptr<SavedStore> SavedStore::open(const std::filesystem::path& directory) {
    std::string why;
    if (!makeOwnerOnlyFolders(directory, why)) {
        Log::error("saved store: " + why + "; progress is kept in memory only");
        return openInMemory();
    }
    const std::filesystem::path file = directory / kFileName;
    makeOwnerOnlyFile(file);
    if (std::unique_ptr<SavedStore> store = connect(file, why)) return store;

    std::filesystem::path aside;
    std::string moveWhy;
    if (!moveAside(file, aside, moveWhy)) {
        Log::error("saved store: " + file.string() + " is not a usable database (" + why + ") and " + moveWhy +
                   "; progress is kept in memory only");
        return openInMemory();
    }
    Log::error("saved store: " + file.string() + " is not a usable database (" + why + "); moved it to " +
               aside.string() + " and started a fresh store");
    makeOwnerOnlyFile(file);
    if (std::unique_ptr<SavedStore> store = connect(file, why)) return store;
    Log::error("saved store: cannot create a fresh " + file.string() + " (" + why +
               "); progress is kept in memory only");
    return openInMemory();
}

std::filesystem::path SavedStore::defaultDirectory() {
    // Relative values are ignored, as the XDG rules ask.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::filesystem::path(xdg) / "railyard";
    std::filesystem::path home;
    if (const char* env = std::getenv("HOME"); env && env[0] == '/') {
        home = env;
    } else if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) {
        home = user->pw_dir;
    } else {
        home = std::filesystem::current_path();
    }
    return home / ".local" / "share" / "railyard";
}

namespace {
std::unique_ptr<SavedStore>& processStore() {
    static std::unique_ptr<SavedStore> store;
    return store;
}
} // namespace

SavedStore* SavedStore::instance() { return processStore().get(); }

SavedStore& SavedStore::openInstance(const std::filesystem::path& directory) {
    processStore() = open(directory);
    return *processStore();
}

SavedStore& SavedStore::openInMemoryInstance() {
    processStore() = openInMemory();
    return *processStore();
}

void SavedStore::closeInstance() { processStore().reset(); }

void SavedStore::registerStateDump() {
    StateDump::addSection("saved", [](Scene&) {
        const SavedStore* store = instance();
        return store ? store->dumpAll() : nlohmann::json::object();
    });
}

int SavedStore::getInt(std::string_view key, int defaultValue) const {
    const Use use(statements_->get, key);
    if (!readRow(*use, key) || sqlite3_column_type(*use, 0) != SQLITE_INTEGER) return defaultValue;
    // Only ints are written; a wider value can only come from outside the game: clamp it.
    const sqlite3_int64 v = sqlite3_column_int64(*use, 0);
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

std::string SavedStore::getString(std::string_view key, std::string_view defaultValue) const {
    const Use use(statements_->get, key);
    if (!readRow(*use, key) || sqlite3_column_type(*use, 0) != SQLITE_TEXT) return std::string(defaultValue);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(*use, 0));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(*use, 0)));
}

bool SavedStore::has(std::string_view key) const {
    const Use use(statements_->get, key);
    return readRow(*use, key);
}

bool SavedStore::readRow(sqlite3_stmt* statement, std::string_view key) const {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    // A failed read (the file locked too long, an I/O error) is not an absent key: say so once.
    if (rc != SQLITE_DONE)
        Log::error("saved store: could not read \"" + std::string(key) + "\" in " + pathOrMemory(file_) + ": " +
                   sqlite3_errmsg(db_) + "; the default is used");
    return false;
}

bool SavedStore::write(sqlite3_stmt* statement, std::string_view key, std::string_view what) {
    // In autocommit mode the step is a whole transaction: with synchronous=FULL it returns only
    // after the journal is synced.
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return true;
    Log::error("saved store: could not " + std::string(what) + " \"" + std::string(key) + "\" in " +
               pathOrMemory(file_) + ": " + sqlite3_errmsg(db_));
    return false;
}

bool SavedStore::setInt(std::string_view key, int value) {
    const Use use(statements_->put, key);
    sqlite3_bind_int64(*use, 2, value);
    return write(*use, key, "save");
}

bool SavedStore::setString(std::string_view key, std::string_view value) {
    const Use use(statements_->put, key);
    sqlite3_bind_text(*use, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return write(*use, key, "save");
}

bool SavedStore::remove(std::string_view key) {
    const Use use(statements_->erase, key);
    return write(*use, key, "delete");
}

bool SavedStore::writeTogether(const std::function<bool()>& writes) {
    std::string why;
    if (!execute(db_, "BEGIN IMMEDIATE", why)) {
        Log::error("saved store: could not start a write in " + pathOrMemory(file_) + ": " + why);
        return false;
    }
    if (writes() && execute(db_, "COMMIT", why)) return true;
    if (!why.empty()) Log::error("saved store: could not commit in " + pathOrMemory(file_) + ": " + why);
    // A failed COMMIT may already have rolled back; then this one only finds no transaction.
    std::string ignored;
    execute(db_, "ROLLBACK", ignored);
    return false;
}

nlohmann::json SavedStore::dumpAll() const {
    nlohmann::json out = nlohmann::json::object();
    sqlite3_stmt* all = statements_->all;
    while (readRow(all, "every key")) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        if (!key) continue;
        if (sqlite3_column_type(all, 1) == SQLITE_INTEGER) {
            out[key] = sqlite3_column_int64(all, 1);
        } else {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all, 1));
            out[key] = text ? text : "";
        }
    }
    sqlite3_reset(all);
    return out;
}

} // namespace core
