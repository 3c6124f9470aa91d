#pragma once
// The last good copy of a save file: a store file of its own beside it (save.db.copy), its values
// sealed as the save file's are, brought up to date by a thread of its own a moment after each
// write the save file has taken (at once, on the game's thread, where the build has no threads).
// Damage anywhere in the save file (its header, its table's
// definition, a page of values) then loses nothing: what the save file can no longer give, the
// copy gives. The copy is only ever written from values the save file already holds, so it never
// runs ahead of it, and a copy that is damaged itself is simply made again.

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/services/SavedStoreConnection.hpp"

namespace core {

class SavedStoreCopy {
public:
    // The copy kept beside `file`.
    static std::filesystem::path of(const std::filesystem::path& file);
    // Every value of a sound copy (its integrity checked, every seal intact), or nothing.
    static std::optional<std::vector<SavedRow>> read(const std::filesystem::path& copy);

    // Keeps the copy at `copy` holding `values` from now on; `holds` is what it holds already
    // (nothing: it is made afresh).
    SavedStoreCopy(std::filesystem::path copy, const std::optional<std::vector<SavedRow>>& holds,
                   const std::vector<SavedRow>& values);
    // Brings the copy up to date, then stops its thread.
    ~SavedStoreCopy();
    SavedStoreCopy(const SavedStoreCopy&) = delete;
    SavedStoreCopy& operator=(const SavedStoreCopy&) = delete;

    // The save file now holds `values` (sorted by key): the copy follows. Takes no storage from the
    // heap once the values' sizes have been seen, so a write in steady running allocates nothing.
    void update(const std::vector<SavedRow>& values);

private:
    void run();
    // Writes what differs between `written_` and `work_` into the copy; false when it failed.
    bool writeChanges();
    bool makeAfresh();

    std::filesystem::path copy_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::vector<SavedRow> latest_; // under lock_: what the save file holds
    bool newer_ = false;           // under lock_: latest_ has not been written yet
    bool stop_ = false;            // under lock_
    // The thread's own.
    std::vector<SavedRow> work_;
    std::vector<SavedRow> written_;
    bool fresh_ = false;
    std::unique_ptr<SavedStoreConnection> connection_;
    std::thread thread_;
};

} // namespace core
