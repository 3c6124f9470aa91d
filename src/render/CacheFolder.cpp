#include "render/CacheFolder.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "core/base/Hash.hpp"

namespace render {
namespace {

// What precedes the contents in a kept file.
struct FileHead {
    char magic[8];
    std::uint64_t size;
    std::uint64_t checksum; // of the contents
};
constexpr char kMagic[8] = {'R', 'Y', 'K', 'E', 'P', 'T', '0', '1'};

std::uint64_t checksum(std::string_view contents) { return core::Fnv1a().add(contents).value(); }

} // namespace

std::optional<std::string> CacheFolder::read(std::string_view name) const {
    if (!on()) return std::nullopt;
    std::ifstream in(folder_ / name, std::ios::binary);
    FileHead head{};
    if (!in.read(reinterpret_cast<char*>(&head), sizeof head)) return std::nullopt;
    constexpr std::uint64_t kMostSize = 64ull << 20; // far more than anything kept
    if (std::memcmp(head.magic, kMagic, sizeof kMagic) != 0 || head.size > kMostSize) return std::nullopt;
    std::string contents(head.size, '\0');
    if (!in.read(contents.data(), static_cast<std::streamsize>(contents.size()))) return std::nullopt;
    if (in.peek() != std::ifstream::traits_type::eof() || checksum(contents) != head.checksum) return std::nullopt;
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
    part += ".part" + std::to_string(::getpid());
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    std::string failed;
    errno = 0;
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&head), sizeof head);
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        out.close();
        if (!out) failed = errno != 0 ? std::strerror(errno) : "not written";
    }
    if (failed.empty()) {
        std::filesystem::rename(part, file, ec);
        if (!ec) return true;
        failed = ec.message();
    }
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
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(core::Fnv1a().add(key).value()));
    return std::string(hex) + std::string(suffix);
}

} // namespace render
