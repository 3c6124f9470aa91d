#pragma once
// The files of a saved store as the file system sees them: folders and files made for the owner
// only, SQLite's journal and index beside each store file, and whatever has taken one of their
// places. Nothing here blocks, whatever stands where a file is expected (a named pipe, a device).

#include <filesystem>
#include <string>
#include <vector>

#include "core/services/SavedStoreConnection.hpp"

namespace core {

class SavedStoreFiles {
public:
    // The files SQLite keeps beside a store file: its journal and its shared-memory index.
    static constexpr const char* kJournalSuffix = "-wal";
    static constexpr const char* kIndexSuffix = "-shm";

    // Creates every missing folder of `directory` (0700); false with the reason otherwise.
    static bool makeFolders(const std::filesystem::path& directory, std::string& why);
    // Creates `file` (0600) if it is absent, before SQLite would create it under the umask.
    static void makeFile(const std::filesystem::path& file);
    // What stands at `file`'s place if it is not a regular file ("a named pipe", ...); empty when
    // it is one or is absent.
    static std::string notARegularFile(const std::filesystem::path& file);
    // A journal or index of `file` that is not a regular file (a pipe SQLite would wait on for
    // ever, a folder it cannot open) is none of SQLite's: it is renamed aside so that SQLite makes
    // its own. The names of what was moved, for the log; empty when nothing was.
    static std::string moveAsideStrangeCompanions(const std::filesystem::path& file);
    static void removeWithCompanions(const std::filesystem::path& file);
    // A store file holding `rows` and nothing else, made afresh at `file`.
    static bool writeFresh(const std::filesystem::path& file, const std::vector<SavedRow>& rows, std::string& why);
    // "save.db.corrupt-20250101-120000" and the like: a name beside `file` that nothing has taken.
    static std::filesystem::path freeNameBeside(const std::filesystem::path& file, const std::string& tag);
    static std::string errnoText(int error);
};

} // namespace core
