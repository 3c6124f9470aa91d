/*
 * Prepares the disk for SQLite and clears away what stands in its place, with plain POSIX calls
 * that keep no state between them. Opening a store runs makeFolders, notARegularFile,
 * moveAsideStrangeCompanions and makeFile in that order, so SQLite then finds a folder, no strange
 * companions and a file with owner-only permissions. writeFresh builds a whole store by removing
 * the old files, calling makeFile and filling the result through a SavedStoreConnection. Names for
 * files set aside come from freeNameBeside.
 */
#include "core/services/SavedStoreFiles.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <system_error>

namespace core {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kOwnerOnlyFolder = 0700;
constexpr mode_t kOwnerOnlyFile = 0600;
constexpr const char* kCompanionSuffixes[] = {SavedStoreFiles::kJournalSuffix, SavedStoreFiles::kIndexSuffix};
// A fresh file is nobody else's yet: any wait for a lock on it is a formality.
constexpr int kFreshBusyWaitMs = 250;

// Resolves to one second, so two calls can give the same text; freeNameBeside adds a counter for
// that case.
std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

} // namespace

std::string SavedStoreFiles::errnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

bool SavedStoreFiles::makeFolders(const fs::path& directory, std::string& why) {
    fs::path at;
    for (const auto& part : directory) {
        at /= part;
        // The root answers EINVAL rather than EEXIST in the browser's file system: a folder that is
        // there already is never an error.
        std::error_code there;
        if (::mkdir(at.c_str(), kOwnerOnlyFolder) != 0 && errno != EEXIST && !fs::is_directory(at, there)) {
            why = "cannot create " + at.string() + ": " + errnoText(errno);
            return false;
        }
    }
    // EEXIST is also what mkdir answers when a plain file has the name, so the loop alone does not
    // prove that a folder is there.
    std::error_code ec;
    if (!fs::is_directory(directory, ec)) {
        why = directory.string() + " is not a folder";
        return false;
    }
    return true;
}

// Its journal files copy these permissions.
void SavedStoreFiles::makeFile(const fs::path& file) {
    // Without O_TRUNC an existing store keeps its contents. O_NOFOLLOW refuses a symbolic link,
    // and O_NONBLOCK makes a pipe without a reader fail at once instead of waiting.
    const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, kOwnerOnlyFile);
    if (fd >= 0) {
        ::fchmod(fd, kOwnerOnlyFile);
        ::close(fd);
    }
}

std::string SavedStoreFiles::notARegularFile(const fs::path& file) {
    struct stat s {};
    // lstat looks at a link itself, not at its target, so a link to a regular file is still
    // reported.
    if (::lstat(file.c_str(), &s) != 0 || S_ISREG(s.st_mode)) return {};
    if (S_ISDIR(s.st_mode)) return "a folder";
    if (S_ISLNK(s.st_mode)) return "a symbolic link";
    if (S_ISFIFO(s.st_mode)) return "a named pipe";
    if (S_ISCHR(s.st_mode) || S_ISBLK(s.st_mode)) return "a device";
    return "not a regular file";
}

std::string SavedStoreFiles::moveAsideStrangeCompanions(const fs::path& file) {
    std::string moved;
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path companion = file.string() + suffix;
        const std::string what = notARegularFile(companion);
        if (what.empty()) continue;
        const fs::path aside = freeNameBeside(companion, "not-a-file");
        // A companion that cannot be renamed stays where it is and is missing from the returned
        // text.
        if (::rename(companion.c_str(), aside.c_str()) != 0) continue;
        moved += (moved.empty() ? "" : ", ") + companion.string() + " (" + what + ") to " + aside.string();
    }
    return moved;
}

void SavedStoreFiles::removeWithCompanions(const fs::path& file) {
    ::unlink(file.c_str());
    for (const char* suffix : kCompanionSuffixes)
        ::unlink((file.string() + suffix).c_str());
}

bool SavedStoreFiles::writeFresh(const fs::path& file, const std::vector<SavedRow>& rows, std::string& why) {
    // The journal must go too: SQLite could otherwise replay an old one into the new file.
    removeWithCompanions(file);
    makeFile(file);
    StoreFailure failure;
    auto writer = SavedStoreConnection::open(file, SavedStoreConnection::Mode::ReadWrite, kFreshBusyWaitMs, failure);
    if (!writer) {
        why = "cannot write a fresh store: " + failure.why;
        return false;
    }
    if (!writer->insertAll(rows, why)) {
        why = "cannot write a fresh store: " + why;
        return false;
    }
    return true;
}

fs::path SavedStoreFiles::freeNameBeside(const fs::path& file, const std::string& tag) {
    const std::string base = file.string() + "." + tag + "-" + utcStamp();
    fs::path candidate = base;
    std::error_code ec;
    // The journal's name must be free as well, since a damaged file's journal is moved along under
    // it. If the base name is taken, "-2" is tried, then "-3"; symlink_status counts a dangling
    // link as taken.
    for (int n = 2; fs::symlink_status(candidate, ec).type() != fs::file_type::not_found ||
                    fs::symlink_status(candidate.string() + kJournalSuffix, ec).type() != fs::file_type::not_found;
         ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

} // namespace core
