#pragma once
// The process-wide services every front end opens before it builds the scene, named as the game:
// the platform, the saved store in the game's folder of the user's data folder (or --data-dir)
// and the HTTP client.

#include <memory>
#include <string_view>

#include "core/platform/PosixPlatform.hpp"
#include "session/Options.hpp"

namespace session {

// How the game names itself: its folder in the user's data and cache folders, to the servers it
// asks, and in the store (its store page is named after its package). The desktop build stands for
// the store's build, so it reports the store app as its installer, as a phone that installed the
// game from the store does.
inline constexpr std::string_view kDataFolderName = "railyard";
inline constexpr std::string_view kUserAgent = "railyard/1";
inline constexpr std::string_view kPackageIdentifier = "com.railyard.run";
inline constexpr std::string_view kStoreInstaller = "com.android.vending";

// The desktop's platform for a run: the game's names, --offline, and addresses opened (the window)
// or only recorded (headless runs).
core::PosixPlatformSettings desktopPlatformSettings(const Options& options, bool opensLinks);

// Installs `platform`, opens the saved store in --data-dir or the platform's data folder, and sets
// the HTTP client up (offline with --offline).
void openServices(const Options& options, std::unique_ptr<core::Platform> platform);

} // namespace session
