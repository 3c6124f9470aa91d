#pragma once
// The player's saved progress: integers and strings by key, in an SQLite file in the user's data
// folder ($XDG_DATA_HOME/railyard/save.db, or a folder given on the command line). Every write is
// committed to the file before it returns (WAL journal, synchronous=FULL), so progress survives
// the process being killed at any moment. A file that cannot be opened as a database is moved
// aside with one log line and a fresh store starts: the game never refuses to start over it.
//
// The folder and file are created for the owner only (0700 / 0600): saved progress is nobody
// else's business. Values go through prepared statements only, so a key is never part of SQL.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

struct sqlite3;
struct sqlite3_stmt;

namespace core {

class SavedStore {
public:
    static constexpr const char* kFileName = "save.db";

    ~SavedStore();
    SavedStore(const SavedStore&) = delete;
    SavedStore& operator=(const SavedStore&) = delete;

    // Opens (or creates) directory/save.db. Always gives a store: a broken file is moved aside and
    // a fresh one made; if the folder cannot be written at all the store lives in memory (logged).
    static std::unique_ptr<SavedStore> open(const std::filesystem::path& directory);
    static std::unique_ptr<SavedStore> openInMemory();
    // $XDG_DATA_HOME/railyard, or ~/.local/share/railyard when that is unset or not absolute.
    static std::filesystem::path defaultDirectory();

    // The process-wide store the game reads (opened by the app before the scene is built).
    static SavedStore* instance();
    static SavedStore& openInstance(const std::filesystem::path& directory);
    static SavedStore& openInMemoryInstance();
    static void closeInstance();
    // The "saved" section of the state dump: every key of the process-wide store.
    static void registerStateDump();

    // Absent keys (and keys holding the other type) read as the default; so does a failed read
    // (logged).
    int getInt(std::string_view key, int defaultValue = 0) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    bool has(std::string_view key) const;

    // Each returns once the value is on permanent storage; false (logged) if the write failed.
    bool setInt(std::string_view key, int value);
    bool setString(std::string_view key, std::string_view value);
    bool remove(std::string_view key);
    // Runs `writes` (set/remove calls) as one write: all of them reach the file, or none does when
    // any fails (false, logged). A value written inside is on permanent storage once this returns.
    bool writeTogether(const std::function<bool()>& writes);

    // Every key and value, as { key: int or string }.
    nlohmann::json dumpAll() const;
    // The database file; empty for a store in memory.
    const std::filesystem::path& file() const { return file_; }

private:
    struct Statements;
    SavedStore(sqlite3* db, std::unique_ptr<Statements> statements, std::filesystem::path file);
    // Opens and checks one database (an empty path: in memory); null, with the reason, on failure.
    static std::unique_ptr<SavedStore> connect(const std::filesystem::path& file, std::string& why);
    bool write(sqlite3_stmt* statement, std::string_view key, std::string_view what);
    // Steps a read: true with a row; false at the end or on a failure (logged).
    bool readRow(sqlite3_stmt* statement, std::string_view key) const;

    sqlite3* db_;
    std::unique_ptr<Statements> statements_;
    std::filesystem::path file_;
};

} // namespace core
