#include "bot/Autopilot.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/physics/PhysicsWorld.hpp"
#include "core/scene/Scene.hpp"
#include "core/ui/Widget.hpp"
#include "core/ui/WidgetSystem.hpp"
#include "game/Vocabulary.hpp"

namespace bot {
namespace {

// How far ahead the autopilot looks: the planner's horizon at top speed plus the way an oncoming
// train covers meanwhile.
constexpr float kLookAhead = 100.0f;
// The game takes no swipe in the first unit of a run nor while the run is 10 or slower (the start
// ramp); the runner is seen to advance slower than its speed at times (a board, contacts), so the
// autopilot holds back only while it barely moves: a swipe the game ignores costs little.
constexpr float kMinSwipeZ = 1.5f;
constexpr float kMinSwipeSpeed = 5.0f;
// Up here a flight carries the runner: nothing to steer.
constexpr float kFlyingHeight = 6.0f;
// Forward motion per frame: more than this is a placement, not running.
constexpr float kMinAdvance = 1e-3f;
constexpr float kMaxForwardSpeed = 80.0f;
// Real seconds between button taps: the screen changes in between.
constexpr double kTapCooldown = 0.5;
// After play (or play again) the run takes a moment to set off: no second press meanwhile.
constexpr double kRunSetsOff = 3.0;
constexpr int kScreenCheckFrames = 6;
// The box may be closed a second after it was opened; its reward shows for a while before.
constexpr double kBoxShowsReward = 6.0;
// With a clean plan to run on and no move due within kCalmLead game seconds, the next kCalmSkip
// frames take no new look.
constexpr float kCalmLead = 0.2f;
constexpr int kCalmSkip = 2;
// When every plan hits something this soon, a double tap puts the runner on a board (if one is
// owned: the menu shows how many).
constexpr float kBoardWithin = 0.4f;

Swipe swipeFor(Move m) {
    switch (m) {
    case Move::Left: return Swipe::Left;
    case Move::Right: return Swipe::Right;
    case Move::Jump: return Swipe::Up;
    case Move::Roll:
    case Move::None: break;
    }
    return Swipe::Down;
}

// Game seconds the next frame lasts: the last frame's real time (the target's before the first),
// scaled.
float gameFrameTime(const core::Time& clock) {
    const float real =
        clock.unscaledDeltaTime > 0.0f ? clock.unscaledDeltaTime : 1.0f / static_cast<float>(clock.targetFrameRate);
    return real * clock.timeScale;
}

int laneOf(float x) { return std::clamp(static_cast<int>(std::lround(x / movement::kLaneWidth)) + 1, 0, 2); }

// The number a text widget shows, or -1.
int shownNumber(const core::Scene& scene, std::string_view name) {
    const core::SceneObject* o = scene.findIncludingInactive(name);
    const core::Text* text = o ? o->get<core::Text>() : nullptr;
    if (!text) return -1;
    int value = -1;
    const char* begin = text->text.data();
    const auto [end, ec] = std::from_chars(begin, begin + text->text.size(), value);
    return ec == std::errc() ? value : -1;
}

} // namespace

std::string describe(const Aim& aim) {
    char text[96];
    if (aim.move == Move::None)
        std::snprintf(text, sizeof text, "%.*s: lane %d", static_cast<int>(aim.doing.size()), aim.doing.data(),
                      aim.lane);
    else
        std::snprintf(text, sizeof text, "%.*s: lane %d, %s in %.2f s", static_cast<int>(aim.doing.size()),
                      aim.doing.data(), aim.lane, moveName(aim.move), static_cast<double>(aim.moveIn));
    std::string out = text;
    if (aim.hitAhead) out += " - no clean way";
    return out;
}

void Autopilot::watchRunner(const core::Scene& scene) {
    const core::SceneObject* runner = runner_.get();
    if (!runner) {
        runner = scene.find(names::Player);
        runner_ = runner;
        haveRunner_ = false;
    }
    advancing_ = false;
    const double now = scene.time().time;
    if (runner) {
        const core::Vec3 p = runner->position();
        const float dz = p.z - runnerZ_;
        const auto dt = static_cast<float>(now - lastLookTime_);
        if (haveRunner_ && dt > 0.0f && dz > kMinAdvance && dz / dt < kMaxForwardSpeed) {
            advancing_ = true;
        } else if (haveRunner_) {
            strideCount_ = 0; // stopped, or placed: the speed is measured afresh
        }
        strides_[strideNext_] = {p.z, now};
        strideNext_ = (strideNext_ + 1) % strides_.size();
        strideCount_ = std::min(strideCount_ + 1, strides_.size());
        runnerZ_ = p.z;
        runnerY_ = p.y;
        haveRunner_ = true;
    }
    lastLookTime_ = now;
    if (!keyButton_) keyButton_ = scene.findIncludingInactive(widgets::savemekeybtn);
}

void Autopilot::beforeFrame(core::Scene& scene) {
    watchRunner(scene);
    const core::SceneObject* keyButton = keyButton_.get();
    tally_.observe(scene, runnerZ_, advancing_, keyButton && keyButton->activeInHierarchy());
    if (!finger_.busy()) {
        if (advancing_) {
            play(scene);
        } else if (++screenFrame_ >= kScreenCheckFrames) {
            screenFrame_ = 0;
            pressScreenButton(scene);
        }
    }
    finger_.feed(scene.input());
}

bool Autopilot::tapButton(core::Scene& scene, std::string_view name) {
    const core::Button* button = core::WidgetSystem::findButton(scene, name);
    if (!button) return false;
    finger_.tap(core::WidgetSystem::screenRect(scene, *button).centre());
    lastTapAt_ = scene.time().realTime;
    return true;
}

bool Autopilot::enoughKeys(const core::Scene& scene) const {
    const int owned = shownNumber(scene, widgets::yourkeytxt);
    const int needed = shownNumber(scene, widgets::yourkeyneed);
    return needed > 0 && owned >= needed;
}

bool Autopilot::pressScreenButton(core::Scene& scene) {
    const double now = scene.time().realTime;
    if (now - lastTapAt_ < kTapCooldown || now - playTappedAt_ < kRunSetsOff) return false;
    aim_.move = Move::None;
    if (tapButton(scene, widgets::btnclosenotinapkey)) {
        aim_.doing = "revive";
        return true;
    }
    if (enoughKeys(scene) && tapButton(scene, widgets::savemekeybtn)) {
        aim_.doing = "revive";
        return true;
    }
    if (tapButton(scene, widgets::btntaptocontinued)) {
        aim_.doing = "new high score";
        return true;
    }
    // Open the box first, then close it once it has shown its reward.
    const bool opened = now - boxOpenedAt_ < kBoxShowsReward;
    if ((!opened && tapButton(scene, widgets::btnopenbox)) || tapButton(scene, widgets::btnclosebox)) {
        if (!opened) boxOpenedAt_ = now;
        aim_.doing = "mystery box";
        return true;
    }
    if (tapButton(scene, widgets::btncloserateus)) {
        aim_.doing = "results";
        return true;
    }
    if (tapButton(scene, widgets::Playagainshowhide)) {
        aim_.doing = "play again";
        playTappedAt_ = now;
        tally_.playPressed(scene);
        return true;
    }
    if (const int boards = shownNumber(scene, widgets::showvan); boards >= 0) boardsOwned_ = boards;
    if (tapButton(scene, widgets::btnplay)) {
        aim_.doing = "menu";
        playTappedAt_ = now;
        tally_.playPressed(scene);
        return true;
    }
    return false;
}

float Autopilot::forwardSpeed() const {
    if (strideCount_ < 2) return 0.0f;
    // The oldest and the newest place of the window.
    const Stride& newest = strides_[(strideNext_ + strides_.size() - 1) % strides_.size()];
    const Stride& oldest = strides_[(strideNext_ + strides_.size() - strideCount_) % strides_.size()];
    const double span = newest.time - oldest.time;
    return span > 0.0 ? static_cast<float>((newest.z - oldest.z) / span) : 0.0f;
}

bool Autopilot::canSwipe() const {
    return haveRunner_ && runnerZ_ > kMinSwipeZ && forwardSpeed() > kMinSwipeSpeed && runnerY_ < kFlyingHeight;
}

void Autopilot::play(core::Scene& scene) {
    aim_.doing = "running";
    const double now = scene.time().time;
    if (!canSwipe() || now - lastPressAt_ < Planner::kPressSpacing) return;

    // While the plan is to run on and nothing is due soon, the look is not taken every frame.
    if (calmFrames_ > 0) {
        --calmFrames_;
        return;
    }
    Moment& moment = moment_;
    moment.frameTime = gameFrameTime(scene.time());
    moment.speed = forwardSpeed();
    moment.gravity = core::PhysicsWorld::gravity.y;
    for (std::size_t i = 0; i < moment.rolls.size(); ++i)
        moment.rolls[i] = std::max(0.0f, movement::kRollSeconds - static_cast<float>(now - rollsCountFrom_[i]));
    moment.physicsPhase = static_cast<float>(std::fmod(now, static_cast<double>(core::Time::kFixedStep)));
    view_.look(scene, kLookAhead);
    plan_ = planner_.choose(view_, moment);
    const Plan& plan = plan_;
    const Outcome& outcome = planner_.chosen();

    aim_.lane = laneOf(outcome.endX);
    aim_.move = plan.first != Move::None ? plan.first : plan.second;
    aim_.moveIn = plan.first != Move::None ? 0.0f : plan.secondAt;
    aim_.hitAhead = !outcome.clean();

    if (outcome.crash && outcome.until < kBoardWithin && boardsOwned_ > 0 && !view_.runner().onBoard) {
        finger_.doubleTap(screenCentre(scene.input()));
        --boardsOwned_;
        aim_.move = Move::None;
        aim_.doing = "board";
        lastPressAt_ = now;
        return;
    }
    if (plan.first == Move::None) {
        const bool dueSoon = plan.second != Move::None && plan.secondAt < kCalmLead;
        if (outcome.clean() && !dueSoon) calmFrames_ = kCalmSkip;
        return;
    }
    press(plan.first, scene);
}

void Autopilot::press(Move move, core::Scene& scene) {
    finger_.swipe(swipeFor(move), scene.input());
    const core::Time& clock = scene.time();
    lastPressAt_ = clock.time;
    if (move != Move::Roll) return;
    // The roll starts in the frame of the release and counts its half second from the end of that
    // frame, in place of the oldest one remembered.
    *std::min_element(rollsCountFrom_.begin(), rollsCountFrom_.end()) =
        clock.time + (movement::kRollLatencyFrames + 1) * gameFrameTime(clock);
}

} // namespace bot
