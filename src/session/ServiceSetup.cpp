/*
 * Turns the options into platform settings, then brings the services up in an order that matters:
 * the saved store may take its folder from the platform, so the platform is installed first.
 */
#include "session/ServiceSetup.hpp"

#include "core/services/HttpClient.hpp"
#include "core/services/SavedStore.hpp"

namespace session {

core::PosixPlatformSettings desktopPlatformSettings(const Options& options, bool opensLinks) {
    core::PosixPlatformSettings settings;
    settings.application = kDataFolderName;
    settings.offline = options.offline;
    settings.packageIdentifier = kPackageIdentifier;
    settings.installerPackage = kStoreInstaller;
    settings.launchUrls = opensLinks;
    return settings;
}

void openServices(const Options& options, std::unique_ptr<core::Platform> platform) {
    const core::Platform& installed = core::Platform::install(std::move(platform));
    core::SavedStore::openInstance(options.dataDir.empty() ? installed.dataFolder()
                                                           : std::filesystem::path(options.dataDir));
    core::HttpClient& http = core::HttpClient::instance();
    // The client's settings are copied, changed in one field and handed back, so the rest keep
    // their present values.
    core::HttpSettings settings = http.settings();
    settings.userAgent = kUserAgent;
    http.setSettings(settings);
    http.setOffline(options.offline);
}

} // namespace session
