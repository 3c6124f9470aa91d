#include "run/Perencamera.hpp"

#include "core/anim/AnimParams.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/StateDump.hpp"
#include "core/scene/Statics.hpp"
#include "core/services/SavedStore.hpp"
#include "core/ui/UiRefs.hpp"
#include "flow/UImanager.hpp"
#include "game/SavedKeys.hpp"
#include "game/Vocabulary.hpp"
#include "run/Manageritem.hpp"
#include "run/Playermuving.hpp"
#include "track/emty.hpp"
#include "track/mapitro.hpp"

namespace {

// Follow height by the runner's height outside flights: 2 high above the track, 3 at a train
// roof's height; lower down the zones and crashes decide.
constexpr float kHighAbove = 5.0f;
constexpr float kRoofFrom = 4.0f;
constexpr float kHeightHigh = 2.0f;
constexpr float kHeightRoof = 3.0f;

// Start of a run: the difficulty starts at 0.8, at 0.6 while the tutorial (saved "hd") is not done.
constexpr float kRunTimeScale = 0.8f;
constexpr float kTutorialTimeScale = 0.6f;
constexpr int kFirstSpeedUpThreshold = 1000;
constexpr float kStartHeight = 3.0f;
constexpr float kRigAnimationTime = 1.5f;
constexpr float kStartSettle = 3.0f;

// A run from the menu starts near the origin; play-again from the results starts further on.
constexpr float kMenuStartBelowZ = 10.0f;
// The ramp from the menu: one tick per frame, at most 100; the speed rises to 16 and the forward
// approach rate to 20, where the forward distance turns rigid.
constexpr float kRampTick = 0.002f;
constexpr int kRampTicks = 100;
constexpr float kSpeedRampUntil = 15.0f;
constexpr float kForwardRateRampUntil = 25.0f;
constexpr float kForwardRateRigid = 20.0f;
constexpr float kStartDistance = 5.0f;
constexpr float kStartForwardRate = 3.0f;
// Play-again: runner 5 and rig 7 back, then the distance closes from 15 to 5 in 100 steps.
constexpr float kPlayAgainRunnerBack = 5.0f;
constexpr float kPlayAgainRigBack = 7.0f;
constexpr float kPlayAgainDistance = 15.0f;
constexpr float kPlayAgainTick = 0.001f;
constexpr int kPlayAgainTicks = 100;
constexpr float kPlayAgainStep = 0.1f;

// Flights slow the vertical follow; 2 s after the climb it follows faster than before.
constexpr float kFlightHeightRate = 1.0f;
constexpr float kAfterFlightHeightRate = 5.0f;
constexpr float kAfterFlightDelay = 2.0f;

core::Vec3 backBy(const core::SceneObject& o, float by) {
    core::Vec3 p = o.position();
    p.z -= by;
    return p;
}

} // namespace

core::ObjectRef Perencamera::managerscen;
float Perencamera::heightDamping = 2.0f;
float Perencamera::heightDamping2 = kStartForwardRate;
bool Perencamera::isfolowwenstartnew = false;
float Perencamera::height = kStartHeight;

Perencamera* Perencamera::instance() { return managerscen.as<Perencamera>(); }

void Perencamera::registerStatics() {
    core::Statics::of("Perencamera")
        .add("managerscen", &managerscen)
        .add("heightDamping", &heightDamping)
        .add("heightDamping2", &heightDamping2)
        .add("isfolowwenstartnew", &isfolowwenstartnew)
        .add("height", &height);
}

void Perencamera::registerStateDump() {
    core::StateDump::addSection("rig", [](core::Scene&) {
        const Perencamera* rig = instance();
        if (!rig) return nlohmann::json(nullptr);
        return nlohmann::json{{"position", core::StateDump::vector(rig->object().position())},
                              {"distance", rig->distance},
                              {"isfolowsoll", rig->isfolowsoll},
                              {"alow", rig->alow}};
    });
}

void Perencamera::Start() {
    managerscen = &object();
    heightDamping2 = kStartForwardRate;
    isfolowwenstartnew = false;
    distance = kStartDistance;
    isfolowsoll = true;
    alow = true;
}

void Perencamera::LateUpdate() {
    // After a crash the camera stays where it was.
    if (!Playermuving::isplay || !isfolowwenstartnew) return;
    const core::SceneObject* runner = Playermuving::player.get();
    const core::SceneObject* followed = target.get();
    if (!runner || !followed) return;
    if (!Manageritem::baycoin && !Manageritem::baylongcoin) {
        const float y = runner->position().y;
        if (y > kHighAbove)
            height = kHeightHigh;
        else if (y >= kRoofFrom)
            height = kHeightRoof;
    }
    followRunner(followed->position(), scene().time().deltaTime);
}

void Perencamera::followRunner(const core::Vec3& t, float dt) {
    const core::Vec3 here = object().position();
    const float y = core::dampedApproach(here.y, t.y + height, heightDamping, dt);
    const float x = core::dampedApproach(here.x, t.x + height1, heightDamping1, dt);
    const float z = core::dampedApproach(here.z, t.z + height2, heightDamping2, dt);
    object().setPosition(core::Vec3(x, y, isfolowsoll ? z : t.z - distance));
}

void Perencamera::playallgame() {
    if (!alow) return;
    height = kStartHeight;
    amin = object().get<core::AnimParams>();
    if (Playermuving* runner = Playermuving::instance()) runner->intheplaysceenmain();
    emty::startAnimationrunplay();
    startRoutine(delaydisball());
    startRoutine(checkstart());
    alow = false;
}

core::Routine Perencamera::delaydisball() {
    const core::SavedStore* store = core::SavedStore::instance();
    const bool tutorial = store && !store->has(savedkey::hd);
    scene().time().timeScale = tutorial ? kTutorialTimeScale : kRunTimeScale;
    startRoutine(folowTaget());
    UImanager::coinforuplv = kFirstSpeedUpThreshold;
    co_await core::WaitSeconds{kRigAnimationTime};
    // From here on the follow alone places the rig.
    if (amin) amin->setEnabled(false);
    alow = true;
    co_await core::WaitSeconds{kStartSettle};
}

core::Routine Perencamera::checkstart() {
    isfolowwenstartnew = true;
    co_return;
}

core::Routine Perencamera::folowTaget() {
    core::SceneObject* runner = Playermuving::player.get();
    if (!runner) co_return;
    if (runner->position().z < kMenuStartBelowZ) {
        for (int tick = 0; tick < kRampTicks; ++tick) {
            co_await core::WaitSeconds{kRampTick};
            if (Playermuving::speedmuving <= kSpeedRampUntil) Playermuving::speedmuving += 1.0f;
            if (heightDamping2 <= kForwardRateRampUntil) {
                heightDamping2 += 1.0f;
                if (heightDamping2 == kForwardRateRigid) {
                    isfolowsoll = false;
                    heightDamping2 = kForwardRateRigid;
                    co_return;
                }
            }
        }
        co_return;
    }
    // The runner is placed back, not swept through what stands behind it, and its score counts
    // from where it sets off: a score shown below 0 would read as points lost.
    scene().physics().teleport(*runner, backBy(*runner, kPlayAgainRunnerBack));
    if (Playermuving* player = Playermuving::instance())
        player->savethetranformcheckformuvingvoin = runner->position().z;
    object().setPosition(backBy(object(), kPlayAgainRigBack));
    distance = kPlayAgainDistance;
    for (int tick = 0; tick < kPlayAgainTicks; ++tick) {
        co_await core::WaitSeconds{kPlayAgainTick};
        distance -= kPlayAgainStep;
    }
}

void Perencamera::GetItemFly() { heightDamping = kFlightHeightRate; }

void Perencamera::DeleteIItemFly() { startRoutine(speedUpHeightFollow()); }

core::Routine Perencamera::speedUpHeightFollow() {
    co_await core::WaitSeconds{kAfterFlightDelay};
    heightDamping = kAfterFlightHeightRate;
}

void Perencamera::ShowEffcts(bool on) { uiref::show(EffctsFly, on); }

void Perencamera::OpenUIAnimation() {
    if (UImanager* ui = UImanager::instance()) ui->uianimstarmain(true);
    camfirsttime = false;
}

void Perencamera::HidemapItro() {
    if (mapitro* intro = mapitro::live()) intro->HidemapItro();
}
