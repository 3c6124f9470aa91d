// The start-up sequence of the remote settings: the download with its fallback address, applying
// the file, the consent step and the update check.

#include <string>
#include <utility>

#include "core/base/Log.hpp"
#include "core/platform/Platform.hpp"
#include "core/scene/SceneObject.hpp"
#include "core/services/HttpClient.hpp"
#include "core/services/SavedStore.hpp"
#include "core/ui/UiRefs.hpp"
#include "core/ui/Widget.hpp"
#include "economy/AdNetworkSetup.hpp"
#include "economy/AdsSettings.hpp"
#include "economy/Appdata.hpp"
#include "economy/GameVersion.hpp"
#include "economy/MyNewJson.hpp"
#include "flow/PopupUI.hpp"
#include "flow/UImanager.hpp"
#include "game/SavedKeys.hpp"

namespace {

// A successful answer's status codes.
constexpr int kFirstSuccess = 200;
constexpr int kPastSuccess = 300;

} // namespace

void MyNewJson::Start() {
    // Its object outlives the scene's builds, so this runs once per process.
    startRoutine(startupSequence());
}

core::Routine MyNewJson::startupSequence() {
    if (!core::Platform::instance().networkReachable()) {
        stage_ = Stage::Offline;
        // Asked for (--offline, as every test run is), it is no news.
        core::Log::write(core::HttpClient::instance().offline() ? core::LogLevel::Debug : core::LogLevel::Info,
                         "settings: the network is not reachable: no settings download, local ads, consent or ads "
                         "until the next start");
        co_return;
    }
    stage_ = Stage::Downloading;
    co_await core::WaitRoutine{startRoutine(samplefetshdata(true, GameSettingsUrl))};

    if (gamesttings_data.is_adsinapp_active) {
        startRoutine(showlocalads());
    } else {
        promotions_ = Promotions::Hidden;
        showPromotionPanels(false);
    }

    stage_ = Stage::WaitingForLoading;
    co_await core::WaitRoutine{startRoutine(WaitForLoadingsplash())};

    const core::SavedStore* store = core::SavedStore::instance();
    if (!gamesttings_data.show_firstStartgdbr || (store && store->has(savedkey::firstStartgdbr))) {
        Initializead();
    } else {
        stage_ = Stage::ConsentPending;
        uiref::show(GameUimanager.PrivacypolicyPopup, true);
    }
}

core::Routine MyNewJson::samplefetshdata(bool type, std::string url) {
    if (url.empty()) {
        core::Log::info("settings: no settings address is set: the configured settings are used");
        co_return;
    }
    requestdata = core::HttpClient::instance().getText(url);
    co_await core::WaitHttp{requestdata};
    const core::HttpRequest& answer = *requestdata;

    // Said with what the fallback's answer brings, so that a start says in one line where its
    // settings came from.
    const std::string before = std::exchange(primaryFailure_, {});
    if (answer.isConnectionError()) {
        // Only an address that gave no answer at all is worth the other one: a server that
        // answered, even with an error, has the file or has not.
        if (type && !GameSettingsUrlbackup.empty()) {
            primaryFailure_ = "no answer from " + url + " (" + answer.error() + "); ";
            co_await core::WaitRoutine{startRoutine(samplefetshdata(false, GameSettingsUrlbackup))};
        } else {
            core::Log::error("settings: " + before + "no answer from " + url + " (" + answer.error() +
                             "): the configured settings are kept");
        }
        co_return;
    }
    if (!answer.ok()) {
        core::Log::error("settings: " + before + "the download from " + url + " failed (" +
                         core::toString(answer.outcome()) + ": " + answer.error() +
                         "): the configured settings are kept");
        co_return;
    }
    // An error page is not the settings file, whatever it holds.
    if (answer.status() < kFirstSuccess || answer.status() >= kPastSuccess) {
        core::Log::error("settings: " + before + url + " answered with status " + std::to_string(answer.status()) +
                         ": the configured settings are kept");
        co_return;
    }
    const std::size_t applied = applySettings(answer.text());
    if (applied > 0) source_ = type ? Source::Primary : Source::Fallback;
    // A step that failed has said so; a file taken whole says where it came from.
    if (applied == kSettingsSteps) core::Log::info("settings: " + before + "applied from " + url);
}

std::size_t MyNewJson::applySettings(std::string_view text) {
    // Each step reads its records first and assigns only once they have all read.
    return core::JsonRecord::applyText(
        text, "settings",
        {[this](const nlohmann::json& d) { gamesttings_data = Appdata::game_settings(Appdata::of(d)); },
         [this](const nlohmann::json& d) { local_ads = Appdata::local_ads(Appdata::of(d)); },
         [this](const nlohmann::json& d) { admob_data = AdsSettings::admob(Appdata::of(d)); },
         [this](const nlohmann::json& d) { ironsource_data = AdsSettings::ironsource(Appdata::of(d)); }});
}

core::Routine MyNewJson::WaitForLoadingsplash() {
    co_await core::WaitUntil{[] {
        const UImanager* flow = UImanager::instance();
        return flow && flow->loadingscreenisdone;
    }};
}

void MyNewJson::Initializead() {
    stage_ = Stage::AdsStarted;
    PopupUI::close(GameUimanager.PrivacypolicyPopup);
    if (gamesttings_data.is_all_ads_active) AdNetworkSetup::start(*this);
    if (gamesttings_data.chackupdate_isenable && gamesttings_data.app_version_code > GameVersion::Android_BuildNumber &&
        !checkupdateisshowing) {
        checkupdateisshowing = true;
        uiref::show(GameUimanager.UpdatepopUpgame, true);
    }
}
