/*
 * Keeps every saved row in memory, sorted by key, and writes changes through to an SQLite file.
 * Reads touch memory only. Each public setter builds a Write, from which write() works out the
 * resulting row, stores it in the file and then in memory. When the file fails, memory still takes
 * the change and the Write goes on kept_. writeTogether() makes several writes one transaction,
 * with undo_ to restore memory and group_ to remember the writes should the file not take them.
 */
#include "core/services/SavedStore.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <sqlite3.h>

#include "core/base/Log.hpp"
#include "core/scene/StateDump.hpp"
#include "core/services/SavedStoreCopy.hpp"

namespace core {
namespace {

// Hands out the pointer itself by reference, so that opening and closing can replace what it owns.
std::unique_ptr<SavedStore>& processStore() {
    static std::unique_ptr<SavedStore> store;
    return store;
}

// Only ints are written; a wider value can only come from outside the game: it is held to the range.
int toInt(std::int64_t number) {
    return static_cast<int>(
        std::clamp<std::int64_t>(number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Leaves the key out, as callers compare rows of one key. The number 5 and the text "5" differ.
bool sameRow(const SavedRow& a, const SavedRow& b) {
    return a.isText == b.isText && (a.isText ? a.text == b.text : a.number == b.number);
}

} // namespace

// The rows must be in memory before fileHoldsMemory() runs, since the copy is made from values_.
SavedStore::SavedStore(std::filesystem::path file, Opened opened)
    : connection_(std::move(opened.connection)), file_(std::move(file)), backing_(opened.backing) {
    undo_.reserve(kRoomForNewKeys);
    group_.reserve(kRoomForNewKeys);
    holdInMemory(std::move(opened.rows));
    if (!opened.trouble.empty() && !file_.empty()) troubleStarts(opened.trouble);
    if (connection_) fileHoldsMemory();
}

// Call only when the file and values_ agree: after opening, after a single write, or after a
// COMMIT, never in the middle of a group.
void SavedStore::fileHoldsMemory() {
    if (!copy_) {
        const std::filesystem::path copy = SavedStoreCopy::of(file_);
        copy_ = std::make_unique<SavedStoreCopy>(copy, SavedStoreCopy::read(copy), values_);
    } else {
        copy_->update(values_);
    }
}

void SavedStore::holdInMemory(std::vector<SavedRow> rows) {
    // Each key comes once (the file's key is its primary key; a recovery adds only missing keys).
    std::sort(rows.begin(), rows.end(), [](const SavedRow& a, const SavedRow& b) { return a.key < b.key; });
    // find() and keep() search by halves, so the order by key must hold from here on.
    values_ = std::move(rows);
    values_.reserve(values_.size() + kRoomForNewKeys);
}

SavedStore* SavedStore::instance() { return processStore().get(); }

// The new store is opened before the assignment destroys the old one; pointers and references to
// the old one end there.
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
        // Looked up at each dump, not at registration, so a store closed or replaced since is
        // handled.
        const SavedStore* store = instance();
        return store ? store->dumpAll() : nlohmann::json::object();
    });
}

SavedStore::Values::const_iterator SavedStore::find(std::string_view key) const {
    const auto it = std::lower_bound(values_.begin(), values_.end(), key,
                                     [](const SavedRow& row, std::string_view k) { return row.key < k; });
    return it != values_.end() && it->key == key ? it : values_.end();
}

// A text row counts as missing here, and a number row does in getString(); neither is converted.
int SavedStore::getInt(std::string_view key, int defaultValue) const {
    const auto it = find(key);
    return it == values_.end() || it->isText ? defaultValue : toInt(it->number);
}

std::string SavedStore::getString(std::string_view key, std::string_view defaultValue) const {
    const auto it = find(key);
    return it != values_.end() && it->isText ? it->text : std::string(defaultValue);
}

bool SavedStore::has(std::string_view key) const { return find(key) != values_.end(); }

// Changes memory only; an empty row means delete. Inside a group the previous state is recorded
// first, unless this call is itself an undo. Iterators and pointers into values_ no longer hold
// afterwards.
void SavedStore::keep(std::string_view key, const std::optional<SavedRow>& row, bool record) {
    const auto it = std::lower_bound(values_.begin(), values_.end(), key,
                                     [](const SavedRow& r, std::string_view k) { return r.key < k; });
    const bool present = it != values_.end() && it->key == key;
    if (together() && record) {
        // For a key that was not there, only its name is recorded, with present false, so undoing
        // erases it.
        SavedRow absent;
        absent.key = std::string(key);
        undo_.emplace_back(present ? *it : absent, present);
    }
    if (!row) {
        if (present) values_.erase(it);
    } else if (present) {
        *it = *row;
    } else {
        values_.insert(it, *row);
    }
}

// Works out the row a write leaves behind, without changing anything; nullopt means the key goes.
std::optional<SavedRow> SavedStore::changed(const Write& write, const SavedRow* old) {
    const bool oldInt = old && !old->isText;
    switch (write.change) {
    case Change::Set: return write.row;
    case Change::Remove: return std::nullopt;
    // Any existing row blocks the write, even one of the other type.
    case Change::SetIfAbsent: return old ? *old : write.row;
    case Change::Add: {
        SavedRow sum = write.row;
        // Summed in 64 bits and then held to the int range: 2147483647 plus 1 stays 2147483647. A
        // missing or text row counts as 0.
        sum.number = toInt((oldInt ? toInt(old->number) : 0) + write.row.number);
        return sum;
    }
    // With 10 stored, raising to 7 keeps 10 and raising to 12 gives 12; a text row is replaced.
    case Change::Raise: return oldInt && toInt(old->number) >= write.row.number ? *old : write.row;
    }
    return write.row;
}

bool SavedStore::write(const Write& write) {
    const auto at = find(write.row.key);
    const SavedRow* old = at != values_.end() ? &*at : nullptr;
    const std::optional<SavedRow> next = changed(write, old);
    // Recorded before the file is tried, so the group can be kept whole if a later step fails.
    if (together()) group_.push_back(write);
    if (file_.empty()) { // a store in memory only: nothing to save, now or later
        keep(write.row.key, next);
        return true;
    }
    // The file is left alone. A single write is kept and reports false; one in a group reports
    // true so that the group carries on, and writeTogether() keeps it at the end.
    if (!trouble_.empty() || (together() && groupKept_)) {
        keep(write.row.key, next);
        if (!together()) kept_.push_back(write);
        return together();
    }
    // Nothing to write when the file already holds it (memory is what the file holds).
    if (next ? old && sameRow(*old, *next) : !old) return true;
    // In autocommit mode the step is a whole transaction: with synchronous=FULL it returns only
    // after the journal is synced.
    const int rc = next ? connection_->put(*next) : connection_->erase(write.row.key);
    // Done whether or not the file took the change, so the game goes on with the new value.
    keep(write.row.key, next);
    if (rc == SQLITE_DONE) {
        // Within a group nothing is final before COMMIT, so these two steps are left to
        // writeTogether().
        if (!together()) {
            connection_->foldJournal();
            fileHoldsMemory();
        }
        return true;
    }
    // Taken before any further call on the connection, which could replace SQLite's last error
    // message.
    const std::string why = "could not " + std::string(next ? "save" : "delete") + " \"" + write.row.key +
                            "\": " + sqlite3_errmsg(connection_->db());
    if (together()) {
        // The group is kept (and the file repaired, if that is why) once it ends.
        groupKept_ = true;
        if (SavedStoreConnection::faultOf(rc) == StoreFault::Damaged)
            damageFound(why);
        else
            troubleStarts(why);
        return true;
    }
    kept_.push_back(write);
    if (SavedStoreConnection::faultOf(rc) == StoreFault::Damaged)
        damageFound(why); // a fresh file from memory, this write with it
    else
        troubleStarts(why);
    return trouble_.empty();
}

bool SavedStore::make(Change change, std::string_view key, std::int64_t number, std::string_view text, bool isText) {
    Write w;
    w.change = change;
    w.row.key = std::string(key);
    w.row.isText = isText;
    w.row.number = number;
    if (isText) w.row.text = std::string(text);
    return write(w);
}

bool SavedStore::setInt(std::string_view key, int value) { return make(Change::Set, key, value, {}, false); }
bool SavedStore::setString(std::string_view key, std::string_view value) {
    return make(Change::Set, key, 0, value, true);
}
bool SavedStore::remove(std::string_view key) { return make(Change::Remove, key, 0, {}, false); }
bool SavedStore::addInt(std::string_view key, int amount) { return make(Change::Add, key, amount, {}, false); }
bool SavedStore::raiseInt(std::string_view key, int value) { return make(Change::Raise, key, value, {}, false); }
bool SavedStore::setIntIfAbsent(std::string_view key, int value) {
    return make(Change::SetIfAbsent, key, value, {}, false);
}
bool SavedStore::setStringIfAbsent(std::string_view key, std::string_view value) {
    return make(Change::SetIfAbsent, key, 0, value, true);
}

// Runs the callback as one unit: when it returns false, file and memory go back to where they
// stood.
bool SavedStore::writeTogether(const std::function<bool()>& writes) {
    // Inside another write together this one is a part of it, undone alone when it fails (an SQL
    // savepoint, and memory put back to where it began).
    const bool outer = !together();
    // Marks where this level begins in the shared lists: if the outer level recorded 2 changes and
    // this one 3, a failure here undoes entries 5 to 3 and leaves the first 2.
    const std::size_t undoFrom = undo_.size();
    const std::size_t groupFrom = group_.size();
    if (outer) {
        group_.clear();
        groupKept_ = !connection_ || !trouble_.empty();
    }
    bool began = false;
    std::string why;
    if (!groupKept_) {
        // SQLite does not nest BEGIN, hence the savepoint inside. IMMEDIATE takes the write lock
        // now, not at the first write.
        began = connection_->execute(outer ? "BEGIN IMMEDIATE" : "SAVEPOINT together", why);
        if (!began) {
            groupKept_ = true;
            troubleStarts("could not start a write: " + why);
        }
    }
    ++depth_;
    const bool wrote = writes();
    --depth_;
    std::string ignored;
    if (!wrote) {
        // A failed COMMIT may already have rolled back; then this one only finds no transaction.
        if (began) connection_->execute(outer ? "ROLLBACK" : "ROLLBACK TO together; RELEASE together", ignored);
        // What memory held before is put back, last write first.
        for (std::size_t i = undo_.size(); i > undoFrom; --i) {
            const auto& [row, present] = undo_[i - 1];
            // Passing false keeps undo_ from growing during the loop, which would also invalidate
            // the reference to row.
            keep(row.key, present ? std::optional<SavedRow>(row) : std::nullopt, false);
        }
        undo_.resize(undoFrom);
        group_.resize(groupFrom);
    } else if (!outer) {
        // Merges the savepoint into the outer transaction, which can still be rolled back.
        if (began) connection_->execute("RELEASE together", ignored);
    } else if (began && !groupKept_) {
        if (connection_->execute("COMMIT", why)) {
            connection_->foldJournal();
            fileHoldsMemory();
        } else {
            // A failed COMMIT can leave the transaction open. Memory keeps the changes, and the
            // group goes to kept_ below.
            connection_->execute("ROLLBACK", ignored);
            groupKept_ = true;
            troubleStarts("could not commit: " + why);
        }
    } else if (began) {
        // A write failed midway, so the file holds only part of the group; that part is taken out
        // and the whole group kept instead.
        connection_->execute("ROLLBACK", ignored);
    }
    // An inner level leaves its entries in undo_ and group_, because the outer one may still fail
    // and need them.
    if (!outer) return wrote;
    if (groupKept_ && !file_.empty()) kept_.insert(kept_.end(), group_.begin(), group_.end());
    undo_.clear();
    group_.clear();
    // Left until the transaction is over and the group is on kept_. The exchange empties damage_
    // before the call.
    if (!damage_.empty()) damageFound(std::exchange(damage_, {}));
    return wrote;
}

nlohmann::json SavedStore::dumpAll() const {
    nlohmann::json out = nlohmann::json::object();
    for (const SavedRow& row : values_) {
        if (row.isText)
            out[row.key] = row.text;
        else
            out[row.key] = row.number;
    }
    return out;
}

} // namespace core
