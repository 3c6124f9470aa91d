// Clearing the track ahead of the runner when play goes on after a crash: after a hit the board
// absorbed, after a continue, and when the runner is put back for the next run. Every obstacle is
// sent 300 back and switched off, coins and power-ups go, and a fresh set and a short coin pattern
// are laid in front of the runner.

#include "core/scene/Scene.hpp"
#include "core/ui/UiRefs.hpp"
#include "run/Playermuving.hpp"
#include "track/Makesupway.hpp"

namespace {

// The obstacles are moved away one physics step after a board or continue clearing asks, and play
// resumes 0.2 s later; a new clearing may start 0.2 s after that.
constexpr float kMoveAwayWait = 0.02f;
constexpr float kResumeWait = 0.2f;
constexpr float kRearmWait = 0.2f;
// A clearing for the next run may start again 0.5 s after the last.
constexpr float kNextRunRearmWait = 0.5f;
// The clearing coins start 16 ahead of the runner.
constexpr float kClearingCoinsAhead = 16.0f;
// A clearing inside the tunnel (80 long) puts the runner just past it, in the middle lane.
constexpr float kTunnelSpan = 90.0f;
constexpr float kPastTunnelAfterHit = 90.0f;
constexpr float kPastTunnelNextRun = 85.0f;

void restartLaneSnap() {
    if (Playermuving* runner = Playermuving::instance()) runner->startRoutine(runner->backtotruposison());
}

} // namespace

core::Routine Makesupway::MuvingbackAllemtyWenhaveitemVan(bool checkvan) {
    if (!alowback) co_return;
    alowback = false;
    if (!checkvan) Playermuving::isplay = false;
    Playermuving::backnowmuvingship = true;
    co_await core::WaitSeconds{kMoveAwayWait};

    Playermuving::backnowmuvingship = false;
    sendObstaclesBack();
    co_await core::WaitSeconds{kResumeWait};

    Playermuving::isplay = true;
    startRoutine(delay(checkvan));
    clearAhead(kPastTunnelAfterHit);
}

core::Routine Makesupway::delay(bool /*cv*/) {
    co_await core::WaitSeconds{kRearmWait};
    alowback = true;
    Playermuving::isplay = true;
}

core::Routine Makesupway::MuvingbackAllemtyWendie() {
    if (!callback) co_return;
    // A second request while this one runs is ignored, like the board's clearing.
    callback = false;
    Playermuving::isplay = false;
    co_await core::WaitNextFrame{};

    sendObstaclesBack();
    startRoutine(delaycallback());
    clearAhead(kPastTunnelNextRun);
}

core::Routine Makesupway::delaycallback() {
    co_await core::WaitSeconds{kNextRunRearmWait};
    callback = true;
}

void Makesupway::sendObstaclesBack() {
    for (const core::ObjectRef& ref : allemty)
        if (core::SceneObject* o = ref.get()) o->translate(core::Vec3(0.0f, 0.0f, muving));
}

void Makesupway::clearAhead(float pastTunnel) {
    Enable();
    Deletecoin();
    randumtheemty();
    uiref::show(MapHowToPlay, false);
    startRoutine(CreateCoinWenDie(runnerZ() + kClearingCoinsAhead));
    restartLaneSnap();
    leaveTunnel(pastTunnel);
}

void Makesupway::leaveTunnel(float pastTunnel) const {
    const core::SceneObject* tunnel = Map4.get();
    Playermuving* runner = Playermuving::instance();
    if (!tunnel || !runner) return;
    const float z = runner->object().position().z;
    const float at = tunnel->position().z;
    if (z <= at || z >= at + kTunnelSpan) return;
    core::SceneObject& o = runner->object();
    scene().physics().teleport(o, core::Vec3(0.0f, o.position().y, at + pastTunnel));
}

void Makesupway::Deletecoin() {
    ++clearings_;
    startRoutine(Delaydestroi());
}

core::Routine Makesupway::Delaydestroi() {
    for (const core::ObjectRef& ref : hidecoin)
        uiref::show(ref, false);
    co_await core::WaitNextFrame{};
    for (std::vector<core::ObjectRef>* list : {&ManagerAllcoin, &ManagerAllitem}) {
        for (const core::ObjectRef& ref : *list)
            scene().destroy(ref);
        list->clear();
    }
    if (Dontrandum) {
        Dontrandum = false;
        randumtheemty();
    }
}
