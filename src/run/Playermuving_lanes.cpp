// Lane changes: one lane toward +x (Muvingleft, a right swipe) or toward -x (Muvingright, a left
// swipe), their animation, and the bounce back to the starting lane after a side contact.

#include <cmath>

#include "core/scene/Scene.hpp"
#include "flow/Soundmanager.hpp"
#include "game/Vocabulary.hpp"
#include "run/Manageritem.hpp"
#include "run/Playermuving.hpp"

namespace {

// Lane changes are refused while the run is this slow (the start ramp, the resume countdown).
constexpr float kMinLaneChangeSpeed = 10.0f;
// A second swipe waits for the change before it; it gives up after 1000 tries.
constexpr int kMaxWaitTries = 1000;
// In effect one frame: the two directions were tuned with different waits.
constexpr float kWaitTowardPlusX = 0.001f;
constexpr float kWaitTowardMinusX = 0.00001f;
// A lane change starts 0.2 units further on (not during a short flight and jetpack together).
constexpr float kLaneChangeStep = 0.2f;
// On a train roof (3.9 < y < 4.3) a lane change hops; higher up it sinks unless flying.
constexpr float kRoofHopMinY = 3.9f, kRoofHopMaxY = 4.3f;
constexpr float kRoofHopSpeed = 5.0f;
constexpr float kHighSinkSpeed = -3.5f;
// The bounce back checks every 0.001 s (in effect every frame), at most 1000 times.
constexpr float kBounceWait = 0.001f;
constexpr int kBounceChecks = 1000;

struct AnimStyle {
    std::string_view style;
    std::string_view parameter;
    float seconds; // game time the parameter stays true
};
constexpr AnimStyle kAnimStyles[] = {
    {lanestyle::amintoright, anim::muvinftoright, 0.3f},
    {lanestyle::amintoleft, anim::muvingtolef, 0.25f},
    {lanestyle::amintorightvan, anim::phaitruot, 0.4f},
    {lanestyle::amintoleftvan, anim::traitruot, 0.4f},
};

bool onOuterLane(float x) { return x == -Playermuving::kLaneWidth || x == Playermuving::kLaneWidth; }

} // namespace

core::Routine Playermuving::Muvingleft() { return laneChange(+1); }
core::Routine Playermuving::Muvingright() { return laneChange(-1); }

core::Routine Playermuving::laneChange(int sign) {
    const float x0 = object().position().x;
    // Just after a flight a change toward the outside of an outer lane is ignored.
    if (delayleftright && (sign > 0 ? x0 >= kLaneWidth : x0 <= -kLaneWidth)) {
        co_await core::WaitNextFrame{};
        co_return;
    }
    if (speedmuving <= kMinLaneChangeSpeed) co_return;

    Soundmanager::PlaySwipe();
    const float wait = sign > 0 ? kWaitTowardPlusX : kWaitTowardMinusX;
    co_await core::WaitSeconds{wait};

    // An earlier change still moving the runner: wait for it to end (quick double swipes).
    bool stopped = true;
    for (int tries = 0; std::fabs(velocity().x) > kSettledLateralSpeed;) {
        const bool poweredOnOuterLane = (Manageritem::giay || Manageritem::baycoin || Manageritem::baylongcoin) &&
                                        onOuterLane(object().position().x);
        if (poweredOnOuterLane) break;
        if (++tries >= kMaxWaitTries) {
            stopped = false;
            break;
        }
        co_await core::WaitSeconds{wait};
    }
    if (stopped) setVelocity(core::Vec3(0.0f, velocity().y, 0.0f));

    poinstart = object().position().x;
    // The flag means "a side contact during the current change": a stale one must not end this one.
    touchtheship = false;
    if (!(Manageritem::baycoin && Manageritem::baylongcoin))
        object().translate(core::Vec3(0.0f, 0.0f, kLaneChangeStep));

    const float vx = static_cast<float>(sign) * mainvectory;
    const float y = object().position().y;
    float vy = velocity().y;
    if (y > kRoofHopMinY && y < kRoofHopMaxY)
        vy = kRoofHopSpeed;
    else if (y >= kRoofHopMaxY)
        vy = flying() ? 0.0f : kHighSinkSpeed;
    setVelocity(core::Vec3(vx, vy, 0.0f));

    stylemuving = sign > 0 ? 1 : 0;
    const bool board = Manageritem::van;
    if (sign > 0)
        startRoutine(jumptoleftorright(board ? lanestyle::amintorightvan : lanestyle::amintoright));
    else
        startRoutine(jumptoleftorright(board ? lanestyle::amintoleftvan : lanestyle::amintoleft));
    lastvectoryx = vx;
    startRoutine(CheckStop());
}

core::Routine Playermuving::jumptoleftorright(std::string_view style) {
    for (const AnimStyle& s : kAnimStyles) {
        if (s.style != style) continue;
        setAnim(s.parameter, true);
        co_await core::WaitSeconds{s.seconds};
        setAnim(s.parameter, false);
        co_return;
    }
}

core::Routine Playermuving::backlastpositionright() { return bounceBack(+1); }
core::Routine Playermuving::backlastpositionleft() { return bounceBack(-1); }

core::Routine Playermuving::bounceBack(int sign) {
    // The interrupted change went toward `sign`: slide back to where it began, never past it.
    const float from = sign > 0 ? poinstart : poinstart - kLaneWidth;
    const float to = sign > 0 ? poinstart + kLaneWidth : poinstart;
    co_await core::WaitSeconds{kBounceWait};
    for (int check = 1; check <= kBounceChecks; ++check) {
        setX(std::clamp(object().position().x, from, to));
        const float x = object().position().x;
        if (sign > 0 ? x <= poinstart : x >= poinstart) break;
        if (check < kBounceChecks) co_await core::WaitSeconds{kBounceWait};
    }
    setVelocity(core::Vec3(0.0f));
}
