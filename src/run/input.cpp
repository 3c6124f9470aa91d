#include "run/input.hpp"

#include "core/scene/Scene.hpp"
#include "flow/UImanager.hpp"
#include "run/Manageritem.hpp"
#include "run/Playermuving.hpp"

namespace {

// The second press of a double tap must come within this much game time of the first.
constexpr float kDoubleTapSeconds = 0.2f;
// A pair of presses is forgotten 1 s after its second press.
constexpr float kForgetPairSeconds = 1.0f;
// No board high up (flights) nor before the start line.
constexpr float kMaxRunnerHeight = 11.0f;
constexpr float kMinRunnerZ = -2.0f;

} // namespace

void input::Start() {
    alow = 0;
    alow1 = 0;
    delaytimerforitemvan = 0.0f;
}

void input::Update() {
    if (Playermuving::instance() && Playermuving::isplay && !Manageritem::van) getinputitemvan();
}

void input::getinputitemvan() {
    const float dt = scene().time().deltaTime;
    delaytimerforitemvan += dt;
    const Playermuving* runner = Playermuving::instance();
    if (!runner || Manageritem::van || Manageritem::baycoin || !UImanager::getvan || dt == 0.0f) return;
    const core::Vec3 p = runner->object().position();
    if (p.y >= kMaxRunnerHeight || p.z <= kMinRunnerZ) return;

    const core::Input& in = scene().input();
    if (in.pointerDown() && alow == 0) {
        alow = 1;
        lasttimer = delaytimerforitemvan;
    }
    if (in.pointerUp() && alow1 == 0) alow1 = 1;
    if (in.pointerDown() && alow == 1 && alow1 == 1) {
        if (delaytimerforitemvan - lasttimer <= kDoubleTapSeconds && !Manageritem::baycoin) startRoutine(inthevanite());
        startRoutine(delayclicagain());
    }
}

core::Routine input::inthevanite() {
    co_await core::WaitNextFrame{};
    // The board belongs to the runner: its routine runs on the runner.
    if (Playermuving* runner = Playermuving::instance()) runner->startRoutine(runner->delayfordestroiitemmain());
}

core::Routine input::delayclicagain() {
    co_await core::WaitSeconds{kForgetPairSeconds};
    alow = 0;
    alow1 = 0;
}
