#pragma once
// One SQLite connection to a save file (or to a store in memory) with the statements the saved
// store runs, the seal every value carries, the integrity check and the salvage of what can still
// be read from a damaged file. The SavedStore decides what to do; this knows how SQLite says it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace core {

// What a failure of the save file asks for.
enum class StoreFault {
    None,
    Damaged,   // not a database, or damaged: repair it
    Temporary, // full disk, read-only, locked, an I/O error: leave the file alone and try next time
};

// Why a save file could not be opened, and what that asks for.
struct StoreFailure {
    StoreFault fault = StoreFault::None;
    bool locked = false; // another program holds the file
    std::string why;
};

// One saved value as it is kept in the file.
struct SavedRow {
    std::string key;
    bool isText = false;
    std::int64_t number = 0;
    std::string text;
};

class SavedStoreConnection {
public:
    enum class Mode {
        ReadWrite, // the game's own connection: WAL journal, synchronous=FULL, the table made if absent
        ReadOnly,  // reading another program's or a locked file: takes the locks, reads the journal
        Immutable, // reading a file nothing can be written beside (full disk, read-only folder)
    };

    // Opens `file` (empty: a store in memory). On failure gives null and says why in `failure`.
    static std::unique_ptr<SavedStoreConnection> open(const std::filesystem::path& file, Mode mode, int busyWaitMs,
                                                      StoreFailure& failure);
    ~SavedStoreConnection();
    SavedStoreConnection(const SavedStoreConnection&) = delete;
    SavedStoreConnection& operator=(const SavedStoreConnection&) = delete;

    // SQLite's verdict on a result code.
    static StoreFault faultOf(int resultCode);
    // The seal of a value: a hash of the key, the value's type and the value.
    static std::int64_t seal(const SavedRow& row);

    // The full integrity check and every seal; Damaged with the reason when either fails.
    StoreFault check(std::string& why);
    // Every value that can still be read with its seal intact, in the order they were first saved.
    // The table is walked by row number, hopping over pages that cannot be read, so one bad page
    // costs only the values on it.
    std::vector<SavedRow> readableRows();
    // Every value whose record lies intact anywhere in `bytes` (a file's pages, a journal's frames)
    // with its seal matching, in the order found: what can be saved from a file SQLite cannot read.
    // A key may be found more than once, even with different values (a page's older versions).
    static std::vector<SavedRow> sealedRowsIn(std::string_view bytes);
    // Writes every row in one transaction; false with the reason on failure.
    bool insertAll(const std::vector<SavedRow>& rows, std::string& why);
    // Stores `row`, or deletes the key; SQLite's result code (SQLITE_DONE when written). Outside a
    // transaction each is one: with synchronous=FULL it returns once the journal is synced.
    int put(const SavedRow& row);
    int erase(std::string_view key);
    // The value of `key` into `out`: SQLITE_ROW when there is one, SQLITE_DONE when there is none,
    // SQLITE_CORRUPT when it does not match its seal, or SQLite's error.
    int read(std::string_view key, SavedRow& out);
    // Folds what the journal holds into the main file and empties the journal, without waiting
    // for readers (then it folds what it can and the next write tries again).
    void foldJournal();

    // How long a statement waits for another program's lock before it fails.
    void setBusyWait(int milliseconds);

    // Executes SQL without results; false with SQLite's message.
    bool execute(const char* sql, std::string& why) const;
    // The decoded value of column `first` (value) and `first + 1` (seal) of a row of `statement`
    // for `key`; false when the value is not one the store wrote or its seal is broken.
    bool decode(sqlite3_stmt* statement, int first, std::string_view key, SavedRow& out) const;
    // Binds `row` (key, value, seal) to ?1, ?2, ?3.
    static void bind(sqlite3_stmt* statement, const SavedRow& row);

    sqlite3* db() const { return db_; }

private:
    explicit SavedStoreConnection(sqlite3* db) : db_(db) {}
    bool setUp(Mode mode, int busyWaitMs, std::string& why);
    bool makeTable(std::string& why);
    bool addSeals(std::string& why);
    bool hasSealColumn() const;
    bool headerForbidsWriting() const;
    bool prepare(const char* sql, sqlite3_stmt*& out, std::string& why) const;

    sqlite3* db_;
    int busyWaitMs_ = 0;
    // SQLite's code for the first statement that failed (a rollback after it leaves none to read).
    mutable int firstError_ = 0;
    bool sealed_ = true; // false for a store written before values carried seals (read as they are)
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
};

} // namespace core
