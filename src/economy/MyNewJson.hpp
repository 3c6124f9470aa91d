#pragma once
// The remote-settings and ads component. So far it holds what the game flow calls: the texts and
// the visibility of the menu's coin-and-key bar, the interstitial at the end of a run and the
// rewarded video that revives the runner.

#include <string>
#include <string_view>

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"
#include "economy/InGamemanager.hpp"

class MyNewJson : public core::Behaviour {
public:
    // The live component: set by the first one that wakes, never replaced while it lives.
    static core::ObjectRef Instance;

    static MyNewJson* instance();
    static void registerStatics();

    // The rewarded video's purpose code of the revive offer.
    static constexpr int kReviveVideo = 0;

    InGamemanager GameUimanager;
    int countads = 0; // interstitial requests since the application started

    void Awake() override;

    // The coin-and-key bar's texts (empty when the text object is missing).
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

    // Every third request shows an interstitial, when one is ready.
    void ShowInterstitial();
    // Starts a rewarded video for a purpose; its completion pays the reward.
    void showRewardvideo(int ck);
    void CompleteMethod(bool completed, const std::string& advertiser);
};
