// The revive offer after a crash: a countdown ring of 200 one-frame ticks during which the player
// may pay keys (1, 2, then 8, 16, ... within one run) or watch a rewarded video to run on. When it
// runs out the run is over: the mystery box, if one was picked up, then the results.

#include <cmath>
#include <limits>
#include <string>

#include "core/base/Log.hpp"
#include "core/routine/RoutineScheduler.hpp"
#include "core/scene/Camera.hpp"
#include "core/scene/Scene.hpp"
#include "core/services/ads/AdsMediation.hpp"
#include "core/ui/UiRefs.hpp"
#include "core/ui/Widget.hpp"
#include "economy/MyNewJson.hpp"
#include "economy/managerdata.hpp"
#include "flow/PopupUI.hpp"
#include "flow/Soundmanager.hpp"
#include "flow/UImanager.hpp"
#include "game/Vocabulary.hpp"
#include "run/Camerafolow.hpp"
#include "run/Manageritem.hpp"
#include "run/Perencamera.hpp"
#include "run/Playermuving.hpp"
#include "track/Makesupway.hpp"
#include "track/emty.hpp"
#include "track/goodCPU.hpp"

namespace {

// The offer opens a quarter of a second after the crash and lasts 200 ticks of one frame each
// (a wait of 0.001 s ends on the next frame); after a revive or the last tick it waits 1 s more.
constexpr float kOfferOpenDelay = 0.25f;
constexpr float kTick = 0.001f;
constexpr int kOfferTicks = 200;
constexpr float kOfferSettle = 1.0f;
// Past the second crash a revive costs 2 to the power of the crash count; past the 30th the cost
// no longer fits a count of keys and stays at the largest one.
constexpr int kLastCountableCrash = 30;
// After a revive the double tap cannot mount a board for 3 s; the runner is up again after 0.5 s.
constexpr float kBoardLockAfterRevive = 3.0f;
constexpr float kReviveSettle = 0.5f;
// The run camera sees only 3 ahead behind the results; the rig's follow height is 3 after a revive.
constexpr float kResultsFarClip = 3.0f;
constexpr float kReviveFollowHeight = 3.0f;
// The box is opened at the normal pace.
constexpr float kBoxTimeScale = 1.0f;

} // namespace

int UImanager::keysOwned() {
    const managerdata* data = managerdata::instance();
    return data ? data->getkey() : 0;
}

int UImanager::keysForCrash(int n) {
    if (n <= 1) return 1;
    if (n == 2) return 2;
    if (n > kLastCountableCrash) return std::numeric_limits<int>::max();
    return static_cast<int>(std::pow(2.0f, static_cast<float>(n)));
}

void UImanager::ontheseleckey() { selectkey = true; }

void UImanager::ontheselectvideo() { selectvideo = true; }

void UImanager::showNorinnapkey() { uiref::show(notinapkey, true); }

void UImanager::Hidenotinnapkey() {
    isnotenoghtkey = false;
    PopupUI::close(notinapkey);
}

core::Routine UImanager::Delayvankey() {
    getvan = false;
    co_await core::WaitSeconds{kBoardLockAfterRevive};
    getvan = true;
}

core::Routine UImanager::playnowintheseleckey() {
    PopupUI::close(panelseleckey);
    if (Playermuving* runner = Playermuving::instance()) runner->playnowthehere();
    co_await core::WaitSeconds{kReviveSettle};
}

float UImanager::ringFill() const {
    const core::FillImage* ring = uiref::fill(testmslider);
    return ring ? ring->fillAmount() : 0.0f;
}

void UImanager::setRingFill(float fill) {
    if (core::FillImage* ring = uiref::fill(testmslider)) ring->setFillAmount(fill);
}

void UImanager::reserveRunEndRoutines(core::RoutineReserve& reserve) {
    reserve.add(1, [this] { return delayforAgain(); });
    // The popups of a run's end come and go with it.
    for (const core::ObjectRef* popup : {&panelseleckey, &notinapkey, &panelbox, &showieffcts, &prateus})
        PopupUI::reserveRoutines(*popup, reserve);
    if (const core::SceneObject* box = panelbox.get())
        if (const core::SceneObject* open = box->findDescendant(names::btnopenbox))
            PopupUI::reserveRoutines(open->child(names::label), reserve);
}

core::Routine UImanager::delayforAgain() {
    co_await core::WaitSeconds{kOfferOpenDelay};

    uiref::show(panelseleckey, true);
    // A video finished for an earlier offer revives nothing here.
    ++reviveoffers;
    reviveofferopen_ = true;
    selectvideo = false;
    if (Manageritem* items = Manageritem::mngitem.as<Manageritem>()) items->DeleteAllItemWendie();
    needkey = keysForCrash(checkthedie);
    uiref::setNumber(yourkeytxt, keysOwned());
    uiref::setNumber(yourkeyneed, needkey);
    selectkey = false;
    if (Playermuving* runner = Playermuving::instance()) runner->Enterdieinfart();
    uiref::show(btnitemfly, false);
    hideResultsPanel();
    DeleteAllSlider();
    co_await core::WaitSeconds{kTick};

    for (int i = 0; i < kOfferTicks;) {
        bool revived = false;
        if (selectkey && keysOwned() >= needkey) {
            reviveWithKeysOrVideo();
            if (MyNewJson* json = MyNewJson::instance()) json->Updatekey(std::to_string(keysOwned()));
            if (managerdata* data = managerdata::instance()) data->savekey(-needkey);
            revived = true;
        } else if (selectkey) {
            isnotenoghtkey = true;
            selectkey = false;
            showNorinnapkey();
        }
        if (!revived && selectvideo) {
            selectvideo = false;
            reviveWithKeysOrVideo();
            revived = true;
        }
        if (revived) {
            reviveofferopen_ = false;
            if (emty* chaser = emty::instance()) chaser->ResutTranformemty();
            Perencamera::height = kReviveFollowHeight;
            setRingFill(1.0f);
            co_await core::WaitSeconds{kOfferSettle};
            break;
        }
        // The countdown stands still while the not-enough-keys popup is open.
        while (isnotenoghtkey)
            co_await core::WaitNextFrame{};
        setRingFill(ringFill() - fillAmountfor);
        if (i == kOfferTicks - 1) endOfRun();
        ++i;
        co_await core::WaitSeconds{i < kOfferTicks ? kTick : kOfferSettle};
    }
    alowcall = true;
}

void UImanager::reviveWithKeysOrVideo() {
    Soundmanager::PlayAgain();
    if (getvan) startRoutine(Delayvankey());
    alowcall = true;
    Playermuving* runner = Playermuving::instance();
    if (runner) {
        runner->startRoutine(runner->EffectWenHavaeItem());
        runner->OurtCut();
    }
    if (Makesupway* track = Makesupway::instance()) track->startRoutine(track->MuvingbackAllemtyWenhaveitemVan(false));
    startRoutine(playnowintheseleckey());
    if (Camerafolow* aim = Camerafolow::instance()) aim->Intanceectff();
    if (runner) runner->backtodie();
}

void UImanager::endOfRun() {
    reviveofferopen_ = false;
    selectvideo = false;
    if (MyNewJson* json = MyNewJson::instance()) json->ShowInterstitial();
    if (goodCPU* zone = goodCPU::instance()) zone->GetStartrotay(false);
    if (core::SceneObject* camera = camerafolow.get())
        if (auto* lens = camera->get<core::Camera>()) lens->farClip = kResultsFarClip;
    Playermuving* runner = Playermuving::instance();
    if (runner) runner->OurtCut();
    core::AdsMediation::instance().hideBanner();
    Playermuving::isplay = false;
    needkey = 0;
    checkthedie = 0;
    coinforuplv = kIdleSpeedUpThreshold;
    if (runner) runner->startRoutine(runner->playagain(0));
    if (Manageritem::box) {
        scene().time().timeScale = kBoxTimeScale;
        uiref::show(panelbox, true);
        core::Log::info("openbox 1");
        openbox();
        Manageritem::box = false;
    } else {
        startRoutine(playopenmenumainsocore());
    }
    if (!showthenewsocore) PopupUI::close(panelseleckey);
    uiref::show(BtnPause, false);
    setRingFill(1.0f);
}
