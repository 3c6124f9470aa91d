// What the runner's capsule touching something means: landing, a side contact (bounce back and
// stumble), a front contact (crash), and a few special surfaces. A board absorbs one hit instead.

#include "core/scene/Scene.hpp"
#include "core/services/ads/AdsMediation.hpp"
#include "core/ui/UiRefs.hpp"
#include "flow/Soundmanager.hpp"
#include "flow/UImanager.hpp"
#include "game/Vocabulary.hpp"
#include "run/Camerafolow.hpp"
#include "run/IKanimation.hpp"
#include "run/Manageritem.hpp"
#include "run/Perencamera.hpp"
#include "run/Playermuving.hpp"
#include "track/IkEmty.hpp"
#include "track/Makesupway.hpp"
#include "track/emty.hpp"

namespace {

// Below this height the first solid contact ends the post-flight lane guard.
constexpr float kFlightGuardHeight = 5.0f;
// Contacts this high up (during flights) only refresh the landing state.
constexpr float kAboveTrackHeight = 7.0f;
// The camera rig's follow height at a crash and after an absorbed hit.
constexpr float kCrashFollowHeight = 3.0f;
// A caught runner faces back, placed beside the officer.
constexpr core::Vec3 kCaughtRotation{0.0f, 180.0f, 0.0f};
constexpr core::Vec3 kCaughtOffset{-0.5f, -1.0f, -0.6f};
// The crash pose is held against the animation every 0.1 s, up to 10 times.
constexpr int kFixAnimationTries = 10;
constexpr float kFixAnimationWait = 0.1f;
// The side-hit pose lasts 0.1 s.
constexpr float kTouchShipSeconds = 0.1f;
// An absorbed hit: the runner steps 1 back and is lifted to 3.5; the board goes 0.31 s later and a
// new hit may be absorbed 0.5 s after that.
constexpr float kAbsorbStepBack = 1.0f;
constexpr float kAbsorbLiftHeight = 3.5f;
constexpr float kAbsorbFirstWait = 0.01f;
constexpr float kAbsorbBoardWait = 0.3f;
constexpr float kAbsorbRearmWait = 0.5f;

bool isSideTag(std::string_view t) {
    return t == tags::ship || t == tags::shipnotdie || t == tags::thanhchan || t == tags::cau;
}

void setFollowHeight(float h) { Perencamera::height = h; }

void shakeCamera() {
    if (Camerafolow* aim = Camerafolow::instance()) aim->startRoutine(aim->Effect());
}

} // namespace

void Playermuving::OnContactBegin(const core::Contact& contact) {
    if (!isplay) return;
    const std::string_view t = contact.other.tag();
    const float y = object().position().y;
    const bool jumping = !alowjupm;
    if (y < kFlightGuardHeight) delayleftright = false;
    alowjupm = true;
    setAnim(anim::down, true);
    if (t == tags::wall) runamin();
    if (y >= kAboveTrackHeight) return;
    if (t == tags::mai) {
        runamin();
        Manageritem::baycoin = false;
    }
    if (t == tags::die) frontContact();
    if (isSideTag(t)) sideContact();
    if (isSideTag(t) || t == tags::headship) {
        Manageritem::baylongcoin = false;
        if (!Manageritem::van) startRoutine(backtotruposison());
        if (isSideTag(t)) startRoutine(checkhaveitemvan());
    }
    if (t == tags::upcamera) rampContact(jumping);
    if (isSideTag(t)) stumble();
}

void Playermuving::OnContactStay(const core::Contact& contact) {
    const std::string_view t = contact.other.tag();
    if (t == tags::wall || t == tags::headship) {
        alowjupm = true;
        runamin();
    }
    if (t == tags::taungang) backtodie();
    // A front face lets a flight by, but the face stays solid: a runner still pressed against it
    // once the flight is over has been stopped by it, and that is the crash its contact would
    // have been had it begun now. Without this it stands there, neither crashed nor freed.
    if (t == tags::die && isplay && !flying() && object().position().y < kAboveTrackHeight) frontContact();
}

void Playermuving::OnContactEnd(const core::Contact& contact) {
    if (contact.other.tag() == tags::upcamera) setBodyGravity(true);
}

void Playermuving::frontContact() {
    Soundmanager::PlayPoliceSound();
    if (flying()) return;
    uiref::show(downvan, false);
    if (Manageritem::van) {
        startRoutine(checkhaveitemvan());
        return;
    }
    ExitAllItem();
    shakeCamera();
    // A front contact also counts as a stumble: with the count at 1 the chaser catches first.
    countStumble();
    enterthedie();
}

void Playermuving::rampContact(bool jumping) {
    backtodie();
    setBodyGravity(false);
    // A jump coming down onto the slope keeps its fall as a slide down the slope, and with gravity
    // off nothing slows it: the runner would slide back against its run for as long as it touches
    // the ramp, and near the crest stay pressed against the roof's edge. Its run carries it up.
    const core::Vec3 v = velocity();
    if (jumping && v.y < 0.0f) setVelocity(core::Vec3(v.x, 0.0f, 0.0f));
}

void Playermuving::sideContact() {
    shakeCamera();
    startRoutine(delayanimationwentouchtheship());
    // Reverse the last lane change; the bounce routine stops the runner on the lane it left.
    setVelocity(core::Vec3(0.0f));
    setVelocity(core::Vec3(-lastvectoryx, 0.0f, 0.0f));
    if (lastvectoryx > 0.0f) startRoutine(backlastpositionright());
    if (lastvectoryx < 0.0f) startRoutine(backlastpositionleft());
    touchtheship = true;
}

void Playermuving::stumble() {
    if (flying() || !emty::instance() || !emty::alowcallhere) return;
    Soundmanager::PlayPoliceSound();
    if (!Manageritem::van) countStumble();
}

void Playermuving::countStumble() {
    emty* chaser = emty::instance();
    if (!chaser) return;
    chaser->startatact();
    emty::startAlowcalltheactact();
    emty::startAnimationrunplay();
}

void Playermuving::enterthedie() {
    setVelocity(core::Vec3(0.0f));
    crashStops();
    if (UImanager* flow = UImanager::instance()) flow->Lost();
    uiref::show(savemevid, core::AdsMediation::instance().isRewardedVideoAvailable());
    uiref::show(savemekeybtn, true);
    crashPose();
}

void Playermuving::Enterdieinfart() {
    crashStops();
    crashPose();
}

void Playermuving::crashStops() {
    setFollowHeight(kCrashFollowHeight);
    isplay = false;
    if (emty* chaser = emty::instance()) chaser->OnanimationCash();
    gettranformofplayerforitemvantomuving = object().position().z;
}

void Playermuving::crashPose() {
    setAnim(anim::die, true);
    setAnim(anim::jump, false);
    setAnim(anim::cut, false);
    setAnim(anim::again, false);
}

core::Routine Playermuving::OntheCasth() {
    setAnim(anim::cash, true);
    co_await core::WaitNextFrame{};
}

void Playermuving::OurtCut() { setAnim(anim::cash, false); }

void Playermuving::Inthecatch() {
    core::SceneObject* model = playermodol.get();
    if (!model) return;
    model->setEulerAngles(kCaughtRotation);
    model->setPosition(object().position() + kCaughtOffset);
}

core::Routine Playermuving::DelaytoFixAnimation() {
    for (int i = 0; i < kFixAnimationTries && !isplay; ++i) {
        setAnim(anim::cut, true);
        setAnim(anim::die, true);
        setAnim(anim::again, false);
        co_await core::WaitSeconds{kFixAnimationWait};
    }
}

core::Routine Playermuving::checkhaveitemvan() {
    if (!Manageritem::van || !alowcallvan) co_return;
    Soundmanager::PlayAgain();
    alowcallvan = false;
    isplay = false;
    object().translate(core::Vec3(0.0f, 0.0f, -kAbsorbStepBack));
    if (Makesupway* track = Makesupway::instance()) track->startRoutine(track->MuvingbackAllemtyWenhaveitemVan(true));
    setHeight(kAbsorbLiftHeight);
    if (Camerafolow* aim = Camerafolow::instance()) aim->Intanceectff();
    gettranformofplayerforitemvantomuving = object().position().z;
    co_await core::WaitSeconds{kAbsorbFirstWait};

    setFollowHeight(kCrashFollowHeight);
    setColliderEnabled(true);
    setBodyGravity(true);
    co_await core::WaitSeconds{kAbsorbBoardWait};

    touchtheship = false;
    Manageritem::van = false;
    setAnim(anim::van, false);
    setModelRotation(gocquay);
    uiref::show(van, false);
    SetVan(false);
    co_await core::WaitSeconds{kAbsorbRearmWait};
    alowcallvan = true;
}

void Playermuving::ExitAllItem() {
    IkEmty::iklegth = 0.0f;
    IkEmty::iklegth1 = 0.0f;
    IKanimation::iklegth = 0.0f;
    for (const core::ObjectRef* visual :
         {&magnet, &magnet1, &magnet2, &baycaodai, &baycao, &giayleft, &giayrigh, &santagiayleft, &santagiayrigh})
        uiref::show(*visual, false);
    SetVan(false);
}

void Playermuving::backtodie() {
    if (core::SceneObject* marker = checkdie.get()) marker->setPosition(object().position());
}

core::Routine Playermuving::delayanimationwentouchtheship() {
    setAnim(anim::touchship, true);
    co_await core::WaitSeconds{kTouchShipSeconds};
    setAnim(anim::touchship, false);
}
