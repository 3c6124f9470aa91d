#pragma once
// The remote-settings and ads component. At the first start of the process it downloads the
// settings file (with a fallback address when the first one does not answer), shows the game's
// own promotional entries, waits for the loading screen, asks for consent where the settings say
// so and starts the ads; it keeps the settings for the life of the process. Its ads side decides
// when an interstitial shows, starts rewarded videos and pays their rewards, shows the notices
// and the no-connection and no-ads popups, and keeps the menu's coin-and-key bar and the item
// store's pages up to date.
//
// Its object survives going home (the scene is built again around it): the download, the consent
// question and the update offer happen once per process. Each build of the scene binds the
// component's screen references afresh (bindScreens), and what the settings decided for the
// screens (promotional panels, their buttons) is shown on them again.
//
// Sources by concern: MyNewJson.cpp (wake, screens, the bar, the dump), MyNewJson_settings.cpp
// (the start-up sequence, the download, consent and the update check), MyNewJson_ads.cpp
// (interstitials, rewarded videos and their rewards, notices, local ads, the store's pages).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/routine/Routine.hpp"
#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"
#include "core/services/HttpRequest.hpp"
#include "economy/GameSettings.hpp"
#include "economy/InGamemanager.hpp"
#include "economy/LocalAds.hpp"
#include "economy/Networksdata.hpp"

class MyNewJson : public core::Behaviour {
public:
    // The live component: set by the first one that wakes, never replaced while it lives.
    static core::ObjectRef Instance;

    // What the component holds before (or without) a download: the two addresses and the values in
    // force until the file's arrive. The session sets them from the command line; the defaults
    // switch every ad and popup off, so a start without settings plays without ads.
    struct Configuration {
        std::string GameSettingsUrl;
        std::string GameSettingsUrlbackup;
        GameSettings gamesttings_data;
        Networksdata admob_data;
        Networksdata ironsource_data;
        Networksdata thirdnetwork_data; // never in the file: only configured here
    };
    static Configuration configured;

    // Where the start-up sequence stands (the "settings" section of the state dump shows it).
    enum class Stage { NotStarted, Offline, Downloading, WaitingForLoading, ConsentPending, AdsStarted };
    // Where the settings in force came from.
    enum class Source { Configured, Primary, Fallback };

    static MyNewJson* instance();
    static void registerStatics();
    static void registerStateDump();

    // The rewarded videos' purpose codes.
    static constexpr int kReviveVideo = 0;
    static constexpr int kCoinsVideo = 1;
    static constexpr int kKeysVideo = 2;
    static constexpr int kFreeCharacterVideo = 3;
    // What an earn video pays.
    static constexpr int kCoinsReward = 300;
    static constexpr int kKeysReward = 3;

    // --- settings ---
    std::string GameSettingsUrl;
    std::string GameSettingsUrlbackup;
    GameSettings gamesttings_data;
    std::vector<LocalAds> local_ads;
    Networksdata admob_data;
    Networksdata ironsource_data;
    Networksdata thirdnetwork_data;
    core::HttpRequestPtr requestdata;  // the most recent download
    bool checkupdateisshowing = false; // the update popup has been offered since the process started

    // --- ads ---
    InGamemanager GameUimanager;
    int countads = 0; // interstitial requests since the process started
    // The containers that take one promotional button per local ad, the prefab of that button
    // (child 0 an image, child 1 a text), the promotional panels of the menu and of the shop, and
    // the earn panel with video offers and the one without.
    std::vector<core::ObjectRef> adscontent;
    std::string buttonTemplate;
    core::ObjectRef bannerpanel, bannerpanelshop, earnwithads, earnwithoutads;

    // Takes the configured values.
    MyNewJson();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // A build of the scene has bound GameUimanager and the panels above to its screens: shows on
    // them what the settings have decided so far.
    void bindScreens();

    Stage stage() const { return stage_; }
    Source source() const { return source_; }

    // --- start-up sequence ---
    core::Routine startupSequence();
    // Downloads and applies the settings file; `type` marks the primary address, which falls back
    // to the other one when no answer came at all.
    core::Routine samplefetshdata(bool type, std::string url);
    core::Routine WaitForLoadingsplash();
    // Starts the ads (when the settings switch them on) and offers a newer version once.
    void Initializead();
    // Applies a settings document in the file's order (game settings, local ads, the first
    // network, the second); a step that fails keeps what was applied before it and skips the rest.
    // Returns how many steps were applied.
    static constexpr std::size_t kSettingsSteps = 4;
    std::size_t applySettings(std::string_view text);

    // --- the coin-and-key bar ---
    std::string Updatecoin() const;
    void Updatecoin(std::string_view text);
    std::string Updatekey() const;
    void Updatekey(std::string_view text);
    // Coins, then keys held, into the bar.
    void updatcoinkey();
    // Showing the bar always works; hiding it waits while the results or the character selection
    // are on screen.
    bool CoinKeyBarVisible() const;
    void CoinKeyBarVisible(bool visible);

    // --- ads ---
    // Every n-th request shows an interstitial, when one is ready (n from the settings).
    void ShowInterstitial();
    // Whether the request numbered `count` shows one, for the settings' `show_inter_after`: 0 means
    // every third; a negative n counts as its size, the smallest integer included.
    static bool interstitialDue(std::int64_t count, int showInterAfter);
    // Starts a rewarded video for a purpose; its completion pays the reward.
    void showRewardvideo(int ck);
    void CompleteMethod(bool completed, const std::string& advertiser);
    void shownotiinfo(std::string_view text);
    void noConectionPopUp();
    void noAdsAvailablePopUp();
    core::Routine showlocalads();
    void DrawUI();
    void Adsbutton(const std::string& url);
    void openearnshop();
    void openupgradenshop();

private:
    // A notice or popup that answers the earn page leaves that page showing what it now holds.
    void refreshEarnShopAtTheStore();
    // The item store shown on one of its pages, the other hidden, and the menu's buttons to them.
    void showStorePage(const core::ObjectRef& page, const core::ObjectRef& other);
    void showPromotionPanels(bool withAds);
    void clearMarks();
    // A full-screen ad holds the game still (no scaled time, no sound) and gives it back as it was.
    void holdGameDuringAd();

    Stage stage_ = Stage::NotStarted;
    std::string primaryFailure_; // why the primary address gave no answer, while the fallback is asked
    Source source_ = Source::Configured;
    // What the settings decided for the screens, shown again on every build.
    enum class Promotions { Undecided, Hidden, Shown };
    Promotions promotions_ = Promotions::Undecided;
    bool promotionButtonsDrawn_ = false;
    // The revive offer the pending revive video was started for.
    int reviveOffer_ = -1;
    // The game's state before the full-screen ad on screen.
    bool holdingForAd_ = false;
    float timeScaleBeforeAd_ = 1.0f;
    bool soundPausedBeforeAd_ = false;
};
