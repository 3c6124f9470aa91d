#pragma once
// Reading a file the game was given or keeps (a script, the font, a kept atlas or program) and
// writing one out in full. A file is read only if it is a regular file, and opened without waiting:
// a named pipe or a device at its name is refused at once instead of waited on for ever. A write is
// told failed unless every byte reached the file (a full disk, /dev/full), never taken for done.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace core {

class RegularFile {
public:
    enum class Failure {
        None,
        CannotOpen,      // `error` says why
        NotARegularFile, // a folder, a pipe, a device
        TooLarge,        // over the most asked
        CannotRead,      // `error` says why
    };
    struct Contents {
        std::string bytes;
        Failure failure = Failure::None;
        int error = 0; // errno, for CannotOpen and CannotRead
        explicit operator bool() const { return failure == Failure::None; }
        // "not a regular file", "larger than N bytes", strerror(error)
        std::string why() const;
    };

    // The whole of `file`, if it is a regular file of at most `mostBytes` (a file that grows past
    // it while it is read is refused too).
    static Contents read(const std::filesystem::path& file, std::size_t mostBytes);

    // How a file is written: where the player asked (it may be a device or a pipe they opened), or
    // one of the game's own files (only ever a regular file, never one waited on or reached
    // through a link).
    enum class Kind { Asked, Own };
    // Writes `bytes` as the whole of `file`; false with the reason in `why` unless every byte got
    // there and the file closed cleanly.
    static bool write(const std::filesystem::path& file, std::string_view bytes, Kind kind, std::string& why);
};

} // namespace core
