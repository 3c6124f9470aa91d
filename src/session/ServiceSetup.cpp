#include "session/ServiceSetup.hpp"

#include "core/platform/Platform.hpp"
#include "core/services/HttpClient.hpp"
#include "core/services/SavedStore.hpp"

namespace session {

void openServices(const Options& options) {
    core::SavedStore::openInstance(options.dataDir.empty() ? core::Platform::dataDirectory(kDataFolderName)
                                                           : std::filesystem::path(options.dataDir));
    core::PlatformSettings platform;
    platform.offline = options.offline;
    core::Platform::instance().configure(platform);
    core::HttpClient& http = core::HttpClient::instance();
    core::HttpSettings settings = http.settings();
    settings.userAgent = kUserAgent;
    http.setSettings(settings);
    http.setOffline(options.offline);
}

std::filesystem::path cacheFolder() { return core::Platform::cacheDirectory(kDataFolderName); }

} // namespace session
