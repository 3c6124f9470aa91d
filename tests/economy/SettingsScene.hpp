#pragma once
// The whole scene "mainlv" with the network reachable and a local settings server on 127.0.0.1:
// the settings component runs its real start-up sequence against it. The ads component is the
// process's, made afresh with development networks that load in half a second and play for two.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include <nlohmann/json.hpp>

#include "content/GameStart.hpp"
#include "core/scene/Scene.hpp"
#include "core/services/HttpClient.hpp"
#include "core/services/SavedStore.hpp"
#include "core/services/ads/AdsMediation.hpp"
#include "core/ui/Widget.hpp"
#include "core/ui/WidgetSystem.hpp"
#include "economy/MyNewJson.hpp"
#include "flow/PopupUI.hpp"
#include "flow/UImanager.hpp"
#include "support/SettingsServer.hpp"
#include "support/TestServices.hpp"

namespace settingstest {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr float kAdLoadSeconds = 0.5f;
inline constexpr float kAdSeconds = 2.0f;
// Short enough that a test of an address that never answers stays quick.
inline constexpr long kConnectTimeoutMs = 500;
inline constexpr long kTotalTimeoutMs = 2000;
inline constexpr const char* kPackage = "com.railyard.run";
// A popup's coming in or going, with a frame to spare.
inline constexpr float kPopupMoves = PopupUI::kSlideSeconds + 0.05f;

// A settings file: `game` over the switches of a file that turns nothing on, the local ads, and
// one network record per element of `networks` (element 0 the first network's, 1 the second's).
inline std::string settingsFile(const nlohmann::json& game = nlohmann::json::object(),
                                const nlohmann::json& localAds = nlohmann::json::array(),
                                const nlohmann::json& networks = nlohmann::json::array()) {
    nlohmann::json list = nlohmann::json::array();
    const char* members[] = {"admob", "ironsource"};
    for (std::size_t i = 0; i < networks.size() && i < 2; ++i)
        list.push_back({{members[i], networks[i]}});
    return nlohmann::json{{"app_data", {{"game_settings", game}, {"local_ads", localAds}, {"ads_settings", list}}}}
        .dump();
}

// A network that serves every kind, with unit identifiers.
inline nlohmann::json everyKind() {
    return {{"app_ads_id", "key"},
            {"app_ads_banner", "banner"},
            {"app_ads_interstital", "interstitial"},
            {"app_ads_rewordsvideo", "video"},
            {"app_ads_rewordsinter", "rewarded-interstitial"},
            {"app_ads_openad", "app-open"},
            {"is_ads_active", true},
            {"is_banner_active", true},
            {"is_interstital_active", true},
            {"is_rewordsvideo_active", true},
            {"is_rewordsinter_active", true},
            {"is_openad_active", true}};
}

class SettingsScene : public ::testing::Test {
protected:
    testsupport::SettingsServer server;
    testsupport::ScriptedPlatform* platform = nullptr;
    // How long a development network's full-screen ad plays.
    float adSeconds = kAdSeconds;
    // What installed the game, as the platform says (the game's session names the store app).
    std::string installer = "com.android.vending";

    void SetUp() override { ASSERT_TRUE(server.start()); }
    void TearDown() override {
        scene_.reset();
        MyNewJson::configured = {};
        core::AdsMediation::resetInstance();
        core::HttpClient::instance().clearCache();
        core::HttpClient::instance().poll();
        server.stop();
        core::SavedStore::closeInstance();
    }

    // The configuration the component starts from: the server's /settings.json, with /backup.json
    // as the fallback, unless the test says otherwise.
    MyNewJson::Configuration addresses() const {
        MyNewJson::Configuration c;
        c.GameSettingsUrl = server.url("/settings.json");
        c.GameSettingsUrlbackup = server.url("/backup.json");
        return c;
    }

    // A fresh process's start: statics, an empty saved store (or `withSaved` written first), the
    // platform, the HTTP client and the ads component, then the scene.
    void start(const MyNewJson::Configuration& configured, const std::function<void(core::SavedStore&)>& withSaved = {},
               bool reachable = true) {
        scene_.reset();
        platform = &testsupport::openTestServices();
        if (withSaved) withSaved(*core::SavedStore::instance());
        platform->reachable = reachable;
        platform->package = kPackage;
        platform->installer = installer;
        core::HttpClient& http = core::HttpClient::instance();
        core::HttpSettings settings;
        settings.connectTimeoutMs = kConnectTimeoutMs;
        settings.totalTimeoutMs = kTotalTimeoutMs;
        http.setSettings(settings);
        http.setOffline(false);
        core::AdsSetup ads = core::AdsMediation::defaultSetup();
        ads.timing = {kAdLoadSeconds, adSeconds};
        core::AdsMediation::resetInstance(ads);
        MyNewJson::configured = configured;
        scene_ = std::make_unique<core::Scene>(1);
        content::startGame(*scene_);
        frames(1);
    }

    core::Scene& scene() { return *scene_; }
    MyNewJson& json() { return *MyNewJson::instance(); }
    core::AdsMediation& ads() { return core::AdsMediation::instance(); }
    core::SceneObject& object(std::string_view name) { return *scene_->findIncludingInactive(name); }
    bool shown(std::string_view name) { return object(name).activeInHierarchy(); }
    std::string text(std::string_view name) { return object(name).get<core::Text>()->text; }
    // The words of a popup (its child "text").
    // A popup's words: its child "text", or the text at `path` below it.
    std::string popupText(std::string_view name, std::string_view path = "text") {
        return object(name).child(path)->get<core::Text>()->text;
    }

    // A frame, with a moment of real time for the server to answer.
    void frame() {
        scene_->tick(kFrame);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
    template <class F> bool until(F condition, int maxFrames = 3600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            frame();
        }
        return condition();
    }
    // The start-up sequence has run to its end (ads started, or consent asked for).
    bool settled() {
        return until([&] {
            const MyNewJson::Stage s = json().stage();
            return s == MyNewJson::Stage::AdsStarted || s == MyNewJson::Stage::ConsentPending ||
                   s == MyNewJson::Stage::Offline;
        });
    }
    // Going home: the flow controller's HOME, which builds the scene again.
    void goHome() {
        UImanager::instance()->gotohome();
        frames(2);
    }
    // Starts with every ad on and waits until a rewarded video and an interstitial are ready.
    void startWithAds(const nlohmann::json& game = nlohmann::json::object(),
                      const nlohmann::json& networks = nlohmann::json::array({everyKind(), everyKind()})) {
        nlohmann::json switches = {{"is_all_ads_active", true}};
        switches.update(game);
        server.serve("/settings.json", settingsFile(switches, nlohmann::json::array(), networks));
        start(addresses());
        ASSERT_TRUE(settled());
        ASSERT_TRUE(ads().started());
        waitForVideo();
    }
    void waitForVideo() {
        ASSERT_TRUE(until([&] { return ads().isRewardedVideoAvailable() && ads().isInterstitialAvailable(); }));
    }
    // Frames until the full-screen ad on screen has played to its end.
    void watchToTheEnd() {
        ASSERT_TRUE(ads().showing());
        ASSERT_TRUE(until([&] { return !ads().showing(); }, static_cast<int>((adSeconds + 1.0f) / kFrame)));
        frame();
    }
    // Presses a button once a popup carrying it has come in, and waits until a popup it closes
    // has gone.
    void click(std::string_view name) {
        seconds(kPopupMoves);
        const auto* widget = object(name).get<core::Widget>();
        ASSERT_NE(core::WidgetSystem::findButton(*scene_, name), nullptr) << name << " cannot be pressed";
        const core::Vec2 at = core::WidgetSystem::screenRect(*scene_, *widget).centre();
        scene_->input().setPointer(at, true);
        frame();
        scene_->input().setPointer(at, false);
        frame();
        seconds(kPopupMoves);
    }

private:
    std::unique_ptr<core::Scene> scene_;
};

} // namespace settingstest
