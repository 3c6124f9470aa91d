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
// Writes change the value in memory at once and go to the file. A write is committed before it
// returns (WAL journal, synchronous=FULL) and folded into the main file straight away, so progress
// survives the process being killed at any moment and a damaged journal can only cost a write that
// had not returned yet. A write the file cannot take now (another program holds it, the disk is
// full, the folder is read-only) is never dropped: it is kept, in order, and the store tries again
// with a growing wait between tries (poll(), once a frame), so no write holds a frame for more than
// a few milliseconds. One line is logged when the trouble starts and one when it ends.
//
// Writes keep what they mean (a signed amount added, a best score only raised, a value set only
// where there is none): writes kept while the file could not even be read are merged into what it
// holds once it can be (coins add to the coins there, the best score only grows, an owned item
// stays owned) rather than written over it.
//
// Every value carries a seal (a hash of its key and value). SQLite keeps no checksums of its own,
// so without it a changed byte on disk would read as a different number of coins; with it, a value
// whose bytes changed reads as damaged.
//
// Opening tells a broken file from a file that cannot be used right now:
// - A file that is not a database, or that is damaged (a failed integrity check, a broken seal), is
//   repaired: every value that can still be found (what SQLite reads of it, then of its last good
//   copy, save.db.copy, then the sealed values in the bytes of both) goes into a fresh file, the
//   damaged one is kept beside it as save.db.corrupt-<time>, and one line is logged. A write that
//   finds the file damaged repairs it from the values in memory.
// - A full disk, a read-only folder or file, or a lock held by another program is temporary. The
//   game plays on the values it could read (through the other program's locks, or from the last
//   good copy; the defaults only where neither can be read), in memory; one line says so; nothing
//   is written that could replace the good file; the store opens it again, merging what was written
//   meanwhile, as soon as it can.
//
// The folder and file are created for the owner only (0700 / 0600): saved progress is nobody
// else's business. Values go through prepared statements only, so a key is never part of SQL.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/services/SavedStoreConnection.hpp"

namespace core {

class SavedStoreCopy;

class SavedStore {
public:
    static constexpr const char* kFileName = "save.db";

    // Where the values this store serves live.
    enum class Backing {
        File,       // the save file
        MemoryCopy, // read from a save file that cannot be used now: in memory until it can be
        Memory,     // in memory (no file could be read); saved to the file once it can be, if there is one
    };

    // Saves what is kept, if the file takes it now, and closes the file.
    ~SavedStore();
    SavedStore(const SavedStore&) = delete;
    SavedStore& operator=(const SavedStore&) = delete;

    // Opens (or creates) directory/save.db. Always gives a store (see the top of this file).
    static std::unique_ptr<SavedStore> open(const std::filesystem::path& directory);
    // A store with no file at all: its writes last for this run only.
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

    // Each changes the value in memory at once and returns true once it is on permanent storage;
    // false when the file cannot take it now: then it is kept and saved later (see the top).
    bool setInt(std::string_view key, int value);
    bool setString(std::string_view key, std::string_view value);
    bool remove(std::string_view key);
    // The old value (0 when absent) plus `amount`, held to the range of an int.
    bool addInt(std::string_view key, int amount);
    // The larger of the old value and `value` (`value` when absent).
    bool raiseInt(std::string_view key, int value);
    // `value`, only where the key is absent.
    bool setIntIfAbsent(std::string_view key, int value);
    bool setStringIfAbsent(std::string_view key, std::string_view value);
    // Runs `writes` (the writes above) as one: when it returns false every write inside is undone,
    // in memory and on disk, and so is this (false). Otherwise they reach the file together, now or
    // (kept) later, and this is true. Reads inside see the writes made so far; a write inside
    // returns true once made, as the group is saved as a whole. One inside another is part of it,
    // undone alone when it fails.
    bool writeTogether(const std::function<bool()>& writes);

    // Once a frame: when writes are kept, tries again to save them (reopening the file first if
    // the store could not use it), never more often than the growing wait between tries allows.
    void poll();
    // Writes made but not yet on permanent storage.
    std::size_t keptWrites() const { return kept_.size(); }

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
    using Clock = std::chrono::steady_clock;

    // A write as the game meant it.
    enum class Change { Set, Remove, Add, Raise, SetIfAbsent };
    struct Write {
        Change change = Change::Set;
        SavedRow row; // the value set, the amount added (number) or, for Remove, the key
    };

    // What opening a file found: the connection when the file is in use, the values read, and
    // why it cannot be used now when it cannot.
    struct Opened {
        std::unique_ptr<SavedStoreConnection> connection;
        std::vector<SavedRow> rows;
        Backing backing = Backing::Memory;
        std::string trouble;
        bool repaired = false; // made afresh from the rows given
    };

    SavedStore(std::filesystem::path file, Opened opened);

    // Opening and repairing (SavedStore_open.cpp).
    // A damaged file is repaired with `whole` when given (memory holding every value the file
    // should), or with what can still be read from it.
    static Opened openFile(const std::filesystem::path& file, bool atStartUp, const Values* whole = nullptr);
    static Opened repair(const std::filesystem::path& file, const std::string& why, const std::vector<SavedRow>& rows);
    // A write found the file damaged: repair it from the values in memory now (outside a write
    // together), or once the write together has ended.
    void damageFound(const std::string& why);

    // Writes (SavedStore.cpp).
    static std::optional<SavedRow> changed(const Write& write, const SavedRow* old);
    bool make(Change change, std::string_view key, std::int64_t number, std::string_view text, bool isText);
    bool write(const Write& write);
    // The value in memory becomes `row` (or goes); inside a write together the old one is kept
    // (when `record`) to be put back if the write together fails.
    void keep(std::string_view key, const std::optional<SavedRow>& row, bool record = true);
    bool together() const { return depth_ > 0; }
    Values::const_iterator find(std::string_view key) const;
    // Memory holds `rows` (in any order) and nothing else.
    void holdInMemory(std::vector<SavedRow> rows);

    // Writes kept while the file cannot take them (SavedStore_kept.cpp).
    bool saveKept();
    void troubleStarts(const std::string& why);
    void troubleEnds();
    // The file holds what memory holds (a write has reached it): the last good copy follows.
    void fileHoldsMemory();

    std::unique_ptr<SavedStoreConnection> connection_; // none while the file cannot be used
    std::unique_ptr<SavedStoreCopy> copy_;             // made once the file is in use
    Values values_;
    std::vector<Write> kept_; // made in memory, not yet on permanent storage, in order
    // Inside writeTogether: each value before each write there (absent: `second` false), the
    // group's writes, and whether the group is kept rather than written now.
    std::vector<std::pair<SavedRow, bool>> undo_;
    std::vector<Write> group_;
    bool groupKept_ = false;
    std::string damage_;  // why the file needs a repair once the write together ends
    int depth_ = 0;       // writeTogether calls under way, one inside another
    std::string trouble_; // why the file cannot take writes now; empty when it can
    Clock::time_point troubleSince_{};
    Clock::time_point nextTry_{};
    Clock::duration wait_{};
    std::filesystem::path file_;
    Backing backing_;
};

} // namespace core
