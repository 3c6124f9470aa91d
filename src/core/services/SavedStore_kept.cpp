// Writes the file could not take when they were made: kept in memory, in order, and saved with a
// growing wait between tries, merged into what the file holds by what each write meant.

#include <algorithm>
#include <cstdio>

#include <sqlite3.h>

#include "core/base/Log.hpp"
#include "core/services/SavedStore.hpp"
#include "core/services/SavedStoreCopy.hpp"

namespace core {
namespace {

// A lock or a full disk usually passes within seconds: the first try comes soon, later ones less
// often, and never so rarely that progress waits long once the trouble is over.
constexpr std::chrono::milliseconds kFirstWait{100};
constexpr std::chrono::milliseconds kLongestWait{2000};

std::string secondsText(std::chrono::steady_clock::duration d) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", std::chrono::duration<double>(d).count());
    return text;
}

std::string writesText(std::size_t count) { return count == 1 ? "1 write" : std::to_string(count) + " writes"; }

} // namespace

SavedStore::~SavedStore() {
    if (trouble_.empty() || file_.empty()) return;
    if (saveKept()) return;
    Log::error("saved store: " + file_.string() + " still cannot be used (" + trouble_ + "): the " +
               writesText(kept_.size()) + " kept since " + secondsText(Clock::now() - troubleSince_) +
               " ago could not be saved");
}

void SavedStore::troubleStarts(const std::string& why) {
    if (!trouble_.empty()) return;
    trouble_ = why;
    troubleSince_ = Clock::now();
    wait_ = kFirstWait;
    nextTry_ = troubleSince_ + wait_;
    // A store opened without its file has said so (SavedStore::open); one that loses it says so now.
    if (backing_ == Backing::File)
        Log::error("saved store: " + file_.string() + " cannot take writes now (" + why +
                   "): the game plays on and keeps its writes in memory until the file takes them");
}

void SavedStore::troubleEnds() {
    Log::info("saved store: " + file_.string() + " takes writes again after " +
              secondsText(Clock::now() - troubleSince_) + ": every write kept meanwhile is saved");
    trouble_.clear();
}

void SavedStore::poll() {
    if (trouble_.empty()) return;
    const Clock::time_point now = Clock::now();
    if (now < nextTry_) return;
    if (saveKept()) return;
    wait_ = std::min<Clock::duration>(wait_ * 2, kLongestWait);
    nextTry_ = now + wait_;
}

bool SavedStore::saveKept() {
    if (!connection_) {
        const bool whole = backing_ == Backing::File;
        Opened opened = openFile(file_, false, whole ? &values_ : nullptr);
        if (!opened.connection) return false;
        connection_ = std::move(opened.connection);
        if (opened.repaired && whole) {
            // Made afresh from memory, the file holds every kept write already.
            kept_.clear();
            troubleEnds();
            fileHoldsMemory();
            return true;
        }
    }
    std::string why;
    if (!connection_->execute("BEGIN IMMEDIATE", why)) return false;
    // Each write as it was meant, on what the file holds now: in order, all in one transaction, so
    // nothing is applied twice (a commit that fails leaves the file as it was).
    bool saved = true;
    int rc = SQLITE_DONE;
    for (const Write& write : kept_) {
        SavedRow old;
        rc = connection_->read(write.row.key, old);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            saved = false;
            break;
        }
        const std::optional<SavedRow> next = changed(write, rc == SQLITE_ROW ? &old : nullptr);
        rc = next ? connection_->put(*next) : connection_->erase(write.row.key);
        if (rc != SQLITE_DONE) {
            saved = false;
            break;
        }
    }
    if (!saved) why = sqlite3_errmsg(connection_->db());
    saved = saved && connection_->execute("COMMIT", why);
    if (!saved) {
        std::string ignored;
        connection_->execute("ROLLBACK", ignored);
        if (SavedStoreConnection::faultOf(rc) == StoreFault::Damaged) damageFound(why);
        return kept_.empty();
    }
    connection_->foldJournal();
    kept_.clear();
    // Memory now holds what the file holds: the kept writes merged into it.
    holdInMemory(connection_->readableRows());
    backing_ = Backing::File;
    troubleEnds();
    fileHoldsMemory();
    return true;
}

} // namespace core
