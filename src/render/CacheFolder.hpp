#pragma once
// What the window can make again, kept between starts so that a start need not make it: the text
// atlas's common letters and the linked programs. Each file is written whole under a name of its
// own and then renamed, and carries its size and a checksum, so a file cut short or altered is
// made again rather than used. A folder that cannot be written costs only the time of making
// things afresh at each start; the first failure is kept for the caller to tell once.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace render {

class CacheFolder {
public:
    // Keeps nothing and finds nothing when `folder` is empty.
    explicit CacheFolder(std::filesystem::path folder = {}) : folder_(std::move(folder)) {}
    bool on() const { return !folder_.empty(); }
    const std::filesystem::path& folder() const { return folder_; }

    // What is kept under `name`, or nothing when there is none or it is damaged. Changes nothing,
    // so it may run on another thread.
    std::optional<std::string> read(std::string_view name) const;
    // Keeps `contents` under `name`; false when it cannot be, the first such reason kept for
    // takeFailure().
    bool write(std::string_view name, std::string_view contents);
    // Why the first failed write failed, the first time it is asked; empty otherwise.
    std::string takeFailure();

    // A file name for what is made from `key`: its hash, then `suffix`.
    static std::string nameFor(std::string_view key, std::string_view suffix);

private:
    std::filesystem::path folder_;
    std::string failure_;
    bool failureTaken_ = false;
};

} // namespace render
