/*
 * Reads and writes whole files through POSIX descriptors, testing the file type on the descriptor
 * already open, so the file checked is the file used. read() reports through Contents, whose
 * failure field decides both its bool and why(); write() returns a bool and fills in a reason. No
 * state is kept between calls.
 */
#include "core/base/RegularFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace core {

std::string RegularFile::Contents::why() const {
    switch (failure) {
    case Failure::None: return {};
    case Failure::NotARegularFile: return "not a regular file";
    case Failure::TooLarge: return "too large";
    case Failure::CannotOpen:
    case Failure::CannotRead: return std::strerror(error);
    }
    return {};
}

RegularFile::Contents RegularFile::read(const std::filesystem::path& file, std::size_t mostBytes) {
    Contents out;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        out.failure = Failure::CannotOpen;
        out.error = errno;
        return out;
    }
    struct stat about {};
    if (::fstat(fd, &about) != 0 || !S_ISREG(about.st_mode)) {
        out.failure = Failure::NotARegularFile;
    } else if (static_cast<std::size_t>(about.st_size) > mostBytes) {
        out.failure = Failure::TooLarge;
    } else {
        // Room for the file as it is and one byte more, grown while it is read, up to one byte past
        // the limit: a file that grows while it is read is refused too.
        std::string& text = out.bytes;
        // The spare byte lets end of file show without growing: a 10-byte file gets room for 11,
        // the first read takes 10 and the next returns 0.
        text.resize(std::min(static_cast<std::size_t>(about.st_size), mostBytes) + 1);
        std::size_t got = 0;
        ssize_t n = 0;
        while ((n = ::read(fd, text.data() + got, text.size() - got)) > 0) {
            got += static_cast<std::size_t>(n);
            if (got < text.size()) continue;
            if (got > mostBytes) break;
            // The buffer is full here with got at most mostBytes, so the new size exceeds got; a
            // zero-length read would pass for end of file.
            text.resize(std::min(text.size() * 2, mostBytes + 1));
        }
        if (n < 0) {
            out.failure = Failure::CannotRead;
            // Kept before close(), which may change errno.
            out.error = errno;
        }
        text.resize(got);
        if (got > mostBytes) out.failure = Failure::TooLarge;
    }
    ::close(fd);
    // A failed read hands back no partial text.
    if (!out) out.bytes.clear();
    return out;
}

bool RegularFile::write(const std::filesystem::path& file, std::string_view bytes, Kind kind, std::string& why) {
    constexpr mode_t kReadWrite = 0644;
    int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    // O_NOFOLLOW refuses a link only as the last path component; links among the folders are still
    // followed.
    if (kind == Kind::Own) flags |= O_NONBLOCK | O_NOFOLLOW;
    const int fd = ::open(file.c_str(), flags, kReadWrite);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat about {};
    if (kind == Kind::Own && (::fstat(fd, &about) != 0 || !S_ISREG(about.st_mode))) {
        ::close(fd);
        why = "not a regular file";
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // Interrupted before any byte was taken, so the same stretch is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = n < 0 ? std::strerror(errno) : "the write did not complete";
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // Some file systems report a delayed write error only on close.
    if (::close(fd) != 0) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace core
