/*
 * Runs the police chase on a few shared numbers: the stumble count `die`, the run-up flag
 * `isactac` and the follower's `distance`, which the routines lower a step at a time. startatact
 * turns the second stumble into the catch, while animationrunplay brings the officer close and
 * clears the count when he drops back. The catch leaves its pose in the follower and in IkEmty:
 * ResutTranformemty undoes it, and Agan sets the count and flags for the next run.
 */
#include "track/emty.hpp"

#include <nlohmann/json.hpp>

#include "core/anim/AnimParams.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/StateDump.hpp"
#include "core/scene/Statics.hpp"
#include "core/ui/UiRefs.hpp"
#include "flow/UImanager.hpp"
#include "flow/inthepanelpause.hpp"
#include "game/Vocabulary.hpp"
#include "run/Camerafolow.hpp"
#include "run/Manageritem.hpp"
#include "run/Playermuving.hpp"
#include "run/folow.hpp"
#include "track/IkEmty.hpp"

namespace {

// Run-up: the officer closes in 0.2 per frame (a wait of 0.0001 s lasts one frame) until he is 2
// behind the runner, for at most 100 steps.
constexpr float kRunUpWait = 0.0001f;
constexpr float kRunUpStep = 0.2f;
constexpr float kCloseDistance = 2.0f;
constexpr int kRunUpSteps = 100;

// Chase period: he stays close for 32 waits of 0.2 s (6.4 s) before dropping back.
constexpr float kChaseWait = 0.2f;
constexpr int kChaseLastTick = 31;
// A pause with the jetpack on holds the chase for 3 s more.
constexpr float kPauseHold = 3.0f;

// Drop-back: 2 s, then up to 100 waits of 0.01 s for the follower to be back at 10.
constexpr float kDropBackWait = 2.0f;
constexpr float kDropBackPoll = 0.01f;
constexpr int kDropBackPolls = 100;
constexpr float kAwayDistance = 10.0f;

// The mark is reached 2 units before it.
constexpr float kMarkReach = 2.0f;

// Stumbles closer than this are one stumble.
constexpr float kStumbleLock = 0.1f;

// The catch: close behind, turned toward the runner, one hand reaching. In the left lane the
// officer comes from the other side.
constexpr float kCatchDistance = 0.5f;
constexpr float kLeftLaneLimit = -2.0f;
constexpr float kCatchOffsetRightOfLeftLane = -1.3f;
constexpr float kCatchOffsetLeftLane = 0.5f;
constexpr float kCatchYawRightOfLeftLane = 120.0f;
constexpr float kCatchYawLeftLane = -160.0f;

// Agan: the officer is put 10 back for the next run.
constexpr float kNextRunStepBack = 10.0f;

// Tested before each wait, so an officer already at 2 or nearer loses no frame. From 10 it takes
// about 40 steps (8 / 0.2); the limit ends the run-up even if the distance is pushed up meanwhile.
bool closingIn(int step) { return folow::distance > kCloseDistance && step < kRunUpSteps; }

} // namespace

core::ObjectRef emty::emtyplayer;
bool emty::isactac = false;
// Starts at 1, not 0, so the first stumble of a run already makes 2 and is the catch. From 0, as
// after a drop-back, it takes two.
int emty::die = 1;
bool emty::alowcallhere = true;

emty* emty::instance() { return emtyplayer.as<emty>(); }

void emty::registerStatics() {
    core::Statics::of("emty")
        .add("emtyplayer", &emtyplayer)
        .add("isactac", &isactac)
        .add("die", &die)
        .add("alowcallhere", &alowcallhere);
}

void emty::registerStateDump() {
    core::StateDump::addSection("chaser", [](core::Scene&) {
        nlohmann::json out = nlohmann::json::object();
        const emty* chaser = instance();
        out["position"] = chaser ? core::StateDump::vector(chaser->object().position()) : nlohmann::json(nullptr);
        out["rotation"] = chaser ? core::StateDump::vector(chaser->object().eulerAngles()) : nlohmann::json(nullptr);
        out["anim"] = chaser && chaser->amin ? chaser->amin->toJson() : nlohmann::json::object();
        out["visible"] = chaser && chaser->visible();
        out["die"] = die;
        out["state"] = chaser ? chaser->state() : "absent";
        return out;
    });
}

void emty::Start() {
    emtyplayer = &object();
    alowcallhere = true;
    amin = object().get<core::AnimParams>();
    isactac = false;
    con = object().child(names::police);
    die = 1;
}

// Ends the run-up by position: with the mark at z 50, `play` goes off once the officer is at 48.
// Without a mark the flag stays set and the test is repeated next frame.
void emty::Update() {
    if (!isactac) return;
    const core::SceneObject* mark = playertaget.get();
    if (!mark || object().position().z < mark->position().z - kMarkReach) return;
    setAnim(anim::play, false);
    isactac = false;
}

core::Routine emty::intheplay() {
    setVisible(true);
    setAnim(anim::play, true);
    for (int step = 0; closingIn(step); ++step) {
        co_await core::WaitSeconds{kRunUpWait};
        folow::distance -= kRunUpStep;
    }
}

void emty::actac() { isactac = true; }

core::Routine emty::animationrunplay() {
    setVisible(true);
    for (int step = 0; closingIn(step); ++step) {
        co_await core::WaitSeconds{kRunUpWait};
        folow::distance -= kRunUpStep;
    }
    setAnim(anim::play, true);

    // The count goes up at the foot of the loop, so i is 31 after the 32nd wait. If `isplay` is
    // off at that moment, i becomes 32 and the routine ends without a drop-back, leaving the
    // officer shown and `die` as it was.
    for (int i = 0; i <= kChaseLastTick;) {
        co_await core::WaitSeconds{kChaseWait};
        if (inthepanelpause::fixFlylong) {
            co_await core::WaitSeconds{kPauseHold};
            inthepanelpause::fixFlylong = false;
        }
        if (i >= kChaseLastTick && Playermuving::isplay) {
            // Drop back: the count clears at once; the model goes once the follower is away.
            die = 0;
            co_await core::WaitSeconds{kDropBackWait};
            for (int poll = 0; folow::distance < kAwayDistance && poll < kDropBackPolls; ++poll)
                co_await core::WaitSeconds{kDropBackPoll};
            // Asked again because the run can end during the waits, and then the officer stays in
            // view.
            if (Playermuving::isplay) setVisible(false);
            co_return;
        }
        ++i;
    }
}

// From 1 the next call reaches 2 and catches; from 0 the first call only counts. With `van` set
// the catch is shown but neither Lost nor enterthedie is called, and the count goes back to 0
// either way.
void emty::startatact() {
    die += 1;
    if (die != kCatchCount) return;
    OnanimationCash();
    Camerafolow::isdowham = false;
    if (!Manageritem::van) {
        if (UImanager* ui = UImanager::instance()) ui->Lost();
        if (Playermuving* runner = Playermuving::instance()) {
            runner->enterthedie();
            runner->startRoutine(runner->DelaytoFixAnimation());
        }
    }
    die = 0;
}

// startatact does not look at `alowcallhere` itself: the lock works only for callers that test the
// flag before they count.
core::Routine emty::alowcalltheactact() {
    alowcallhere = false;
    co_await core::WaitSeconds{kStumbleLock};
    alowcallhere = true;
}

// The animation and the distance are set even without a runner; side, hand and turn need his
// position. x = 0 gives offset -1.3 and yaw 120, x = -3 gives 0.5 and -160, and exactly -2 counts
// as the left lane.
void emty::OnanimationCash() {
    setAnim(anim::cut, true);
    folow::distance = kCatchDistance;
    Playermuving* runner = Playermuving::instance();
    if (!runner) return;
    runner->startRoutine(runner->OntheCasth());
    const bool rightOfLeftLane = runner->object().position().x > kLeftLaneLimit;
    if (rightOfLeftLane) {
        IkEmty::iklegth = 1.0f;
        folow::height1 = kCatchOffsetRightOfLeftLane;
    } else {
        IkEmty::iklegth1 = 1.0f;
        folow::height1 = kCatchOffsetLeftLane;
    }
    runner->Inthecatch();
    const float yaw = rightOfLeftLane ? kCatchYawRightOfLeftLane : kCatchYawLeftLane;
    object().setEulerAngles(core::Vec3(0.0f, yaw, 0.0f));
}

// Undoes the pose of OnanimationCash. Both weights are cleared because the side of the catch is
// not remembered; the count and the visibility are left alone.
void emty::ResutTranformemty() {
    IkEmty::iklegth = 0.0f;
    IkEmty::iklegth1 = 0.0f;
    folow::distance = kAwayDistance;
    folow::height1 = 0.0f;
    object().setEulerAngles(core::Vec3(0.0f));
    setAnim(anim::cut, false);
}

void emty::Agan() {
    object().translate(core::Vec3(0.0f, 0.0f, -kNextRunStepBack));
    isactac = true;
    alowcallhere = true;
    die = 1;
}

void emty::exittheactack() {
    die = 0;
    setVisible(false);
}

void emty::jump() { setAnim(anim::jump, true); }

void emty::ExitJump() { setAnim(anim::jump, false); }

void emty::OnthePause() {
    if (amin) amin->setEnabled(false);
}

void emty::OntheResume() {
    if (amin) amin->setEnabled(true);
}

void emty::startAnimationrunplay() {
    if (emty* chaser = instance()) chaser->startRoutine(chaser->animationrunplay());
}

void emty::startAlowcalltheactact() {
    if (emty* chaser = instance()) chaser->startRoutine(chaser->alowcalltheactact());
}

void emty::startIntheplay() {
    if (emty* chaser = instance()) chaser->startRoutine(chaser->intheplay());
}

bool emty::visible() const {
    const core::SceneObject* model = con.get();
    return model && model->activeInHierarchy();
}

// The order decides: a catch sets the distance to 0.5, which would also pass as close, so the
// animation is asked first.
const char* emty::state() const {
    if (!visible()) return "away";
    if (amin && amin->getBool(anim::cut)) return "catching";
    return folow::distance <= kCloseDistance ? "close" : "running up";
}

void emty::setVisible(bool on) {
    uiref::show(con, on);
    uiref::show(conhat, on);
}

void emty::setAnim(std::string_view parameter, bool value) const {
    if (amin) amin->setBool(parameter, value);
}
