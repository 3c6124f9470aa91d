#pragma once
// The folder the saved store's file lives in, kept in the browser's storage (IndexedDB) so that it
// survives a reload and a closed tab. The page reads it in before the game starts; during play the
// store writes its file in memory as it does on disk, and after every frame in which a file of the
// folder changed, the folder is written back to IndexedDB.
//
// When a write counts as durable: a store write returns once the page's copy of the file holds it;
// it is durable once the write-back begun at the end of that frame has completed (IndexedDB's
// transaction committed), a few milliseconds later (docs/ANDROID.md has the figures). A reload or a
// closed tab before that loses the writes of that last frame and no others. The page hidden (a
// phone switching apps, a tab closing) writes back at once.

#include <filesystem>
#include <string>
#include <vector>

namespace web {

class SavedFolder {
public:
    explicit SavedFolder(std::filesystem::path folder);

    // Asks the browser for the folder's files; ready() once they are in.
    void load();
    bool ready() const;
    // False when the browser's storage refused (private modes may): the game then plays on a
    // folder in memory, which the saved store reads as a first start, and says so once.
    bool persisted() const;

    // After a frame: writes the folder back when a file in it changed.
    void afterFrame();
    // Writes the folder back now (the page is being hidden).
    void writeBack();

    const std::filesystem::path& folder() const { return folder_; }

private:
    // The folder's files, their sizes and change times, as last written back.
    std::string fingerprint() const;

    std::filesystem::path folder_;
    std::string written_;
};

} // namespace web
