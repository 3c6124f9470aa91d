// The flow of play: the loading screen, a run started from the menu, the crash hand-over, the
// restart from the results and the way home.

#include <string>

#include "core/anim/AnimParams.hpp"
#include "core/platform/Platform.hpp"
#include "core/scene/Scene.hpp"
#include "core/services/SavedStore.hpp"
#include "core/services/ads/AdsMediation.hpp"
#include "core/ui/UiRefs.hpp"
#include "core/ui/Widget.hpp"
#include "economy/MyNewJson.hpp"
#include "economy/managerdata.hpp"
#include "flow/Soundmanager.hpp"
#include "flow/UImanager.hpp"
#include "game/SavedKeys.hpp"
#include "game/Vocabulary.hpp"
#include "run/IKanimation.hpp"
#include "run/Perencamera.hpp"
#include "run/Playermuving.hpp"
#include "run/folow.hpp"
#include "track/IkEmty.hpp"
#include "track/Makesupway.hpp"
#include "track/emty.hpp"
#include "track/goodCPU.hpp"
#include "track/mapitro.hpp"

namespace {

// The loading screen: 100 steps of 0.05 s, 1 % each; the last step shows 100 %.
constexpr int kLoadingSteps = 100;
constexpr float kLoadingStep = 0.05f;
constexpr float kLoadingFillPerStep = 0.01f;
// Run start from the menu: the chaser runs in, the cameras move, then the runner sets off slowly
// (the camera rig's start ramp takes it to 16). The headstart button comes 2 s into the run.
constexpr float kRunInWait = 0.3f;
constexpr float kCameraWait = 0.5f;
constexpr float kRunStartSpeed = 5.0f;
constexpr float kFollowerDistance = 10.0f;
constexpr float kHeadstartOfferDelay = 2.0f;
// Play again: the black screen covers the restart for 1 s; the run goes at 0.8 and 15, and the
// runner's "play" is set again every 0.5 s, five times, against the crash pose.
constexpr float kPlayAgainCover = 1.0f;
constexpr float kPlayAgainTimeScale = 0.8f;
constexpr float kPlayAgainSpeed = 15.0f;
constexpr float kPlayAgainPoseWait = 0.5f;
constexpr int kPlayAgainPoseRepeats = 4;
// Going home puts the menu back at the normal pace.
constexpr float kMenuTimeScale = 1.0f;

// The end of a run switches the culling zone's trigger off (and lets the camera see only 3 ahead
// behind the results); every run start switches it on again with the run's far clip, so a run
// after play-again culls what it passes as the first one did.
void enableCulling() {
    if (goodCPU* zone = goodCPU::instance()) zone->GetStartrotay(true);
}

std::string loadingText(int percent) { return "LOADING..." + std::to_string(percent) + "%"; }

core::AnimParams* rigController() {
    Perencamera* rig = Perencamera::instance();
    return rig ? rig->object().get<core::AnimParams>() : nullptr;
}

} // namespace

core::Routine UImanager::Loadingonthestart() {
    uiref::show(paneloading, true);
    awakemainmenu();
    uiref::show(panelmain, false);
    for (int i = 0; i < kLoadingSteps; ++i) {
        co_await core::WaitSeconds{kLoadingStep};
        if (core::FillImage* bar = uiref::fill(mainloadingslider))
            bar->setFillAmount(static_cast<float>(i) * kLoadingFillPerStep);
        uiref::setText(slideloadingtext, loadingText(i));
        if (i == kLoadingSteps - 1) {
            uiref::setText(slideloadingtext, loadingText(kLoadingSteps));
            uiref::show(paneloading, false);
            // The menu camera's intro starts; its end opens the menu.
            if (core::AnimParams* intro = rigController()) intro->setEnabled(true);
            Soundmanager::PlayBackgroudSound();
            loadingscreenisdone = true;
            awakemainmenu();
        }
    }
}

void UImanager::play() {
    uiref::show(panelcoin, true);
    uiref::show(panelmain, false);
    startRoutine(Playdelay());
    Soundmanager::PlayPoliceSound();
}

core::Routine UImanager::Playdelay() {
    if (mapitro* intro = mapitro::live()) intro->Muvingship();
    emty::startIntheplay();
    co_await core::WaitSeconds{kRunInWait};

    if (core::AnimParams* rig = rigController()) rig->setBool(anim::play, true);
    folow::distance = kFollowerDistance;
    co_await core::WaitSeconds{kCameraWait};

    Playermuving::isplay = true;
    Playermuving::speedmuving = kRunStartSpeed;
    enableCulling();
    core::AdsMediation::instance().showBanner(core::BannerPosition::Top);
    if (const core::SavedStore* store = core::SavedStore::instance(); store && !store->has(savedkey::hd))
        uiref::show(UIHowToPlay, true);
    setHeadstartButtonLive(false);
    if (Playermuving* runner = Playermuving::instance()) runner->muvingtomodelonthestart();
    showitembuyflylong();
    if (amin) {
        amin->setBool(anim::play, true);
        amin->setBool(anim::again, false);
    }
    uiref::show(btnplay, false);
    // The opening chase: the officer runs up with the count at 1, so one stumble is a catch.
    if (emty* chaser = emty::instance()) {
        chaser->actac();
        emty::startAnimationrunplay();
    }
    emty::die = 1;
    if (headstartsOwned() <= 0) co_return;
    co_await core::WaitSeconds{kHeadstartOfferDelay};

    setHeadstartButtonLive(true);
    uiref::show(btnitemfly, true);
    uiref::setNumber(CountItemFly, headstartsOwned());
    startRoutine(timerforshowbtnitem());
}

void UImanager::Lost() {
    managerdata* data = managerdata::instance();
    if (data && coinmuving > data->getmuving()) {
        uiref::setNumber(newsoccoretxt, coinmuving);
        showthenewsocore = true;
    }
    if (core::SavedStore* store = core::SavedStore::instance(); store && !store->has(savedkey::hd)) {
        (void)store->setInt(savedkey::hd, 1);
        Makesupway::isnewgame = false;
    }
    // Every saved write is already on disk when it returns: there is nothing left to flush.
    if (data) {
        data->savemuving(coinmuving);
        // A crash reaches Lost from the runner and from the officer's catch; the run's coins go
        // into the wallet once, and after a continue only those collected since.
        data->savecoin(coin - coinbanked);
        coinbanked = coin;
    }
    if (!alowcall) return;
    alowcall = false;
    ++checkthedie;
    if (MyNewJson* json = MyNewJson::instance(); json && data) json->Updatekey(std::to_string(data->getkey()));
    uiref::setNumber(yourkeyneed, needkey);
    startRoutine(delayforAgain());
}

void UImanager::playAgain() {
    if (!calll) return;
    uiref::show(waitblackscreen, true);
    startRoutine(playAgainwith());
}

core::Routine UImanager::playAgainwith() {
    co_await core::WaitSeconds{kPlayAgainCover};

    uiref::show(BtnPause, true);
    uiref::show(panelcoin, true);
    Playermuving* runner = Playermuving::instance();
    if (runner) runner->setStandingCollider();
    uiref::show(showPlayeronlost, false);
    uiref::show(waitblackscreen, false);
    scene().time().timeScale = kPlayAgainTimeScale;
    Playermuving::speedmuving = kPlayAgainSpeed;
    core::AdsMediation::instance().showBanner(core::BannerPosition::Top);
    uiref::show(Playagainshowhide, false);
    calll = false;
    resetRunCounters();
    uiref::show(panelshowitem, true);
    hideResultsPanel();
    uiref::show(panelseleckey, false);
    uiref::show(timeriteam, false);
    uiref::show(paneloading, false);
    if (Perencamera* rig = Perencamera::instance()) rig->playallgame();
    enableCulling();
    startRoutine(playagain());
    showitembuyflylong();
    if (emty* chaser = emty::instance()) chaser->ResutTranformemty();
}

core::Routine UImanager::playagain() {
    Playermuving::isplay = true;
    co_await core::WaitSeconds{kPlayAgainPoseWait};

    calll = true;
    if (Playermuving* runner = Playermuving::instance()) runner->clicontheplayagainseleckey();
    showitembuyflylong();
    OnOpenFlyAgain();
    for (int j = 0; j < kPlayAgainPoseRepeats; ++j) {
        co_await core::WaitSeconds{kPlayAgainPoseWait};
        if (Playermuving* runner = Playermuving::instance()) runner->clicontheplayagainseleckey();
    }
    uiref::show(Playagainshowhide, true);
    startRoutine(timerforshowbtnitem());
}

void UImanager::gotohome() {
    core::AdsMediation::instance().hideBanner();
    scene().time().timeScale = kMenuTimeScale;
    IkEmty::iklegth = 0.0f;
    IkEmty::iklegth1 = 0.0f;
    IKanimation::iklegth = 0.0f;
    Playermuving::backnowmuvingship = true;
    if (rebuildScene) scene().reload(rebuildScene);
}
