#include "core/services/SavedStore.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <sqlite3.h>

#include "core/base/Log.hpp"
#include "core/scene/StateDump.hpp"

namespace core {

SavedStore::SavedStore(std::unique_ptr<SavedStoreConnection> connection, std::filesystem::path file, Backing backing,
                       const std::vector<SavedRow>& rows)
    : connection_(std::move(connection)), file_(std::move(file)), backing_(backing) {
    values_.reserve(rows.size() + kRoomForNewKeys);
    undo_.reserve(kRoomForNewKeys);
    for (const SavedRow& row : rows)
        keep(row, false);
}

SavedStore::~SavedStore() = default;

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

std::string SavedStore::where() const {
    if (file_.empty()) return "the store in memory";
    return backing_ == Backing::File ? file_.string() : "the copy in memory of " + file_.string();
}

SavedStore::Values::const_iterator SavedStore::find(std::string_view key) const {
    const auto it = std::lower_bound(values_.begin(), values_.end(), key,
                                     [](const SavedRow& row, std::string_view k) { return row.key < k; });
    return it != values_.end() && it->key == key ? it : values_.end();
}

int SavedStore::getInt(std::string_view key, int defaultValue) const {
    const auto it = find(key);
    if (it == values_.end() || it->isText) return defaultValue;
    // Only ints are written; a wider value can only come from outside the game: clamp it.
    const std::int64_t number = it->number;
    if (number > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (number < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(number);
}

std::string SavedStore::getString(std::string_view key, std::string_view defaultValue) const {
    const auto it = find(key);
    return it != values_.end() && it->isText ? it->text : std::string(defaultValue);
}

bool SavedStore::has(std::string_view key) const { return find(key) != values_.end(); }

void SavedStore::keep(const SavedRow& row, bool erase) {
    const auto it = std::lower_bound(values_.begin(), values_.end(), row.key,
                                     [](const SavedRow& r, const std::string& k) { return r.key < k; });
    const bool present = it != values_.end() && it->key == row.key;
    if (together_ &&
        std::none_of(undo_.begin(), undo_.end(), [&row](const auto& kept) { return kept.first.key == row.key; })) {
        SavedRow absent;
        absent.key = row.key;
        undo_.emplace_back(present ? *it : absent, present);
    }
    if (erase) {
        if (present) values_.erase(it);
    } else if (present) {
        *it = row;
    } else {
        values_.insert(it, row);
    }
}

bool SavedStore::write(const SavedRow& row, bool erase) {
    const char* what = erase ? "delete" : "save";
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!connection_) {
            keep(row, erase);
            return true;
        }
        // In autocommit mode the step is a whole transaction: with synchronous=FULL it returns only
        // after the journal is synced.
        const int rc = erase ? connection_->erase(row.key) : connection_->put(row);
        if (rc == SQLITE_DONE) {
            if (!together_) connection_->foldJournal();
            keep(row, erase);
            return true;
        }
        const std::string why = sqlite3_errmsg(connection_->db());
        if (SavedStoreConnection::faultOf(rc) != StoreFault::Damaged || together_) {
            Log::error("saved store: could not " + std::string(what) + " \"" + row.key + "\" in " + where() + ": " +
                       why);
            if (SavedStoreConnection::faultOf(rc) == StoreFault::Damaged) damageFound(why);
            return false;
        }
        // Repaired, the write is tried once more on the fresh file.
        damageFound(std::string(what) + " \"" + row.key + "\": " + why);
    }
    return false;
}

bool SavedStore::setInt(std::string_view key, int value) {
    SavedRow row;
    row.key = std::string(key);
    row.number = value;
    return write(row, false);
}

bool SavedStore::setString(std::string_view key, std::string_view value) {
    SavedRow row;
    row.key = std::string(key);
    row.isText = true;
    row.text = std::string(value);
    return write(row, false);
}

bool SavedStore::remove(std::string_view key) {
    SavedRow row;
    row.key = std::string(key);
    return write(row, true);
}

bool SavedStore::writeTogether(const std::function<bool()>& writes) {
    std::string why;
    if (connection_ && !connection_->execute("BEGIN IMMEDIATE", why)) {
        Log::error("saved store: could not start a write in " + where() + ": " + why);
        return false;
    }
    together_ = true;
    const bool wrote = writes() && (!connection_ || connection_->execute("COMMIT", why));
    together_ = false;
    if (!wrote) {
        if (!why.empty()) Log::error("saved store: could not commit in " + where() + ": " + why);
        // A failed COMMIT may already have rolled back; then this one only finds no transaction.
        std::string ignored;
        if (connection_) connection_->execute("ROLLBACK", ignored);
        // What memory held before is put back, last write first.
        for (auto kept = undo_.rbegin(); kept != undo_.rend(); ++kept)
            keep(kept->first, !kept->second);
    } else if (connection_) {
        connection_->foldJournal();
    }
    undo_.clear();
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
