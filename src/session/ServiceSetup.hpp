#pragma once
// The process-wide services every front end opens before it builds the scene, named as the game:
// the saved store in the game's folder of the user's data folder (or --data-dir), the platform
// settings and the HTTP client.

#include <filesystem>
#include <string_view>

#include "session/Options.hpp"

namespace session {

// The game's folder in the user's data folder, and how it names itself to the servers it asks.
inline constexpr std::string_view kDataFolderName = "railyard";
inline constexpr std::string_view kUserAgent = "railyard/1";

void openServices(const Options& options);

// Where the window keeps what it can make again between starts: the game's folder in the user's
// cache folder.
std::filesystem::path cacheFolder();

} // namespace session
