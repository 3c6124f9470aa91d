/*
 * After a frame, writes the saved folder back to the browser's storage only if it has changed,
 * which it tells by comparing a text made from the folder's entries with the one kept from the
 * last write.
 */
#include "web/SavedFolder.hpp"

#include <system_error>

#include "web/Browser.hpp"

namespace web {
namespace {

// What library.js says of the folder's first read.
constexpr int kLoading = 0;
constexpr int kLoaded = 1;

} // namespace

SavedFolder::SavedFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

void SavedFolder::load() { railyard_saved_load(folder_.c_str()); }

// A read that ended without success also counts as ready, so waiting on this cannot hang on it;
// persisted() tells the two apart.
bool SavedFolder::ready() const { return railyard_saved_state() != kLoading; }

bool SavedFolder::persisted() const { return railyard_saved_state() == kLoaded; }

// Contents are not read: a file `a` of 12 bytes gives `a:12:`, its write time and `;`. A folder
// that cannot be opened gives an empty text.
std::string SavedFolder::fingerprint() const {
    std::string out;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        std::error_code ignored;
        out += entry.path().filename().string();
        out += ':' + std::to_string(static_cast<unsigned long long>(entry.file_size(ignored)));
        out += ':' + std::to_string(static_cast<long long>(entry.last_write_time(ignored).time_since_epoch().count())) +
               ';';
    }
    return out;
}

void SavedFolder::afterFrame() {
    std::string now = fingerprint();
    if (now == written_) return;
    written_ = std::move(now);
    railyard_saved_write_back();
}

// Writes without comparing, and keeps the fingerprint so that the next afterFrame() does not
// repeat the write.
void SavedFolder::writeBack() {
    written_ = fingerprint();
    railyard_saved_write_back();
}

} // namespace web
