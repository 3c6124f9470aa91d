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
// A plan is followed for at most this much game time: by then what the look could not yet see
// (coins switched on ahead, the far end of the horizon) has come closer.
constexpr double kFollowFor = 0.75;
// A plan that ends in a hit is looked at again at once when the hit is this near, and after this
// long when it is further.
constexpr float kFarHit = 1.0f;
constexpr double kFollowWhileFarHit = 0.1;
// A look that finds the plan it follows still passing cleanly keeps it unless a single move now
// does better; at least this often it also tries the later second moves (Planner::choose).
constexpr double kThoroughEvery = 2.0;
// The runner strays from the plan's path by more than this: across, more than the overshoot at
// the end of a lane change (the game stops it a physics step late and sets it back); up, more than
// the model's landings and ramps miss by; along, more than a change of speed on a landing brings.
constexpr core::Vec3 kOffPath{0.25f, 0.15f, 0.2f};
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
        strideNext_ = (strideNext_ + 1) % kStrides;
        strideCount_ = std::min(strideCount_ + 1, kStrides);
        speed_ = measuredSpeed();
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

float Autopilot::measuredSpeed() const {
    if (strideCount_ < 2) return 0.0f;
    // The oldest and the newest place of the window.
    const Stride& newest = strides_[(strideNext_ + kStrides - 1) % kStrides];
    const Stride& oldest = strides_[(strideNext_ + kStrides - strideCount_) % kStrides];
    const double span = newest.time - oldest.time;
    return span > 0.0 ? static_cast<float>((newest.z - oldest.z) / span) : 0.0f;
}

bool Autopilot::canSwipe() const {
    return haveRunner_ && runnerZ_ > kMinSwipeZ && speed_ > kMinSwipeSpeed && runnerY_ < kFlyingHeight;
}

Autopilot::Look Autopilot::lookNeeded(const core::Scene& scene, std::int64_t age) const {
    const Outcome& outcome = planner_.chosen();
    const std::vector<RunnerState>& path = planner_.chosenPath();
    const double now = scene.time().time;
    if (!following_ || !outcome.valid) return Look::Afresh;
    if (outcome.crash || outcome.stumble)
        return outcome.until >= kFarHit && now - view_.lookedAt() < kFollowWhileFarHit ? Look::None : Look::Afresh;
    // Something that hurts comes within the reach of the plan, or a reflex it counts on is due: a
    // plan made now has to see to it.
    if (now >= nextInReach_ || (outcome.reflexPressFrame >= 0 && age >= outcome.reflexPressFrame)) return Look::Check;
    if (age < 1 || age > static_cast<std::int64_t>(path.size()) || gameFrameTime(scene.time()) != moment_.frameTime)
        return Look::Check;
    // The path holds the runner at the end of each of the plan's frames; the game may take a physics
    // step a frame sooner or later than the model, so the runner may be as far as a frame either side.
    const RunnerSight sight = view_.glance();
    if (!sight.present) return Look::Afresh;
    const auto at = static_cast<std::size_t>(age - 1);
    const std::size_t from = at > 0 ? at - 1 : at, to = std::min(at + 1, path.size() - 1);
    core::Vec3 low(path[from].x, path[from].y, path[from].z), high = low;
    bool lowOnPath = false;
    for (std::size_t k = from; k <= to; ++k) {
        const core::Vec3 p(path[k].x, path[k].y, path[k].z);
        low = glm::min(low, p);
        high = glm::max(high, p);
        lowOnPath = lowOnPath || path[k].low == sight.low;
    }
    if (!lowOnPath || glm::any(glm::lessThan(sight.position, low - kOffPath)) ||
        glm::any(glm::greaterThan(sight.position, high + kOffPath)))
        return Look::Check;
    if (!view_.stillAsSeen(now, sight.position.z)) return Look::Check;
    return now - view_.lookedAt() >= kFollowFor ? Look::Refresh : Look::None;
}

void Autopilot::play(core::Scene& scene) {
    aim_.doing = "running";
    const double now = scene.time().time;
    if (!canSwipe()) {
        following_ = false;
        return;
    }
    // Right after a swipe no new plan may swipe again, so the plan stands until one may.
    const std::int64_t age = scene.time().frame - plannedFrame_;
    const Look need = lookNeeded(scene, age);
    if (following_ && (now - lastPressAt_ < Planner::kPressSpacing || need == Look::None)) {
        if (age == secondPressFrame_) {
            press(plan_.second, scene);
            aim_.moveIn = 0.0f;
        }
        return;
    }
    if (now - lastPressAt_ < Planner::kPressSpacing) return;

    Moment& moment = moment_;
    moment.frameTime = gameFrameTime(scene.time());
    moment.speed = speed_;
    moment.gravity = core::PhysicsWorld::gravity.y;
    for (std::size_t i = 0; i < moment.rolls.size(); ++i)
        moment.rolls[i] = std::max(0.0f, movement::kRollSeconds - static_cast<float>(now - rollsCountFrom_[i]));
    moment.physicsPhase = static_cast<float>(std::fmod(now, static_cast<double>(core::Time::kFixedStep)));
    view_.look(scene, kLookAhead);
    // What is left of the plan being followed, if it was passing cleanly: its second move, if not
    // made yet, at the time it was due.
    Plan kept;
    const bool keeping = following_ && planner_.chosen().clean() && need != Look::Afresh;
    if (keeping && age < secondPressFrame_)
        kept = {Move::None, plan_.second, plan_.secondAt - static_cast<float>(now - plannedAt_)};
    Planner::Search search = Planner::Search::Thorough;
    if (keeping && need == Look::Check) search = Planner::Search::KeepIfClean;
    if (keeping && need == Look::Refresh && now - thoroughAt_ < kThoroughEvery) search = Planner::Search::Quick;
    if (search == Planner::Search::Thorough) thoroughAt_ = now;
    plan_ = planner_.choose(view_, moment, keeping ? &kept : nullptr, search);
    const Plan& plan = plan_;
    const Outcome& outcome = planner_.chosen();
    // The lane the plan ends in, on past its end.
    const float lane = movement::kLaneWidth * 0.5f;
    nextInReach_ = view_.nextInReach(moment.speed, Planner::kHorizon, outcome.endX - lane, outcome.endX + lane);
    following_ = true;
    plannedFrame_ = scene.time().frame;
    plannedAt_ = now;
    secondPressFrame_ =
        plan.second == Move::None ? -1 : static_cast<int>(std::lround(plan.secondAt / moment.frameTime));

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
        following_ = false;
        return;
    }
    if (plan.first != Move::None) press(plan.first, scene);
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
