#include "run/Camerafolow.hpp"

#include <glm/gtc/quaternion.hpp>

#include "core/base/Log.hpp"
#include "core/scene/Camera.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/Statics.hpp"
#include "flow/Soundmanager.hpp"
#include "game/Vocabulary.hpp"
#include "run/Manageritem.hpp"
#include "run/Perencamera.hpp"
#include "run/Playermuving.hpp"

namespace {

// Small props on render layer 10 vanish beyond 15 units; every other layer uses the far clip.
constexpr int kPropLayer = 10;
constexpr float kPropCullDistance = 15.0f;

// A flight's end: the runner is back down at a roof's height and falling.
constexpr float kFlightEndHeight = 4.1f;
constexpr float kFallingSpeed = -1.0f;
// Before the runner has passed the start line the aim does not turn.
constexpr float kAimFromZ = -2.0f;
// At the jetpack's cruising height the camera keeps its orientation.
constexpr float kCruiseHeight = 12.0f;

// Shake: six moves of 0.2 on x and y, alternating in sign, one per 0.02 s.
constexpr float kShakeOffset = 0.2f;
constexpr int kShakeMoves = 6;
constexpr float kShakeWait = 0.02f;

// Flight dip: 18 frames of 0.1 straight down (a wait of 0.001 s lasts one frame), then 1 s before
// another. The shake, by contrast, moves in the camera's own axes, across the picture.
constexpr int kDipSteps = 18;
constexpr float kDipStep = 0.1f;
constexpr float kDipWait = 0.001f;
constexpr float kDipCooldown = 1.0f;

// The effect appears 2 below and 5 ahead of the camera.
constexpr core::Vec3 kEffectOffset{0.0f, -2.0f, 5.0f};

// Directions shorter than this give no orientation to look along.
constexpr float kMinLookDistance = 1e-4f;

} // namespace

core::ObjectRef Camerafolow::camfolowplayer;
float Camerafolow::speed = 1.5f;
bool Camerafolow::downcamlef = false;
bool Camerafolow::downcamrigh = false;
bool Camerafolow::downcam = false;
bool Camerafolow::isdowham = false;
int Camerafolow::folow = 0;

Camerafolow* Camerafolow::instance() { return camfolowplayer.as<Camerafolow>(); }

void Camerafolow::registerStatics() {
    core::Statics::of("Camerafolow")
        .add("camfolowplayer", &camfolowplayer)
        .add("speed", &speed)
        .add("downcamlef", &downcamlef)
        .add("downcamrigh", &downcamrigh)
        .add("downcam", &downcam)
        .add("isdowham", &isdowham)
        .add("folow", &folow);
}

void Camerafolow::Start() {
    runner_ = scene().find(names::Player);
    camfolowplayer = &object();
    camera_ = object().get<core::Camera>();
    downcamlef = false;
    downcamrigh = false;
    downcam = false;
    isdowham = false;
    folow = 0;
    alowcall = true;
    if (camera_) {
        camera_->layerCullDistances.fill(0.0f);
        camera_->layerCullDistances[kPropLayer] = kPropCullDistance;
    }
    scene().setAside(Effects, kMostEffectsAtOnce, object());
}

void Camerafolow::LateUpdate() {
    const core::SceneObject* runner = runner_.get();
    if (Playermuving::isplay) {
        if (Perencamera::isfolowwenstartnew)
            if (const core::SceneObject* hold = folowtofly.get()) object().setPosition(hold->position());
        if (runner && (Manageritem::baycoin || Manageritem::baylongcoin)) clearFlightFlags(*runner);
    }
    if (!runner) return;
    const core::Vec3 at = runner->position();
    if (at.z <= kAimFromZ) return;
    if (Manageritem::baylongcoin && at.y >= kCruiseHeight) return;
    aimAtTarget(scene().time().deltaTime);
}

void Camerafolow::clearFlightFlags(const core::SceneObject& runner) const {
    // Either flight ends the sneakers.
    Manageritem::giay = false;
    const core::PhysicsBody* body = runner.body();
    const bool comingDown = runner.position().y <= kFlightEndHeight && body && body->velocity.y < kFallingSpeed;
    if (!comingDown) return;
    Manageritem::baycoin = false;
    Manageritem::baylongcoin = false;
}

void Camerafolow::aimAtTarget(float dt) {
    const core::SceneObject* look = tagetlockat.get();
    if (!look) return;
    const core::Vec3 direction = look->position() - object().position();
    if (glm::length(direction) < kMinLookDistance) return;
    // The camera looks along its +z with +y up.
    const core::Quat wanted = glm::quatLookAtLH(glm::normalize(direction), core::Vec3(0.0f, 1.0f, 0.0f));
    object().setRotation(glm::slerp(object().rotation(), wanted, core::clamp01(speed * dt)));
}

core::Routine Camerafolow::Effect() {
    Soundmanager::Playruang();
    // Out and back three times. Each return goes to the exact spot the move out started from:
    // adding and subtracting the offset in floats could leave the camera a rounding step off.
    const core::Vec3 offset{kShakeOffset, kShakeOffset, 0.0f};
    for (int move = 0; move < kShakeMoves; move += 2) {
        const core::Vec3 rest = object().localPosition();
        object().translate(offset);
        co_await core::WaitSeconds{kShakeWait};
        object().setLocalPosition(rest);
        co_await core::WaitSeconds{kShakeWait};
    }
}

core::Routine Camerafolow::dowcamwenFly() {
    if (!alowcall) co_return;
    alowcall = false;
    for (int step = 0; step < kDipSteps; ++step) {
        object().translateWorld(core::Vec3(0.0f, -kDipStep, 0.0f));
        co_await core::WaitSeconds{kDipWait};
    }
    co_await core::WaitSeconds{kDipCooldown};
    alowcall = true;
}

void Camerafolow::Intanceectff() {
    if (Effects.empty()) return;
    core::Scene& s = scene();
    if (!s.prefab(Effects)) {
        core::Log::warning("Camerafolow: no effect prefab named \"" + Effects + "\"");
        return;
    }
    core::SceneObject& me = object();
    child = &s.instantiate(Effects, me.position() + kEffectOffset, me.rotation(), &me);
}
