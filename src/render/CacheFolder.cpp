/*
 * Keeps named blobs as files in one folder, each behind a head that lets read tell a whole file
 * from a damaged one. A write goes to a part file that is then renamed into place, and read
 * answers with nothing rather than with contents that fail a check. Failures to write are
 * remembered, and takeFailure hands out the first of them once.
 */
#include "render/CacheFolder.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/base/Hash.hpp"
#include "core/base/RegularFile.hpp"

namespace render {
namespace {

// What precedes the contents in a kept file.
struct FileHead {
    // Written and read as raw memory, so the order and width of these fields are the file format.
    char magic[8];
    std::uint64_t size;
    std::uint64_t checksum; // of the contents
};
constexpr char kMagic[8] = {'R', 'Y', 'K', 'E', 'P', 'T', '0', '1'};
constexpr std::uint64_t kMostSize = 64ull << 20; // far more than anything kept

std::uint64_t checksum(std::string_view contents) { return core::Fnv1a().add(contents).value(); }

} // namespace

std::optional<std::string> CacheFolder::read(std::string_view name) const {
    if (!on()) return std::nullopt;
    // Anything but a regular file under a kept file's name (a named pipe would hold this thread for
    // good) is taken for nothing kept.
    const core::RegularFile::Contents kept = core::RegularFile::read(folder_ / name, sizeof(FileHead) + kMostSize);
    FileHead head{};
    if (!kept || kept.bytes.size() < sizeof head) return std::nullopt;
    std::memcpy(&head, kept.bytes.data(), sizeof head);
    // The size must match exactly: a file of 124 bytes with a 24-byte head has to state 100. The
    // length test above keeps this subtraction from wrapping.
    if (std::memcmp(head.magic, kMagic, sizeof kMagic) != 0 || head.size != kept.bytes.size() - sizeof head)
        return std::nullopt;
    std::string contents = kept.bytes.substr(sizeof head);
    if (checksum(contents) != head.checksum) return std::nullopt;
    return contents;
}

bool CacheFolder::write(std::string_view name, std::string_view contents) {
    if (!on()) return false;
    FileHead head{};
    std::memcpy(head.magic, kMagic, sizeof kMagic);
    head.size = contents.size();
    head.checksum = checksum(contents);
    const std::filesystem::path file = folder_ / name;
    std::filesystem::path part = file;
    // The process id keeps two processes from writing the same part file.
    part += ".part" + std::to_string(::getpid());
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    std::string whole(reinterpret_cast<const char*>(&head), sizeof head);
    whole += contents;
    std::string failed;
    if (core::RegularFile::write(part, whole, core::RegularFile::Kind::Own, failed)) {
        std::filesystem::rename(part, file, ec);
        if (!ec) return true;
        failed = ec.message();
    }
    // Reached after a failed write or rename; ec can be reused because its message is already in
    // failed.
    std::filesystem::remove(part, ec);
    if (failure_.empty()) failure_ = failed;
    return false;
}

std::string CacheFolder::takeFailure() {
    if (failureTaken_ || failure_.empty()) return {};
    failureTaken_ = true;
    return failure_;
}

std::string CacheFolder::nameFor(std::string_view key, std::string_view suffix) {
    // Sixteen hex digits, zero-padded, and the terminator.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(core::Fnv1a().add(key).value()));
    return std::string(hex) + std::string(suffix);
}

} // namespace render
