// The runner's two flights: the short flight (a "bay" pickup) climbs at 7 per second and cruises
// along its coin line until the line's last coin; the jetpack (a "baycao" pickup or a headstart)
// climbs at 20 per second, doubles the speed and ends 3 s after its timer bar is full. Both cruise
// at 14.9 with no gravity and no mass, colliders off during the climb.

#include "core/scene/Scene.hpp"
#include "core/ui/UiRefs.hpp"
#include "flow/UImanager.hpp"
#include "game/Vocabulary.hpp"
#include "run/Camerafolow.hpp"
#include "run/IKanimation.hpp"
#include "run/Manageritem.hpp"
#include "run/Perencamera.hpp"
#include "run/Playermuving.hpp"
#include "track/emty.hpp"

namespace {

constexpr float kCruiseHeight = 14.9f;
constexpr float kShortClimbSpeed = 7.0f;
constexpr float kJetpackClimbSpeed = 20.0f;
// Climb ticks: in effect one frame each; a climb that has not arrived after 500 gives up.
constexpr float kShortClimbTick = 0.001f;
constexpr float kJetpackClimbTick = 0.0005f;
constexpr int kClimbTicks = 500;
// A flight that starts this high dips the camera.
constexpr float kDipFromHeight = 4.0f;
// The camera turns faster during a climb.
constexpr float kClimbAimSpeed = 4.0f;
constexpr float kAimSpeed = 1.0f;
// Cruising waits before the camera turns normally again.
constexpr float kShortCruiseSettle = 1.0f;
constexpr float kJetpackCruiseSettle = 2.0f;
// The jetpack's speed; its end returns to the running speed.
constexpr float kJetpackSpeed = 30.0f;
constexpr float kRunningSpeed = 15.0f;
// The rig's vertical follow snaps up during the jetpack's climb, then follows normally.
constexpr float kJetpackClimbDamping = 100.0f;
constexpr float kCruiseDamping = 2.0f;
// After a flight ends a new short flight may start after 1 s; the routine holds 1 s more.
constexpr float kFlightRearm = 1.0f;
constexpr float kJetpackEndHold = 2.0f;

void startDip() {
    if (Camerafolow* aim = Camerafolow::instance()) aim->startRoutine(aim->dowcamwenFly());
}

void dropChaser() {
    if (emty* chaser = emty::instance()) chaser->exittheactack();
}

} // namespace

core::Routine Playermuving::delaydestroiitem() {
    Perencamera* rig = Perencamera::instance();
    if (rig) rig->GetItemFly();
    showSideSensors(false);
    setCollidersEnabled(false);
    uiref::show(baycao, true);
    setMass(0.0f);
    setBodyGravity(false);
    setAnim(anim::bay, true);
    setAnim(anim::down, false);
    dropChaser();
    Camerafolow::speed = kClimbAimSpeed;
    if (Manageritem::van) dropBoard();
    if (Manageritem::giay) showSneakers(false);
    if (object().position().y >= kDipFromHeight) startDip();

    for (int tick = 0; tick < kClimbTicks; ++tick) {
        co_await core::WaitSeconds{kShortClimbTick};
        if (object().position().y < kCruiseHeight) {
            climbStep(kShortClimbSpeed);
            continue;
        }
        if (rig) rig->DeleteIItemFly();
        setVelocity(core::Vec3(0.0f));
        setHeight(kCruiseHeight);
        setCollidersEnabled(true);
        break;
    }
    co_await core::WaitSeconds{kShortCruiseSettle};
    Camerafolow::speed = kAimSpeed;
}

core::Routine Playermuving::exitdelaydestroiitem() {
    delayleftright = true;
    showSideSensors(true);
    IKanimation::Deleteikbay();
    setAnim(anim::bay, false);
    if (!Manageritem::baylongcoin) {
        setMass(1.0f);
        setBodyGravity(true);
    }
    uiref::show(baycao, false);
    co_await core::WaitNextFrame{};

    if (Manageritem::giay) {
        setAnim(anim::rungiay, true);
        showSneakers(true);
    }
    co_await core::WaitSeconds{kFlightRearm};
    allowcall = true;
    co_await core::WaitSeconds{kFlightRearm};
}

core::Routine Playermuving::delaydestroiitemlong() {
    setColliderEnabled(false);
    showSideSensors(false);
    Manageritem::baylongcoin = true;
    setAnim(anim::van, false);
    SetFLyLong(true);
    setAnim(anim::flylong, true);
    setAnim(anim::down, false);
    setMass(0.0f);
    setBodyGravity(false);
    if (Manageritem::van) dropBoard();
    if (Manageritem::giay) {
        Manageritem::giay = false;
        showSneakers(false);
    }
    if (object().position().y >= kDipFromHeight) startDip();
    dropChaser();
    setVelocity(core::Vec3(0.0f));
    Camerafolow::speed = kClimbAimSpeed;
    Perencamera* rig = Perencamera::instance();
    if (rig) rig->ShowEffcts(true);
    Perencamera::heightDamping = kJetpackClimbDamping;
    speedmuving = kJetpackSpeed;

    for (int tick = 0; tick < kClimbTicks; ++tick) {
        co_await core::WaitSeconds{kJetpackClimbTick};
        SetVan(false);
        setAnim(anim::van, false);
        if (object().position().y < kCruiseHeight) {
            climbStep(kJetpackClimbSpeed);
            continue;
        }
        startBar(&UImanager::delayslideritembay);
        if (rig) rig->DeleteIItemFly();
        speedmuving = kJetpackSpeed;
        setHeight(kCruiseHeight);
        setCollidersEnabled(true);
        setVelocity(core::Vec3(0.0f));
        break;
    }
    // Without the bar (a climb that never arrived) only the trail's last coin ends the jetpack.
    Perencamera::heightDamping = kCruiseDamping;
    co_await core::WaitSeconds{kJetpackCruiseSettle};
    Camerafolow::speed = kAimSpeed;
}

core::Routine Playermuving::exitdelaydestroiitemlong() {
    delayleftright = true;
    setAnim(anim::flylong, false);
    if (Perencamera* rig = Perencamera::instance()) rig->ShowEffcts(false);
    showSideSensors(true);
    setMass(1.0f);
    setBodyGravity(true);
    SetFLyLong(false);
    Manageritem::baylongcoin = false;
    speedmuving = kRunningSpeed;
    allowcall = true;
    co_await core::WaitSeconds{kJetpackEndHold};
}

void Playermuving::climbStep(float climbSpeed) {
    object().translateWorld(core::Vec3(0.0f, climbSpeed * scene().time().deltaTime, 0.0f));
}

void Playermuving::dropBoard() {
    setModelRotation(gocquay);
    Manageritem::van = false;
    setAnim(anim::van, false);
    SetVan(false);
}

void Playermuving::showSideSensors(bool on) {
    uiref::show(Rightcheck, on);
    uiref::show(LeftCheck, on);
}
