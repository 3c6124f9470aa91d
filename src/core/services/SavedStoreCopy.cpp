#include "core/services/SavedStoreCopy.hpp"

#include <algorithm>
#include <chrono>

#include <sqlite3.h>

#include "core/services/SavedStoreFiles.hpp"

// A browser build without threads writes the copy as soon as it is told, on the game's thread
// (its file system is in memory there, and kept by the page).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define SAVED_STORE_COPY_HAS_THREAD 0
#else
#define SAVED_STORE_COPY_HAS_THREAD 1
#endif

namespace core {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCopySuffix = ".copy";
// The copy follows a burst of writes (the end of a run saves coins, keys and the best score one
// after the other) once, a moment after it, rather than once a write; and a copy that could not
// be written (a full disk) is tried again as seldom.
constexpr std::chrono::milliseconds kCopyInterval{250};
// Nothing but this store's own thread writes the copy; its reader at start-up waits this long.
constexpr int kBusyWaitMs = 100;
// Room for the keys a session adds, as the store keeps.
constexpr std::size_t kRoomForNewKeys = 64;

bool sameRow(const SavedRow& a, const SavedRow& b) {
    return a.key == b.key && a.isText == b.isText && (a.isText ? a.text == b.text : a.number == b.number);
}

bool sameRows(const std::vector<SavedRow>& a, const std::vector<SavedRow>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!sameRow(a[i], b[i])) return false;
    return true;
}

} // namespace

fs::path SavedStoreCopy::of(const fs::path& file) { return file.string() + kCopySuffix; }

std::optional<std::vector<SavedRow>> SavedStoreCopy::read(const fs::path& copy) {
    std::error_code ec;
    if (!SavedStoreFiles::notARegularFile(copy).empty() || !fs::exists(copy, ec)) return std::nullopt;
    for (const auto mode : {SavedStoreConnection::Mode::ReadOnly, SavedStoreConnection::Mode::Immutable}) {
        StoreFailure failure;
        auto reader = SavedStoreConnection::open(copy, mode, kBusyWaitMs, failure);
        if (!reader) continue;
        std::string why;
        if (reader->check(why) != StoreFault::None) return std::nullopt;
        std::vector<SavedRow> rows = reader->readableRows();
        std::sort(rows.begin(), rows.end(), [](const SavedRow& a, const SavedRow& b) { return a.key < b.key; });
        return rows;
    }
    return std::nullopt;
}

SavedStoreCopy::SavedStoreCopy(fs::path copy, const std::optional<std::vector<SavedRow>>& holds,
                               const std::vector<SavedRow>& values)
    : copy_(std::move(copy)), fresh_(!holds) {
    for (std::vector<SavedRow>* rows : {&latest_, &work_, &written_})
        rows->reserve(values.size() + kRoomForNewKeys);
    if (holds) written_ = *holds;
    latest_ = values;
    newer_ = !holds || !sameRows(*holds, values);
#if SAVED_STORE_COPY_HAS_THREAD
    thread_ = std::thread([this] { run(); });
#else
    if (newer_) update(values);
#endif
}

SavedStoreCopy::~SavedStoreCopy() {
#if SAVED_STORE_COPY_HAS_THREAD
    {
        const std::lock_guard<std::mutex> hold(lock_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
#endif
}

void SavedStoreCopy::update(const std::vector<SavedRow>& values) {
#if SAVED_STORE_COPY_HAS_THREAD
    {
        const std::lock_guard<std::mutex> hold(lock_);
        latest_ = values;
        newer_ = true;
    }
    wake_.notify_one();
#else
    work_ = values;
    writeChanges();
#endif
}

void SavedStoreCopy::run() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        wake_.wait(hold, [this] { return newer_ || stop_; });
        if (!newer_) return;
        work_ = latest_;
        newer_ = false;
        hold.unlock();
        const bool written = writeChanges();
        hold.lock();
        if (!written) {
            if (stop_) return; // the copy stays as it was: the save file holds every value
            newer_ = true;
        }
        wake_.wait_for(hold, kCopyInterval, [this] { return stop_; });
    }
}

bool SavedStoreCopy::makeAfresh() {
    std::string why;
    written_.clear();
    if (!SavedStoreFiles::writeFresh(copy_, written_, why)) return false;
    StoreFailure failure;
    connection_ = SavedStoreConnection::open(copy_, SavedStoreConnection::Mode::ReadWrite, kBusyWaitMs, failure);
    fresh_ = !connection_;
    return connection_ != nullptr;
}

bool SavedStoreCopy::writeChanges() {
    if (!connection_) {
        StoreFailure failure;
        if (!fresh_)
            connection_ =
                SavedStoreConnection::open(copy_, SavedStoreConnection::Mode::ReadWrite, kBusyWaitMs, failure);
        if (!connection_ && !makeAfresh()) return false;
    }
    std::string why;
    bool ok = connection_->execute("BEGIN IMMEDIATE", why);
    // Both lists are sorted by key: one walk finds what changed, what is new and what went.
    std::size_t w = 0;
    for (std::size_t i = 0; ok && i < work_.size();) {
        if (w < written_.size() && written_[w].key < work_[i].key) {
            ok = connection_->erase(written_[w++].key) == SQLITE_DONE;
        } else if (w < written_.size() && written_[w].key == work_[i].key) {
            ok = sameRow(written_[w], work_[i]) || connection_->put(work_[i]) == SQLITE_DONE;
            ++w;
            ++i;
        } else {
            ok = connection_->put(work_[i++]) == SQLITE_DONE;
        }
    }
    while (ok && w < written_.size())
        ok = connection_->erase(written_[w++].key) == SQLITE_DONE;
    ok = ok && connection_->execute("COMMIT", why);
    if (!ok) {
        // The copy's state is not known: it is made afresh at the next try.
        connection_.reset();
        fresh_ = true;
        return false;
    }
    connection_->foldJournal();
    written_ = work_;
    return true;
}

} // namespace core
