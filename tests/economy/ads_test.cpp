// The game's side of the ads with the development networks serving: the interstitial's cadence,
// what each rewarded video pays (watched to the end or closed early), the popups when none can
// play, the game held still under a full-screen ad, and the video revive within its offer and
// after it.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "SettingsScene.hpp"
#include "core/audio/AudioSystem.hpp"
#include "core/base/Log.hpp"
#include "economy/managerdata.hpp"
#include "game/SavedKeys.hpp"
#include "run/Playermuving.hpp"
#include "track/Makesupway.hpp"
#include "track/emty.hpp"

namespace {

using namespace settingstest;
using Json = nlohmann::json;

TEST(InterstitialCadence, EveryNthRequestWithZeroAsThreeAndNegativesAsTheirSize) {
    // Its size does not fit in an int, so simply negating it would overflow.
    constexpr int kSmallest = std::numeric_limits<int>::min();
    struct Case {
        int setting;
        std::vector<int> due; // among requests 1..9
    } cases[] = {
        {0, {3, 6, 9}},
        {1, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {-1, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {2, {2, 4, 6, 8}},
        {-2, {2, 4, 6, 8}},
        {kSmallest, {}},
        {4, {4, 8}},
    };
    // For example, setting 0 works as 3 and is due at 3, 6 and 9, while -2 works as 2 and is due
    // at 2, 4, 6 and 8. The smallest integer is not due at any of the nine.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        std::vector<int> due;
        for (int count = 1; count <= 9; ++count)
            if (MyNewJson::interstitialDue(count, c.setting)) due.push_back(count);
        EXPECT_EQ(due, c.due);
    }
    // The smallest integer's size is 2^31: the request of that number is due, and none before.
    EXPECT_TRUE(MyNewJson::interstitialDue(std::int64_t{1} << 31, kSmallest));
    // The largest int is 2^31 - 1, one request short of that size.
    EXPECT_FALSE(MyNewJson::interstitialDue(std::numeric_limits<int>::max(), kSmallest));
}

// Tests ask for ads through json(), let them play or close them, and read the outcome from the
// saved store, which is checked apart from the labels on screen.
class Ads : public SettingsScene {
protected:
    int saved(std::string_view key) { return core::SavedStore::instance()->getInt(key); }
};

TEST_F(Ads, AnInterstitialShowsOnTheRequestsTheSettingNames) {
    startWithAds({{"show_inter_after", 2}});
    std::vector<int> shownAt;
    for (int request = 1; request <= 4; ++request) {
        json().ShowInterstitial();
        if (ads().showing()) {
            shownAt.push_back(request);
            watchToTheEnd();
            waitForVideo();
        }
    }
    EXPECT_EQ(shownAt, (std::vector<int>{2, 4}));
    // A request that shows nothing is counted too; that is what brings the second and the fourth
    // to their turn.
    EXPECT_EQ(json().countads, 4);
}

TEST_F(Ads, EachVideoPaysItsOwnRewardOnlyWhenWatchedToTheEnd) {
    startWithAds();
    struct Case {
        const char* what;
        int ck;
        bool watched;
        int coins;
        int keys;
        const char* notice;
    } cases[] = {
        {"coins, closed early", MyNewJson::kCoinsVideo, false, 0, 0, nullptr},
        {"keys, watched", MyNewJson::kKeysVideo, true, 0, 3, "Get 3 keys"},
        {"keys, closed early", MyNewJson::kKeysVideo, false, 0, 0, nullptr},
        {"coins, watched", MyNewJson::kCoinsVideo, true, 300, 0, "Get 300 Coins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Totals carry over from case to case in one store, so each case is measured by its
        // difference.
        const int coins = saved(savedkey::coin);
        const int keys = saved(savedkey::key);
        json().showRewardvideo(c.ck);
        ASSERT_TRUE(ads().showing());
        // The mark says which reward is due while the video plays. It must be gone afterwards
        // however the video ended, or the next one could pay for it.
        EXPECT_EQ(json().GameUimanager.isCoinOrKey, c.ck);
        if (c.watched) {
            watchToTheEnd();
        } else {
            seconds(kAdSeconds / 2);
            click("adclose");
        }
        EXPECT_FALSE(ads().showing());
        EXPECT_EQ(saved(savedkey::coin) - coins, c.coins);
        EXPECT_EQ(saved(savedkey::key) - keys, c.keys);
        EXPECT_EQ(shown("NotiInfo"), c.notice != nullptr);
        if (c.notice) {
            EXPECT_EQ(text("Information"), c.notice);
        }
        EXPECT_EQ(json().GameUimanager.isCoinOrKey, 0) << "the marks went with the video";
        seconds(kPopupMoves + 2.0f + kPopupMoves); // it comes in, stays two seconds and goes
        EXPECT_FALSE(shown("NotiInfo")) << "the notice hides itself";
        waitForVideo();
    }
    // One watched video of each kind over the four cases: 300 coins and 3 keys, with the labels
    // following the saved totals.
    EXPECT_EQ(text("Coin"), "300");
    EXPECT_EQ(text("Key"), "3");
}

TEST_F(Ads, TheFreeCharacterThenCoins) {
    startWithAds();
    json().showRewardvideo(MyNewJson::kFreeCharacterVideo);
    watchToTheEnd();
    EXPECT_EQ(saved(savedkey::nvgau), 1);
    // The character is not only unlocked but also chosen, which is why the price label reads
    // SELECTED.
    EXPECT_EQ(core::SavedStore::instance()->getString(savedkey::nowcharacter), "nvgau");
    EXPECT_EQ(text("cost"), "SELECTED") << "the shop's price label";
    EXPECT_FALSE(object("imgshowads").activeSelf()) << "the shop's video marker";
    // The video pays the character alone, with no coins beside it.
    EXPECT_EQ(saved(savedkey::coin), 0);
    waitForVideo();
    json().showRewardvideo(MyNewJson::kCoinsVideo);
    watchToTheEnd();
    EXPECT_EQ(saved(savedkey::coin), 300);

    // Closed early, the free character's video leaves nothing owed to the next one.
    ASSERT_TRUE(core::SavedStore::instance()->setInt(savedkey::nvgau, 0));
    waitForVideo();
    json().showRewardvideo(MyNewJson::kFreeCharacterVideo);
    frame();
    click("adclose");
    waitForVideo();
    json().showRewardvideo(MyNewJson::kKeysVideo);
    watchToTheEnd();
    EXPECT_EQ(saved(savedkey::nvgau), 0);
    EXPECT_EQ(saved(savedkey::key), 3);
}

TEST_F(Ads, WithoutAConnectionOrAVideoAPopupSaysSoAndNothingIsMarked) {
    Json second = everyKind();
    // Only the first network is left to serve, so once its video has been watched there is no
    // other to fall back on.
    second["is_ads_active"] = false;
    startWithAds(Json::object(), Json::array({everyKind(), second}));
    platform->reachable = false;
    json().showRewardvideo(MyNewJson::kCoinsVideo);
    EXPECT_TRUE(shown("connecttointernet"));
    EXPECT_FALSE(ads().showing());
    click("btncloseconnecttointernet");
    EXPECT_FALSE(shown("connecttointernet"));

    platform->reachable = true;
    json().showRewardvideo(MyNewJson::kCoinsVideo);
    watchToTheEnd();
    json().showRewardvideo(MyNewJson::kKeysVideo); // the next has not loaded yet
    EXPECT_TRUE(shown("AdsAvailablePopUp"));
    EXPECT_FALSE(ads().showing());
    // A refused request must leave no mark, as no video will end to clear it.
    EXPECT_EQ(json().GameUimanager.isCoinOrKey, 0);
}

TEST_F(Ads, AFullScreenAdHoldsTheGameStillAndGivesItBackAsItWas) {
    startWithAds();
    core::AudioSystem& sound = *scene().system<core::AudioSystem>();
    // Neither 0 nor 1, so an ad that put back a fixed normal speed instead of the speed it found
    // would fail.
    scene().time().timeScale = 0.85f;
    json().showRewardvideo(MyNewJson::kCoinsVideo);
    frame();
    EXPECT_EQ(scene().time().timeScale, 0.0f);
    EXPECT_TRUE(sound.paused());
    EXPECT_TRUE(shown("adscreen"));
    EXPECT_EQ(text("adcountdown"), "2");
    watchToTheEnd();
    EXPECT_EQ(scene().time().timeScale, 0.85f);
    EXPECT_FALSE(sound.paused());
    EXPECT_FALSE(shown("adscreen"));

    // Sound already held by something else stays held.
    waitForVideo();
    // The ad has to remember that the sound was already paused; resuming it on closing would
    // override whoever paused it.
    sound.setPaused(true);
    json().showRewardvideo(MyNewJson::kCoinsVideo);
    frame();
    click("adclose");
    EXPECT_TRUE(sound.paused());
}

// A test calls startWithAds(), then startRun() to get a run going, then crash() to bring up the
// revive offer. Each helper's assertion ends only the helper, not the test.
class VideoRevive : public Ads {
protected:
    void startRun() {
        ASSERT_TRUE(until([&] { return shown("btnplay"); }));
        Makesupway& track = *Makesupway::instance();
        track.Enable();
        // The how-to-play part of the track may be absent, hence the check before it is switched
        // off.
        if (core::SceneObject* tutorial = track.MapHowToPlay.get()) tutorial->setActive(false);
        Makesupway::Dontrandum = true;
        click("btnplay");
        ASSERT_TRUE(until([&] { return Playermuving::isplay; }));
    }
    void crash() {
        emty::die = 1;
        // The crash is set by die alone; the chaser is started only if the scene has one. The
        // offer's panel then has 60 frames to appear.
        if (emty* chaser = emty::instance()) chaser->startatact();
        ASSERT_TRUE(until([&] { return shown("panelseleckey"); }, 60));
    }
};

TEST_F(VideoRevive, AVideoWatchedWithinTheOfferRevivesAndTheOfferWaitsForIt) {
    startWithAds();
    startRun();
    crash();
    ASSERT_TRUE(shown("savemevid")) << "a video is ready, so the offer offers one";
    click("savemevid");
    ASSERT_TRUE(ads().showing());
    EXPECT_TRUE(json().GameUimanager.issavemeads);
    // The ring shows how much of the offer is left. Exact equality is right here: with the game
    // held still, it must not move at all.
    const float ring = object("testmslider").get<core::FillImage>()->fillAmount();
    seconds(adSeconds / 2);
    EXPECT_EQ(object("testmslider").get<core::FillImage>()->fillAmount(), ring) << "the offer stands still";
    watchToTheEnd();
    // The run has to be going again with the panel gone; either one alone would be half a revive.
    ASSERT_TRUE(until([&] { return Playermuving::isplay && !shown("panelseleckey"); }, 120));
    // Both marks are used up by the revive, so the next crash starts with a clean offer.
    EXPECT_FALSE(UImanager::selectvideo);
    EXPECT_FALSE(json().GameUimanager.issavemeads);
}

TEST_F(VideoRevive, AVideoThatEndsAfterItsOfferGivesNothingNowOrLater) {
    // Set before startWithAds(), so that the networks are set up with the longer video.
    adSeconds = 5.0f; // longer than the offer's 200 frames
    startWithAds();
    startRun();
    crash();
    click("savemevid");
    ASSERT_TRUE(ads().showing());
    // A network that lets the game run under its ad: the offer runs out before the video ends.
    core::LogCapture log;
    ASSERT_TRUE(until(
        [&] {
            // The ad holds the game at 0, so the scale is forced back each time the condition is
            // checked, which lets the offer's countdown run on under the video.
            scene().time().timeScale = 1.0f;
            return !ads().showing();
        },
        static_cast<int>((adSeconds + 1.0f) / kFrame)));
    frame();
    EXPECT_FALSE(Playermuving::isplay) << "the run is over";
    EXPECT_TRUE(log.contains("ended after its offer: nothing is given"));
    // Nothing is left for a later offer to take as a watched video.
    EXPECT_FALSE(UImanager::selectvideo);
    EXPECT_FALSE(json().GameUimanager.issavemeads);
    EXPECT_FALSE(UImanager::instance()->reviveOfferOpen());
}

} // namespace
