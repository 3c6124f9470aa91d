#include "run/Playermuving.hpp"

#include <algorithm>
#include <cmath>

#include "core/anim/AnimParams.hpp"
#include "core/physics/PhysicsWorld.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/StateDump.hpp"
#include "core/scene/Statics.hpp"
#include "core/ui/UiRefs.hpp"
#include "flow/UImanager.hpp"
#include "game/Vocabulary.hpp"
#include "run/Manageritem.hpp"

namespace {

// Bounds of the runner: loose in the menu, the track's width during a run, the outer lanes high up
// and during flights.
constexpr float kMenuGroundY = 0.78f; // below this the menu runner is put back on its feet
constexpr float kMenuStandY = 0.8f;
constexpr float kMenuMinX = -3.0f, kMenuMaxX = 5.0f, kMenuMinY = -2.0f, kMenuMaxY = 4.0f;
constexpr float kRunMinX = -3.5f, kRunMaxX = 3.5f, kRunMinY = 0.5f, kRunMaxY = 25.0f;
constexpr float kHighY = 9.0f; // above this the runner keeps to the outer lanes
constexpr float kFlightMinY = -2.5f, kFlightMaxY = 15.0f;

// The menu pose comes back after the runner stood idle this long near the start.
constexpr float kMenuIdleZ = 10.0f;
constexpr float kMenuIdleSeconds = 20.0f;

// Score: 3 points per unit of distance times (time scale + 0.3) cubed.
constexpr float kScorePerUnit = 3.0f;
constexpr float kScoreScaleOffset = 0.3f;

// Lane snapping waits while the runner still moves sideways, for at most 300 steps.
constexpr int kSnapMaxSteps = 300;
// A lane change re-applies its velocity every 0.02 s and gives up after 20 passes.
constexpr float kCheckStopWait = 0.02f;
constexpr int kCheckStopPasses = 20;

// The character model the runner carries, where it stands and how it is turned (null without one).
nlohmann::json modelChild(const core::SceneObject* model) {
    if (!model) return nullptr;
    return {{"position", core::StateDump::vector(model->position())},
            {"rotation", core::StateDump::vector(model->eulerAngles())}};
}

// The board the runner's character rides when it mounts one (null when none is chosen).
nlohmann::json boardOf(const Playermuving& runner) {
    const core::SceneObject* model = runner.playermodol.get();
    if (!model) return nullptr;
    for (const auto* list : {&runner.vantranformlist, &runner.vantranformlistgirl, &runner.vantranformlistgau,
                             &runner.vantranformlistsanta})
        for (const core::ObjectRef& ref : *list)
            if (const core::SceneObject* board = ref.get();
                board && board->activeSelf() && board->isDescendantOf(*model))
                return board->name();
    return nullptr;
}

} // namespace

float Playermuving::speedmuving = 15.0f;
bool Playermuving::isplay = false;
core::ObjectRef Playermuving::player;
float Playermuving::gettranformofplayerforitemvantomuving = 0.0f;
bool Playermuving::backnowmuvingship = false;

Playermuving* Playermuving::instance() { return player.as<Playermuving>(); }

void Playermuving::registerStatics() {
    core::Statics::of("Playermuving")
        .add("speedmuving", &speedmuving)
        .add("isplay", &isplay)
        .add("player", &player)
        .add("gettranformofplayerforitemvantomuving", &gettranformofplayerforitemvantomuving)
        .add("backnowmuvingship", &backnowmuvingship);
}

void Playermuving::registerStateDump() {
    core::StateDump::addSection("runner", [](core::Scene&) {
        const Playermuving* runner = instance();
        if (!runner) return nlohmann::json(nullptr);
        nlohmann::json out = {
            {"position", core::StateDump::vector(runner->object().position())},
            {"velocity", core::StateDump::vector(runner->velocity())},
            {"anim", runner->animationPlayer ? runner->animationPlayer->toJson() : nlohmann::json::object()},
            {"model", runner->playermodol ? nlohmann::json(runner->playermodol->name()) : nlohmann::json(nullptr)},
            {"modelChild", modelChild(runner->playermodol.get())},
            {"board", boardOf(*runner)},
            {"scoreOrigin", runner->savethetranformcheckformuvingvoin},
            {"poinstart", runner->poinstart},
            {"lastvectoryx", runner->lastvectoryx},
            {"alowjupm", runner->alowjupm},
            {"touchtheship", runner->touchtheship},
            {"delayleftright", runner->delayleftright},
            {"alowcallvan", runner->alowcallvan},
            {"gravity", core::PhysicsWorld::gravity.y},
        };
        if (const core::Collider* c = runner->capsule_)
            out["collider"] = {{"centre", core::StateDump::vector(c->centre())},
                               {"radius", c->radius()},
                               {"height", c->height()},
                               {"enabled", c->enabled()}};
        return out;
    });
}

void Playermuving::Start() {
    setTranformitem();
    head = object().child(names::head);
    if (const core::SceneObject* model = playermodol.get()) {
        rotationanimation = model->eulerAngles();
        posisonanimation = model->position();
    }
    savethetranformcheckformuvingvoin = object().position().z;
    rb = object().body();
    capsule_ = findCapsule();
    SetFLyLong(false);
    uiref::show(baycao, false);
    uiref::show(van, false);
    SetVan(false);
    touchtheship = false;
    allowcall = true;
    alowjupm = true;
    isplay = false;
    player = &object();
    loaddatavan();
}

void Playermuving::Update() {
    const float dt = scene().time().deltaTime;
    if (isplay)
        updateRun(dt);
    else
        updateMenu(dt);
}

void Playermuving::updateMenu(float dt) {
    const core::Vec3 p = object().position();
    if (p.y < kMenuGroundY) setHeight(kMenuStandY);
    if (p.z < kMenuIdleZ) {
        timeagainanimation += dt;
        if (timeagainanimation >= kMenuIdleSeconds) {
            playagainanimation();
            timeagainanimation = 0.0f;
        }
    }
    clampPosition(kMenuMinX, kMenuMaxX, kMenuMinY, kMenuMaxY);
}

void Playermuving::updateRun(float dt) {
    const float timeScale = scene().time().timeScale;
    if (timeScale != 0.0f) Getscore(timeScale);
    const core::Vec3 step{0.0f, 0.0f, speedmuving * dt};
    if (core::SceneObject* marker = checkdie.get()) marker->translate(step);
    object().translate(step);
    // The run is this move; the body only ever moves sideways and up or down. An edge met at a slant
    // pushes it back along the track too, and nothing (no friction) would ever take that speed away:
    // the runner would be held back from its run, crawling, until its next lane change or jump.
    if (rb) rb->velocity.z = 0.0f;
    clampPosition(kRunMinX, kRunMaxX, kRunMinY, kRunMaxY);
    if (Manageritem::van) backtodie();
    if (object().position().y > kHighY) clampPosition(-kLaneWidth, kLaneWidth, kRunMinY, kRunMaxY);
    if (flying() || delayleftright) clampPosition(-kLaneWidth, kLaneWidth, kFlightMinY, kFlightMaxY);
    if (!Manageritem::van) {
        uiref::show(downvan, false);
        placeModelUnderRunner();
    }
}

void Playermuving::Getscore(float timeScale) const {
    const float distance = object().position().z - savethetranformcheckformuvingvoin;
    const float factor = timeScale + kScoreScaleOffset;
    UImanager::coinmuving = static_cast<int>(kScorePerUnit * distance * (factor * factor * factor));
}

core::Routine Playermuving::backtotruposison() {
    co_await core::WaitPhysicsStep{};
    for (int counted = 0; std::fabs(velocity().x) > kSettledLateralSpeed;) {
        if (++counted >= kSnapMaxSteps) break;
        co_await core::WaitPhysicsStep{};
    }
    if (std::fabs(velocity().x) <= kSettledLateralSpeed) setX(nearestLane(object().position().x));
    if (object().eulerAngles() != core::Vec3(0.0f)) object().setEulerAngles(core::Vec3(0.0f));
}

float Playermuving::nearestLane(float x) {
    // Ties go to the first lane in the order -2.5, 0, 2.5.
    float best = kLanes[0];
    for (const float lane : kLanes)
        if (std::fabs(x - lane) < std::fabs(x - best)) best = lane;
    return best;
}

core::Routine Playermuving::CheckStop() {
    distince = 0.0f;
    for (int passes = 0;;) {
        if (std::fabs(velocity().x) < kSettledLateralSpeed)
            setVelocity(core::Vec3(stylemuving == 1 ? mainvectory : -mainvectory, 0.0f, 0.0f));
        co_await core::WaitSeconds{kCheckStopWait};
        setX(std::clamp(object().position().x, poinstart - kLaneWidth, poinstart + kLaneWidth));
        distince = std::fabs(poinstart - object().position().x);
        if (distince >= kLaneWidth) {
            setVelocity(core::Vec3(0.0f));
            startRoutine(backtotruposison());
            co_return;
        }
        if (touchtheship) {
            // A side contact bounced the runner back; the bounce owns the velocity now.
            touchtheship = false;
            co_return;
        }
        if (++passes >= kCheckStopPasses) co_return;
    }
}

// --- small helpers shared by the runner's sources -------------------------------------------

void Playermuving::setAnim(std::string_view parameter, bool value) const {
    if (animationPlayer) animationPlayer->setBool(parameter, value);
}

bool Playermuving::anim(std::string_view parameter) const {
    return animationPlayer && animationPlayer->getBool(parameter);
}

bool Playermuving::flying() { return Manageritem::baycoin || Manageritem::baylongcoin; }

core::Vec3 Playermuving::velocity() const { return rb ? rb->velocity : core::Vec3(0.0f); }

void Playermuving::setVelocity(const core::Vec3& v) {
    if (rb) rb->velocity = v;
}

void Playermuving::setBodyGravity(bool on) {
    if (rb) rb->useGravity = on;
}

void Playermuving::setColliderEnabled(bool on) {
    if (capsule_) capsule_->setEnabled(on);
}

void Playermuving::setCollidersEnabled(bool on) {
    setColliderEnabled(on);
    if (const core::SceneObject* h = head.get())
        for (const auto& c : h->colliders())
            c->setEnabled(on);
}

void Playermuving::setMass(float mass) {
    if (rb) rb->mass = mass;
}

core::Collider* Playermuving::findCapsule() const {
    for (const auto& c : object().colliders())
        if (c->shape() == core::ColliderShape::Capsule && !c->isTrigger()) return c.get();
    return nullptr;
}

void Playermuving::clampPosition(float minX, float maxX, float minY, float maxY) {
    const core::Vec3 p = object().position();
    const core::Vec3 clamped{std::clamp(p.x, minX, maxX), std::clamp(p.y, minY, maxY), p.z};
    if (clamped != p) object().setPosition(clamped);
}

void Playermuving::setX(float x) {
    core::Vec3 p = object().position();
    p.x = x;
    object().setPosition(p);
}

void Playermuving::setHeight(float y) {
    core::Vec3 p = object().position();
    p.y = y;
    scene().physics().teleport(object(), p); // a placement, not a climb through what lies between
}
