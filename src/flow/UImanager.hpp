#pragma once
// The game flow controller: the one controller of the screens and of the flow of play. It owns the
// references to every panel, runs the loading screen, starts a run from the menu, speeds the game
// up as the score grows, hands a crash over to the revive offer, runs the power-up timer bars,
// shows the results and the high score, opens the mystery box and offers the headstart.
//
// Sources by concern: UImanager.cpp (statics, creation, start, per-frame update, menu),
// UImanager_run.cpp (loading, run start, crash, play again, home), UImanager_revive.cpp (the
// revive offer), UImanager_bars.cpp (the five timer bars), UImanager_results.cpp (results, high
// score, rate-us), UImanager_box.cpp (mystery box, headstart button), UImanager_shop.cpp (the item
// store and the menu's buy-hoverboard popup), UImanager_settings.cpp (the settings panel's sound
// switch).

#include <functional>
#include <string_view>
#include <vector>

#include "core/routine/Routine.hpp"
#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

namespace core {
class AnimParams;
class RoutineReserve;
class Scene;
} // namespace core

class UImanager : public core::Behaviour {
public:
    // Outside a run the speed-up threshold waits at 5000; a run start sets it to 1000.
    static constexpr int kIdleSpeedUpThreshold = 5000;

    static int coinmuving;      // the score of the current run
    static int coin;            // coins collected in the current run
    static int coinbanked;      // of those, already paid into the wallet at a crash
    static int coinforuplv;     // score threshold of the next speed-up step
    static bool getvan;         // a double tap may mount a board
    static bool selectkey;      // the revive offer's key button was pressed
    static bool selectvideo;    // the revive video was watched to the end
    static bool isnotenoghtkey; // the not-enough-keys popup is open: the countdown stands still
    static int reviveoffers;    // revive offers opened since the process started
    static core::ObjectRef uimanager;

    static UImanager* instance();
    static void registerStatics();
    // Zeroes the run counters.
    static void resetRunCounters();
    // Keys a revive costs at the n-th crash of a run: 1, 2, then 2 to the power n.
    static int keysForCrash(int n);
    // Ticks of a timer bar for an upgrade level: level x 30 + 100.
    static int Getvalueslider(int level);

    // Tuning and state (defaults as the game ships them).
    int frameRate = 60;
    float rewardbgRotatespeed = 30.0f;
    float fillAmountfor = 0.009f;
    int checkthedie = 0;
    int needkey = 0;
    bool alowcall = true;
    bool calll = true;
    bool showthenewsocore = false;
    bool loadingscreenisdone = false;
    bool Closebox = true;
    bool alowopen = true;
    bool buyitemboxintheshop = false;
    bool alowdelay = true;
    int valuex2 = 0;
    bool delayforgetitemfly = true;
    float deltaTime = 0.0f;
    std::vector<core::ObjectRef> showlisChaRacTer;

    // Scene bindings: loading screen and menu.
    core::ObjectRef paneloading, mainloadingslider, slideloadingtext;
    core::ObjectRef panelmain;
    core::AnimParams* uianimstart = nullptr;
    core::ObjectRef btnplay, rewardbg, ShowHighscor3D, showvan, showvan1;
    core::ObjectRef Panelbuy, showsetting, prateus, appads;
    // The settings panel: the sound-off and sound-on images and the sound's state in words.
    core::ObjectRef notshowsound, showmysound, showsown;
    // The run's HUD.
    core::ObjectRef panelcoin, cointxt, coinmain, SHOW, panelshowitem, BtnPause, waitblackscreen;
    // Revive offer.
    core::ObjectRef panelseleckey, testmslider, yourkeytxt, yourkeyneed, notinapkey;
    // Results and the new high score.
    core::ObjectRef panellost, yourcoinmuvingnow, yourcoinnow;
    core::ObjectRef newcoinmaxmung, newsoccoretxt, opennewHideSocore, Lischaracter, showPlayeronlost;
    core::ObjectRef Playagainshowhide, UIHowToPlay;
    // Mystery box, item store and headstart.
    core::ObjectRef panelbox, shoppanel, btnitemfly, CountItemFly, showieffcts, yourrandumitembox, showtexbox;
    // The item store's entries (each with a child "Slider" for an upgrade's level), its counts, and
    // the slider and the unfolded entry's controller touched last.
    core::ObjectRef imgjetpack, imgSuperSneakers, imgSuperMagnet, imgX2Coin, imgHoverboard, MysteryBox, imgheadstart;
    core::ObjectRef counHoverboard, showyouhaveHeadstar;
    core::ObjectRef jetpackslider;
    core::AnimParams* layoutamin = nullptr;
    // The box on screen was bought and is owed until it is opened (drawn at the tap).
    bool boxisowed = false;
    // Timer bars and their panels.
    core::ObjectRef timeriteam, timeriteamhut, timeriteamx2, timeriteamgiay, timeriteambay;
    core::ObjectRef panelslidervan, panelsliderhut, panelsliderx2, panelslidergiay, panelsliderbay;
    // Going home loads the scene anew with this builder.
    std::function<void(core::Scene&)> rebuildScene;
    // The run camera; its controller is taken into `amin` at start.
    core::ObjectRef camerafolow;
    core::AnimParams* amin = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    // --- start-up and menu ---
    void SetingInStart();
    core::Routine Loadingonthestart();
    void awakemainmenu();
    // Shows the menu panel; its entry animation plays when value is true.
    void uianimstarmain(bool value);
    void Geetcoin();
    void closeappads();

    // --- a run ---
    void play();
    core::Routine Playdelay();
    // End-of-life bookkeeping at a crash, then the revive offer.
    void Lost();
    void playAgain();
    core::Routine playAgainwith();
    core::Routine playagain();
    void gotohome();

    // --- revive offer ---
    core::Routine delayforAgain();
    // The offer starts while all of a run's pieces are still out: its storage is set aside at load
    // with theirs, so a first crash late in a session takes nothing new.
    void reserveRunEndRoutines(core::RoutineReserve& reserve);
    void ontheseleckey();
    void ontheselectvideo();
    // The revive offer numbered `reviveoffers` is open: a finished video may still revive.
    bool reviveOfferOpen() const { return reviveofferopen_; }
    void showNorinnapkey();
    void Hidenotinnapkey();
    core::Routine Delayvankey();
    core::Routine playnowintheseleckey();

    // --- timer bars ---
    core::Routine delayslideritem(int value, std::string_view nameitem);
    core::Routine delayslideritemhut(int value);
    core::Routine delayslideritemx2(int value);
    core::Routine delayslideritemgiay(int value);
    core::Routine delayslideritembay(int value);
    void DeleteAllSlider();

    // --- results and high score ---
    core::Routine playopenmenumainsocore();
    void tabtabcontinued();
    core::Routine taptocontinuedinthenewsocore();
    core::Routine delayforcoinmuving(int value, int value1);
    void LoaDingcharacterOnshowNewHideSocore();
    void showprateus();
    void closeprateus();
    void gotourlrateus();

    // --- mystery box, headstart, store ---
    void openbox();
    void tabtothebox();
    void tabtoclosebox();
    void randumiteminthebox();
    // A free box (the calendar's last day), already owed: opened, it is drawn from what is owed.
    void openMysteryBox();
    core::Routine DelayforOpen();
    core::Routine delayOpen();
    void showitembuyflylong();
    core::Routine timerforshowbtnitem();
    void ClicOnFly();
    core::Routine GetFlyItem();
    void OnOpenFlyAgain();
    // A box paid for and never opened (the game was closed in between) opens now, in the menu.
    void openOwedBox();

    // --- item store and the buy-hoverboard popup ---
    void openshop();
    void onpenshopEarm();
    void CloseShop();
    void loaditem();
    // Sets an upgrade entry's level slider and its price (the top level has none: "MAX").
    void loadatherimg(const core::ObjectRef& image, int level, int price);
    void BuyitemJetpack();
    void BuyitemSuperSneakers();
    void BuyitemSuperMagnet();
    void BuyitemX2();
    void ClicBuyHoverboardInShop();
    void ClicBuyHesdstart();
    void ClicBuyMysteryBox();
    void ClicItemJetpack();
    void ClicItemSuperSneakers();
    void ClicItemSuperMagnet();
    void ClicItemX2();
    void OpenBigMenuHoverboard();
    void OpenBigMenuMysteryBox();
    void OpenBigMenuHeadstart();
    // Unfolds the store entry `image` and folds the one unfolded before.
    void setanimation(const core::ObjectRef& image);
    void openbuyvan();
    void closebuyvan();
    void clicthebtnbuyvan();

    // --- settings panel ---
    // Opens the panel showing the sound as it stands.
    void cliconthesetting();
    void closeonthesetting();
    // Switches the sound on or off (saved at once) and lets the music follow.
    void changesound();
    // Shows the sound as it stands without opening the panel.
    void LoadDataSound();

private:
    void resetScreens();
    // The speed-up threshold doubles each time the score passes it; one below 1 (a script's) would
    // double towards an overflow every frame, so it is held to 1, with one log line.
    static void holdSpeedUpThreshold();
    // The headstart button's two parts, its picture and its press, switched together.
    void setHeadstartButtonLive(bool on);
    static int headstartsOwned();
    static int keysOwned();
    // The results panel is on screen with its coin-and-key bar, and the run's item panel goes.
    void showResultsPanel();
    void hideResultsPanel();
    void reviveWithKeysOrVideo();
    void endOfRun();
    void setRingFill(float fill);
    float ringFill() const;

    bool reviveofferopen_ = false;
};
