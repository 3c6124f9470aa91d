// Jump and roll, and the capsule sizes they switch between.

#include "core/physics/PhysicsWorld.hpp"
#include "core/scene/Scene.hpp"
#include "core/ui/UiRefs.hpp"
#include "flow/Soundmanager.hpp"
#include "game/Vocabulary.hpp"
#include "run/Manageritem.hpp"
#include "run/Playermuving.hpp"
#include "track/emty.hpp"

namespace {

// A jump starts 0.2 units further on.
constexpr float kJumpStep = 0.2f;
// Take-off speed and world gravity of a jump, and of a sneakers jump.
constexpr float kJumpSpeed = 15.0f;
constexpr float kJumpGravity = -40.0f;
constexpr float kSneakersJumpSpeed = 27.0f;
constexpr float kSneakersJumpGravity = -90.0f;
// A sneakers jump is cut at height 7 and falls from there under a gentle gravity.
constexpr float kSneakersCutHeight = 7.0f;
constexpr float kSneakersFallGravity = -9.8f;
constexpr int kSneakersChecks = 200;
constexpr float kSneakersCheckWait = 0.001f;
// The take-off is re-applied while a contact swallows it (vertical speed still at most 1).
constexpr float kTakenOffSpeed = 1.0f;
constexpr int kFixJumpTries = 20;
constexpr float kFixJumpWait = 0.0001f;
// A roll pushes the runner down and lasts half a second.
constexpr float kRollPush = -10.0f;
constexpr float kSneakersRollPush = -15.0f;
constexpr float kRollSeconds = 0.5f;

// The standing capsule, and the low one of a roll (also the sneakers' size).
constexpr core::Vec3 kStandingCentre{0.0f, -0.08f, 0.0f};
constexpr float kStandingHeight = 1.77f;
constexpr core::Vec3 kLowCentre{0.0f, -0.45f, 0.0f};
constexpr float kLowHeight = 1.0f;
constexpr float kCapsuleRadius = 0.46f;

void setGravity(float y) { core::PhysicsWorld::gravity = core::Vec3(0.0f, y, 0.0f); }

} // namespace

void Playermuving::Jump() {
    if (flying() || !alowjupm) return;
    setAnim(anim::cash, false);
    setAnim(anim::die, false);
    alowjupm = false;
    object().translate(core::Vec3(0.0f, 0.0f, kJumpStep));
    Soundmanager::PlaySwipe();
    jupamin();
    if (emty* chaser = emty::instance()) chaser->jump();
    // The whole velocity is replaced: a jump mid-change stops the lateral motion until CheckStop
    // re-applies it at its next pass.
    if (Manageritem::giay) {
        setVelocity(core::Vec3(0.0f, kSneakersJumpSpeed, 0.0f));
        setGravity(kSneakersJumpGravity);
        startRoutine(delayforjumpdow());
    } else {
        setVelocity(core::Vec3(0.0f, kJumpSpeed, 0.0f));
        setGravity(kJumpGravity);
    }
    setAnim(anim::down, false);
    startRoutine(FixJump());
}

core::Routine Playermuving::FixJump() {
    co_await core::WaitSeconds{kFixJumpWait};
    for (int i = 0; i < kFixJumpTries; ++i) {
        if (velocity().y > kTakenOffSpeed) {
            alowjupm = false; // a contact that stayed during take-off must not allow a second jump
            co_return;
        }
        setVelocity(core::Vec3(0.0f, kJumpSpeed, 0.0f));
        co_await core::WaitSeconds{kFixJumpWait};
    }
}

core::Routine Playermuving::delayforjumpdow() {
    for (int i = 0; i < kSneakersChecks; ++i) {
        if (object().position().y >= kSneakersCutHeight) {
            setVelocity(core::Vec3(0.0f));
            setGravity(kSneakersFallGravity);
            co_return;
        }
        co_await core::WaitSeconds{kSneakersCheckWait};
    }
}

core::Routine Playermuving::Muvingdow() {
    Soundmanager::PlaySwipe();
    if (flying()) co_return;
    setAnim(anim::die, false);
    setLowCollider();
    if (Manageritem::van) {
        SetVan(false);
        uiref::show(downvan, true);
        setAnim(anim::downhavevan, true);
    } else {
        setAnim(anim::nam, true);
    }
    // Mid-air this slams the runner down; mid-change CheckStop restores the lateral motion.
    setVelocity(core::Vec3(0.0f, Manageritem::giay ? kSneakersRollPush : kRollPush, 0.0f));
    co_await core::WaitSeconds{kRollSeconds};
    // With sneakers the low capsule stays: it is the sneakers' own size.
    if (!Manageritem::giay) setStandingCollider();
    if (Manageritem::van) {
        SetVan(true);
        uiref::show(downvan, false);
    }
    setAnim(anim::nam, false);
    setAnim(anim::downhavevan, false);
}

void Playermuving::jupamin() { setAnim(anim::jump, true); }

void Playermuving::runamin() {
    setAnim(anim::jump, false);
    if (emty* chaser = emty::instance()) chaser->ExitJump();
}

void Playermuving::setStandingCollider() {
    if (!capsule_) return;
    capsule_->setCentre(kStandingCentre);
    capsule_->setRadius(kCapsuleRadius);
    capsule_->setHeight(kStandingHeight);
}

void Playermuving::setLowCollider() {
    if (!capsule_) return;
    capsule_->setCentre(kLowCentre);
    capsule_->setRadius(kCapsuleRadius);
    capsule_->setHeight(kLowHeight);
}
