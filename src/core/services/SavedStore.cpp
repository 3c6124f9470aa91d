/*
 * Serves saved values by key out of SQLite and holds one store for the whole process. Lookups of a
 * single key go through read() and changes through write(), which runs a given step on whichever
 * connection is current; both report damage to damageFound() and then go round once more.
 * writeTogether() sets together_ while its callback runs, and under that flag write() skips its
 * own fold and retry, and the repair waits until the transaction has ended. A process-wide store
 * has to be opened before instance() gives anything but null.
 */
#include "core/services/SavedStore.hpp"

#include <unistd.h>

#include <cstdlib>
#include <limits>

#include <sqlite3.h>

#include "core/base/Log.hpp"
#include "core/scene/StateDump.hpp"

namespace core {

SavedStore::SavedStore(std::unique_ptr<SavedStoreConnection> connection, std::filesystem::path file, Backing backing)
    : connection_(std::move(connection)), file_(std::move(file)), backing_(backing) {}

SavedStore::~SavedStore() = default;

namespace {
// Built on the first call, so it does not depend on the order in which other statics are set up.
std::unique_ptr<SavedStore>& processStore() {
    static std::unique_ptr<SavedStore> store;
    return store;
}

// Binds the key (and leaves the statement reset afterwards, whatever happens).
class Use {
public:
    Use(sqlite3_stmt* statement, std::string_view key) : s_(statement) {
        sqlite3_bind_text(s_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }
    // The statement is prepared once and shared by later calls. A SELECT left standing on its row
    // would keep a read transaction open, and the journal cannot be folded while this connection
    // has one.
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

} // namespace

SavedStore* SavedStore::instance() { return processStore().get(); }

SavedStore& SavedStore::openInstance(const std::filesystem::path& directory) {
    // The new store is opened before the assignment destroys the old one; a reference from an
    // earlier call is dead once this returns.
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
        // Looked up when the dump runs, not at registration, so the section follows a store that
        // is opened, replaced or closed later.
        const SavedStore* store = instance();
        return store ? store->dumpAll() : nlohmann::json::object();
    });
}

std::string SavedStore::where() const {
    if (file_.empty()) return "the store in memory";
    return backing_ == Backing::File ? file_.string() : "the copy in memory of " + file_.string();
}

// Gives nothing for an absent key, for a failed read, and when the second attempt meets damage
// again. After a repair the key may also be gone, if its value could not be carried over.
std::optional<SavedRow> SavedStore::read(std::string_view key) const {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Use use(connection_->get(), key);
        const int rc = sqlite3_step(*use);
        if (rc == SQLITE_DONE) return std::nullopt;
        SavedRow row;
        if (rc == SQLITE_ROW && connection_->decode(*use, 0, key, row)) return row;
        const std::string why =
            rc == SQLITE_ROW ? "the value does not match its seal" : std::string(sqlite3_errmsg(connection_->db()));
        // The check for a row comes first because faultOf(SQLITE_ROW) is None: without it, a value
        // with a broken seal would be reported as a failed read and not repaired.
        if (rc != SQLITE_ROW && SavedStoreConnection::faultOf(rc) != StoreFault::Damaged) {
            // A failed read (the file locked too long, an I/O error) is not an absent key: say so.
            Log::error("saved store: could not read \"" + std::string(key) + "\" in " + where() + ": " + why +
                       "; the default is used");
            return std::nullopt;
        }
        damageFound("reading \"" + std::string(key) + "\": " + why);
        if (!damage_.empty()) break; // inside a write together: repaired once it ends
    }
    return std::nullopt;
}

int SavedStore::getInt(std::string_view key, int defaultValue) const {
    const std::optional<SavedRow> row = read(key);
    // Text is not parsed: "12" saved with setString gives the default here.
    if (!row || row->isText) return defaultValue;
    // Only ints are written; a wider value can only come from outside the game: clamp it.
    if (row->number > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    // Without the clamp, a stored -3000000000 would come out of the cast as 1294967296; with it
    // the result is -2147483648.
    if (row->number < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(row->number);
}

std::string SavedStore::getString(std::string_view key, std::string_view defaultValue) const {
    const std::optional<SavedRow> row = read(key);
    return row && row->isText ? row->text : std::string(defaultValue);
}

// True for a value of either type, so getInt may still give its default for a key that is present.
bool SavedStore::has(std::string_view key) const { return read(key).has_value(); }

bool SavedStore::write(const std::function<int(SavedStoreConnection&)>& step, std::string_view key,
                       std::string_view what) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        // In autocommit mode the step is a whole transaction: with synchronous=FULL it returns only
        // after the journal is synced.
        const int rc = step(*connection_);
        if (rc == SQLITE_DONE) {
            // SQLite refuses a checkpoint while the connection is inside a transaction, so
            // writeTogether folds once after its COMMIT.
            if (!together_) connection_->foldJournal();
            return true;
        }
        const std::string why = sqlite3_errmsg(connection_->db());
        // Inside a write together, damage ends the attempt too: a repair replaces the connection,
        // and the open transaction belongs to the old one.
        if (SavedStoreConnection::faultOf(rc) != StoreFault::Damaged || together_) {
            Log::error("saved store: could not " + std::string(what) + " \"" + std::string(key) + "\" in " + where() +
                       ": " + why);
            if (SavedStoreConnection::faultOf(rc) == StoreFault::Damaged) damageFound(why);
            return false;
        }
        // Repaired, the write is tried once more on the fresh file.
        damageFound(std::string(what) + " \"" + std::string(key) + "\": " + why);
    }
    return false;
}

bool SavedStore::put(const SavedRow& row) {
    return write(
        [&row](SavedStoreConnection& c) {
            // The statement is fetched from the connection passed in, since a second attempt may
            // run on a different one.
            SavedStoreConnection::bind(c.put(), row);
            const int rc = sqlite3_step(c.put());
            sqlite3_reset(c.put());
            sqlite3_clear_bindings(c.put());
            return rc;
        },
        row.key, "save");
}

bool SavedStore::setInt(std::string_view key, int value) {
    SavedRow row;
    row.key = std::string(key);
    row.number = value;
    return put(row);
}

bool SavedStore::setString(std::string_view key, std::string_view value) {
    SavedRow row;
    row.key = std::string(key);
    row.isText = true;
    row.text = std::string(value);
    return put(row);
}

// Deleting an absent key also steps to SQLITE_DONE, so it counts as success.
bool SavedStore::remove(std::string_view key) {
    return write(
        [key](SavedStoreConnection& c) {
            const Use use(c.erase(), key);
            return sqlite3_step(*use);
        },
        key, "delete");
}

bool SavedStore::writeTogether(const std::function<bool()>& writes) {
    std::string why;
    // IMMEDIATE takes the write lock up front, so a lock held elsewhere shows before any of the
    // writes run. A nested call fails here too, as SQLite does not nest BEGIN, and leaves the
    // outer call's together_ as it was.
    if (!connection_->execute("BEGIN IMMEDIATE", why)) {
        Log::error("saved store: could not start a write in " + where() + ": " + why);
        return false;
    }
    together_ = true;
    const bool wrote = writes() && connection_->execute("COMMIT", why);
    together_ = false;
    if (!wrote) {
        // An empty reason means the callback itself gave false and COMMIT was not tried.
        if (!why.empty()) Log::error("saved store: could not commit in " + where() + ": " + why);
        // A failed COMMIT may already have rolled back; then this one only finds no transaction.
        std::string ignored;
        connection_->execute("ROLLBACK", ignored);
    } else {
        connection_->foldJournal();
    }
    // Comes after together_ is cleared and the transaction is over, so the repair can run now; the
    // exchange empties damage_ before the call.
    if (!damage_.empty()) damageFound(std::exchange(damage_, {}));
    return wrote;
}

nlohmann::json SavedStore::dumpAll() const {
    // Ends after two rounds at most, as only the first can continue.
    for (int attempt = 0;; ++attempt) {
        nlohmann::json out = nlohmann::json::object();
        sqlite3_stmt* all = connection_->all();
        int rc = SQLITE_DONE;
        bool broken = false;
        while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
            SavedRow row;
            if (!key || !connection_->decode(all, 1, key, row)) {
                // The walk goes on past a broken value, so a dump that is not retried still holds
                // the others.
                broken = true;
            } else if (row.isText) {
                out[row.key] = row.text;
            } else {
                out[row.key] = row.number;
            }
        }
        // Reset before damageFound, which may replace the connection that owns this statement.
        sqlite3_reset(all);
        const bool damaged = broken || SavedStoreConnection::faultOf(rc) == StoreFault::Damaged;
        if (damaged && attempt == 0 && !together_) {
            // Repaired, the dump shows what the fresh file holds.
            damageFound(broken ? "a value does not match its seal" : sqlite3_errmsg(connection_->db()));
            continue;
        }
        if (rc != SQLITE_DONE)
            Log::error("saved store: could not read every key in " + where() + ": " +
                       sqlite3_errmsg(connection_->db()));
        return out;
    }
}

} // namespace core
