// The runner's side of what happens around a run: the revive after a paid continue, the reset
// after a run that was not continued, play again from the results, the menu pose after the
// character screen, and holding still during the resume countdown.

#include "core/anim/AnimParams.hpp"
#include "core/scene/Scene.hpp"
#include "game/Vocabulary.hpp"
#include "run/Manageritem.hpp"
#include "run/Playermuving.hpp"
#include "track/IkEmty.hpp"
#include "track/Makesupway.hpp"
#include "track/emty.hpp"

namespace {

// A revive puts the runner back 4 above where it crashed.
constexpr float kReviveLift = 4.0f;
// The reset for the next run: the runner waits at height 1.8 in the middle lane for 0.5 s, with
// the normal pace back.
constexpr float kResetHeight = 1.8f;
constexpr float kResetWait = 0.5f;
constexpr float kMenuTimeScale = 1.0f;
// While the runner is put back, an obstacle set the track places moves the other way (-1), and
// forward again (1) once the runner stands.
constexpr float kSetsPlacedBackward = -1.0f;
constexpr float kSetsPlacedForward = 1.0f;
// When the track is laid this far beyond the runner its obstacles are drawn again.
constexpr float kRedrawAhead = 30.0f;
// After the character screen the menu pose is held 5 more times, every 0.02 s.
constexpr int kFixPoseRepeats = 5;
constexpr float kFixPoseWait = 0.02f;
// The resume countdown's end: the running speed, or the jetpack's cruising speed.
constexpr float kResumeSpeed = 15.0f;
constexpr float kResumeJetpackSpeed = 28.0f;

} // namespace

void Playermuving::playnowthehere() {
    setAnim(anim::play, true);
    for (const std::string_view parameter : {anim::again, anim::die, anim::flylong, anim::van, anim::bay})
        setAnim(parameter, false);
    if (animationPlayer) animationPlayer->applyRootMotion = false;
    scene().physics().teleport(object(), object().position() + core::Vec3(0.0f, kReviveLift, 0.0f));
    setModelRotation(rotationanimation);
    placeModelUnderRunner();
    setColliderEnabled(true);
    setBodyGravity(true);
    touchtheship = false;
}

core::Routine Playermuving::playagain(int /*vlalue*/) {
    scene().time().timeScale = kMenuTimeScale;
    setAnim(anim::again, false);
    setAnim(anim::play, true);
    setAnim(anim::die, false);
    Makesupway* track = Makesupway::instance();
    if (track) track->startRoutine(track->MuvingbackAllemtyWendie());
    Makesupway::backtobehigh = kSetsPlacedBackward;
    runStartPose();
    // Obstacles laid far ahead are drawn afresh for the next run.
    if (track && Makesupway::checkshowx > object().position().z + kRedrawAhead) track->randumtheemty();
    OurtCut();
    scene().physics().teleport(object(), core::Vec3(0.0f, kResetHeight, object().position().z));
    Makesupway::backtobehigh = kSetsPlacedForward;
    if (animationPlayer) animationPlayer->applyRootMotion = false;
    co_await core::WaitSeconds{kResetWait};

    setBodyGravity(true);
    setCollidersEnabled(true);
    // The next run's score counts from here.
    savethetranformcheckformuvingvoin = object().position().z;
    if (emty* chaser = emty::instance()) chaser->Agan();
    setModelRotation(rotationanimation);
    if (animationPlayer) animationPlayer->applyRootMotion = false;
    touchtheship = false;
}

void Playermuving::clicontheplayagainseleckey() {
    setAnim(anim::play, true);
    setAnim(anim::die, false);
    setAnim(anim::again, false);
}

void Playermuving::PauseGame() {
    speedmuving = 0.0f;
    setVelocity(core::Vec3(0.0f));
    setBodyGravity(false);
    if (animationPlayer) animationPlayer->setEnabled(false);
    if (emty* chaser = emty::instance()) chaser->OnthePause();
}

void Playermuving::ExitPause() {
    if (emty* chaser = emty::instance()) chaser->OntheResume();
    setVelocity(core::Vec3(0.0f));
    if (animationPlayer) animationPlayer->setEnabled(true);
    const bool jetpack = Manageritem::baylongcoin;
    setBodyGravity(!jetpack);
    speedmuving = jetpack ? kResumeJetpackSpeed : kResumeSpeed;
}

void Playermuving::OpenMenu3D() {
    if (animationPlayer) animationPlayer->setEnabled(false);
    playagainanimation();
}

void Playermuving::loadinganimation() {
    if (animationPlayer) animationPlayer->setEnabled(true);
    playagainanimation();
    if (IkEmty* hands = IkEmty::instance()) hands->sEttaget();
    Start();
    loaddatavan();
    setTranformitem();
    startRoutine(delayFixposition());
}

core::Routine Playermuving::delayFixposition() {
    for (int i = 0; i < kFixPoseRepeats; ++i) {
        co_await core::WaitSeconds{kFixPoseWait};
        playagainanimation();
    }
}
