#pragma once
// The player's saved progress: integers and strings by key, in an SQLite file (save.db) in the
// folder the app opens it in (the game's folder in the user's data folder, or one given on the
// command line).
//
// Reads come from memory. Opening reads every value into memory, and from then on a read never
// reaches SQLite: the store is the only writer of its values, so what it holds is what the file
// holds. A value another program writes into the file while the game runs is not seen (nor
// expected to be); the game's own next write of that key replaces it.
//
// Writes go to the file. Every write is committed before it returns (WAL journal,
// synchronous=FULL) and folded into the main file straight away, so progress survives the process
// being killed at any moment and a damaged journal can only cost a write that had not returned yet.
// The value in memory changes once the file has it.
//
// Every value carries a seal (a hash of its key and value). SQLite keeps no checksums of its own,
// so without it a changed byte on disk would read as a different number of coins; with it, a value
// whose bytes changed reads as damaged.
//
// Opening tells a broken file from a file that cannot be used right now:
// - A file that is not a database, or that is damaged (a failed integrity check, a broken seal), is
//   repaired: every value that can still be read is copied into a fresh file, the damaged one is
//   kept beside it as save.db.corrupt-<time>, and one line is logged. Nothing readable is lost.
//   A write that finds the file damaged repairs it from the values in memory.
// - A full disk, a read-only folder or file, or a lock held by another program for longer than the
//   busy wait is temporary. The game plays on the values it could read (or on the defaults), in
//   memory; one line says so; nothing is written that could replace the good file, which is found
//   intact at the next start.
//
// The folder and file are created for the owner only (0700 / 0600): saved progress is nobody
// else's business. Values go through prepared statements only, so a key is never part of SQL.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/services/SavedStoreConnection.hpp"

namespace core {

class SavedStore {
public:
    static constexpr const char* kFileName = "save.db";

    // Where the values this store serves live.
    enum class Backing {
        File,       // the save file: writes are durable
        MemoryCopy, // read from a save file that cannot be written now; writes last for this run only
        Memory,     // in memory only (no usable folder or file): writes last for this run only
    };

    ~SavedStore();
    SavedStore(const SavedStore&) = delete;
    SavedStore& operator=(const SavedStore&) = delete;

    // Opens (or creates) directory/save.db. Always gives a store (see the top of this file).
    static std::unique_ptr<SavedStore> open(const std::filesystem::path& directory);
    static std::unique_ptr<SavedStore> openInMemory();

    // The process-wide store the game reads (opened by the app before the scene is built).
    static SavedStore* instance();
    static SavedStore& openInstance(const std::filesystem::path& directory);
    static SavedStore& openInMemoryInstance();
    static void closeInstance();
    // The "saved" section of the state dump: every key of the process-wide store.
    static void registerStateDump();

    // From memory. Absent keys (and keys holding the other type) read as the default.
    int getInt(std::string_view key, int defaultValue = 0) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    bool has(std::string_view key) const;

    // Each returns once the value is on permanent storage; false (logged) if the write failed.
    [[nodiscard]] bool setInt(std::string_view key, int value);
    [[nodiscard]] bool setString(std::string_view key, std::string_view value);
    [[nodiscard]] bool remove(std::string_view key);
    // Runs `writes` (set/remove calls) as one write: all of them reach the file, or none does when
    // any fails (false, logged). A value written inside is on permanent storage once this returns;
    // reads inside see the writes made so far.
    [[nodiscard]] bool writeTogether(const std::function<bool()>& writes);

    // Every key and value, as { key: int or string }.
    nlohmann::json dumpAll() const;
    // The database file the values were read from; empty for a store that never had one.
    const std::filesystem::path& file() const { return file_; }
    Backing backing() const { return backing_; }

private:
    // Values sorted by key, with room set aside for keys a session adds (the tutorial's flag, the
    // rate-us counters): a read looks a key up by view and a write replaces a value in place, so
    // neither allocates (but for a new key longer than a short string holds).
    using Values = std::vector<SavedRow>;
    static constexpr std::size_t kRoomForNewKeys = 64;

    SavedStore(std::unique_ptr<SavedStoreConnection> connection, std::filesystem::path file, Backing backing,
               const std::vector<SavedRow>& rows);

    // Opening (SavedStore_open.cpp).
    static std::unique_ptr<SavedStore> openFile(const std::filesystem::path& file);
    static std::unique_ptr<SavedStore> playOnCopy(const std::filesystem::path& file, const std::string& why);
    static std::unique_ptr<SavedStore> repair(const std::filesystem::path& file, const std::string& why,
                                              const std::vector<SavedRow>& rows);
    static std::unique_ptr<SavedStore> inMemory(const std::vector<SavedRow>& rows, const std::filesystem::path& file,
                                                Backing backing);

    // Writes (SavedStore.cpp). `row` is the value to store, or the key to delete when `erase`.
    bool write(const SavedRow& row, bool erase);
    // The value in memory becomes `row` (or goes); inside a write together the old one is kept to
    // be put back if the whole write fails.
    void keep(const SavedRow& row, bool erase);
    // A write found the file damaged: repair it from the values in memory now (outside a write
    // together), or once the write together has ended.
    void damageFound(const std::string& why);
    Values::const_iterator find(std::string_view key) const;
    std::string where() const;

    std::unique_ptr<SavedStoreConnection> connection_; // none for a store in memory
    Values values_;
    // Inside writeTogether: each key's value before its first write there (absent: `second` false).
    std::vector<std::pair<SavedRow, bool>> undo_;
    std::string damage_;    // why the file needs a repair once the write together ends
    bool together_ = false; // inside writeTogether
    std::filesystem::path file_;
    Backing backing_;
};

} // namespace core
