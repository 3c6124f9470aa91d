// Every obstacle set can be passed at every speed step of a run: from each lane, with two rows of
// free track before the set (what the chooser leaves between two sets whose ninth row is empty),
// the real runner gets through by swipes at the run's forward speed for each time scale from 0.6
// to 1.15, and every coin line the set's layout lays over its roofs can be taken on the way.
//
// The set is laid by the real assembler from the real templates. Paths are searched on the
// autopilot's model of the runner (the runner's own lane-change, jump, roll and gravity rules,
// frame by frame and physics step by physics step) among the solids of the placed set (the
// colliders of the real pieces, by the tag of each), keeping a margin from whatever hurts. The
// path found is driven through the real game by swipes of the real pointer; where the real runner
// drifts from the model's (a ramp slows it while it climbs), the rest of the way is searched again
// from where the real runner is. A run passes when the real runner is past the set without having
// touched anything that hurts (and with every coin of the line taken).

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "bot/Finger.hpp"
#include "bot/RunnerModel.hpp"
#include "bot/TrackView.hpp"
#include "core/physics/PhysicsWorld.hpp"
#include "flow/UImanager.hpp"
#include "game/Vocabulary.hpp"
#include "run/Manageritem.hpp"
#include "track/Shipmuving.hpp"
#include "track/TrackScene.hpp"

namespace {

using bot::Move;
using core::SceneObject;
using core::Vec3;
using tracktest::TrackScene;

// Where each set is laid for the proof: on the track the start-up layout leaves.
constexpr float kSetZ = 200.0f;
// Free track before the set's first row: sets are laid 80 apart, so after a set whose last row is
// its eighth (all but sets 2 and 7) two rows lie free.
constexpr float kLeadIn = 16.0f;
constexpr float kCarHalfLength = 3.9f;
constexpr float kRunnerRadius = 0.46f;
constexpr float kLastRow = 64.0f; // row 9, from row 1
// The run's speed, and the gravity a run leaves after its first jump.
constexpr float kRunSpeed = 16.0f;
constexpr float kRunGravity = -40.0f;
// A swipe may begin every 0.04 s of game time, and never within the two frames the finger takes
// for the last one.
constexpr float kDecisionSeconds = 0.04f;
constexpr int kFingerFrames = 2;
// A jump is swiped only once the runner has been on the ground for this many frames.
constexpr int kLandedFrames = 4;
// Swipes of a path come at least this much game time apart, and this long after a lane change has
// ended (the game's change settles onto its lane a little after the model's).
constexpr float kPressSeconds = 0.1f;
constexpr float kSettleSeconds = 0.06f;
// The search tries first the choice that gets furthest over its look-ahead: all that last it alike,
// by the coins of the line they take, then doing nothing first.
constexpr float kReachPerCoin = 1.0f;
constexpr float kSurvives = 1.0e6f;
// The model keeps its style's margin sideways and along the track from anything that would hurt
// (the real runner is a capsule inside the model's box, and its physics touches within 0.01), and
// these above and below: a runner on a roof rides 0.25 over a car's sides and front, one on a
// barrier's landing strip only 0.1 over its front, where the real capsule slides off the edge.
constexpr float kMarginY = 0.15f;
constexpr float kMarginOverFront = 0.2f;
// A runner moving sideways meets a ramp's side unless the ramp's top is this low above its feet.
constexpr float kSideStep = 0.1f;
// The runner's pickup box around its capsule centre (the real one is 1.2 x 1.9 x 1.2), and the
// coin's sphere, both a little smaller than they are.
constexpr float kPickupHalfX = 0.55f, kPickupHalfY = 0.9f, kPickupHalfZ = 0.55f;
constexpr float kPickupCentreY = -0.08f;
constexpr float kCoinRadius = 0.55f;
// Coins of a line laid over the roofs start at the roof-level positions (y 3.6).
constexpr float kRoofCoinY = 3.59f;
constexpr float kLineGap = 2.1f; // coins of one line lie at most 2 apart along z
// A search gives up after this many nodes.
constexpr int kMaxNodes = 15000;
// The real runner has drifted from the model's when they differ by more than this.
constexpr float kDriftX = 0.05f, kDriftY = 0.05f, kDriftZ = 0.05f;
// The real runner is settled (a new search may start from it) below these speeds.
constexpr float kSettledVx = 1.0f, kSettledVy = 0.5f;
// The capsule's rounded foot stands this far above a ramp's slope.
constexpr float kOnSurface = 0.12f;
constexpr int kMaxFrames = 4000;

float laneX(int lane) { return 2.5f * static_cast<float>(lane - 1); }

std::vector<float> timeScales() {
    std::vector<float> out;
    for (int step = 0; step <= 11; ++step)
        out.push_back(0.6f + 0.05f * static_cast<float>(step));
    return out;
}

int latency(Move m) {
    switch (m) {
    case Move::Left:
    case Move::Right: return bot::movement::kLaneLatencyFrames;
    case Move::Jump: return bot::movement::kJumpLatencyFrames;
    case Move::Roll: return bot::movement::kRollLatencyFrames;
    case Move::None: return 0;
    }
    return 0;
}

bot::Swipe swipeFor(Move m) {
    switch (m) {
    case Move::Left: return bot::Swipe::Left;
    case Move::Right: return bot::Swipe::Right;
    case Move::Jump: return bot::Swipe::Up;
    default: return bot::Swipe::Down;
    }
}

// A swipe begun at a frame (counted from the start of the search).
struct Press {
    int frame;
    Move move;
};
using Plan = std::vector<Press>;

std::string describe(const Plan& plan) {
    std::string out;
    for (const Press& p : plan)
        out += std::to_string(p.frame) + ":" + bot::moveName(p.move) + " ";
    return out;
}

std::string box(const bot::Solid& s) {
    return "x " + std::to_string(s.min.x) + ".." + std::to_string(s.max.x) + ", y " + std::to_string(s.min.y) + ".." +
           std::to_string(s.max.y) + ", z " + std::to_string(s.min.z) + ".." + std::to_string(s.max.z);
}

// Whether the runner's feet are on a ramp's slope.
bool standsOnRamp(const bot::SolidIndex& index, const bot::RunnerState& s, float t) {
    bool on = false;
    index.near(s.z - kRunnerRadius, s.z + kRunnerRadius, t, [&](const bot::Solid& ramp, float) {
        float top = 0.0f;
        if (ramp.kind == bot::SolidKind::Ground && ramp.oriented && bot::TrackView::topAt(ramp, s.x, s.z, top) &&
            std::fabs(top - s.bottom()) < kOnSurface)
            on = true;
    });
    return on;
}

// How a search plays: the look-ahead that orders its choices, how wide it keeps from what hurts,
// and whether it changes lanes in the air. A run that the real game does not follow one way is
// searched again another way (the model and the game part by a physics step here and there).
struct Style {
    float lookahead;
    float margin;
    bool laneChangesInTheAir;
};
constexpr Style kStyles[] = {
    {1.0f, 0.1f, true},
    {1.0f, 0.1f, false},
    {0.6f, 0.15f, true},
    {1.4f, 0.15f, false},
};

// A depth-first search over swipes on the runner model. At each moment a swipe may begin (every
// 0.04 s of game time) the five choices (none, jump, left, right, roll) are tried in the order of
// how far each gets when nothing else is done for the next second, so the search heads for the
// way through instead of exhausting dead ends; states it has been in before are not tried again.
class PathSearch {
public:
    struct Goal {
        float passZ;                  // the runner's z once past the set
        std::vector<Vec3> coins = {}; // each must be taken on the way
    };

    PathSearch(const bot::SolidIndex& index, float frameTime, Goal goal, const Style& style)
        : model_(index, kRunSpeed), index_(index), dt_(frameTime), goal_(std::move(goal)), style_(style),
          decisionEvery_(std::max(kFingerFrames, static_cast<int>(std::lround(kDecisionSeconds / frameTime)))),
          lookahead_(static_cast<int>(std::lround(style.lookahead / frameTime))),
          pressEvery_(static_cast<int>(std::lround(kPressSeconds / frameTime))),
          settleFrames_(static_cast<int>(std::lround(kSettleSeconds / frameTime))) {}

    std::optional<Plan> find(const bot::RunnerState& start) {
        Plan plan;
        Node root{start, {}, 0u};
        root.groundedFor = start.grounded ? kLandedFrames : 0;
        if (dfs(root, 0, 0.0f, plan)) return plan;
        return std::nullopt;
    }
    // The runner model's state at the end of each frame of a plan.
    std::vector<bot::RunnerState> follow(bot::RunnerState s, const Plan& plan, int frames) const {
        std::vector<bot::RunnerState> out;
        float t = 0.0f;
        bool stop = false;
        for (int f = 0; f < frames; ++f) {
            Move move = Move::None;
            for (const Press& p : plan)
                if (p.frame + latency(p.move) == f) move = p.move;
            const bool changing = s.changing;
            model_.frame(s, t, dt_, move);
            if (stop) s.vy = 0.0f;
            stop = changing && !s.changing;
            t += dt_;
            out.push_back(s);
        }
        return out;
    }
    // What a failed search reports: how far it got, and what stopped it there.
    std::string why() const {
        return std::to_string(nodes_) + " states searched, got to z " + std::to_string(furthestZ_) +
               " at most, stopped by " + stoppedBy_;
    }

private:
    struct Pending {
        int frame = -1;
        Move move = Move::None;
    };
    struct Node {
        bot::RunnerState s;
        std::array<Pending, 2> q; // swipes made whose moves have not started yet
        std::uint32_t taken;      // the goal's coins taken so far
        int lastPress = -1000;    // the frame of the last swipe
        int groundedFor = 0;      // frames since the runner last landed
        int changeEnded = -1000;  // the frame the last lane change ended
        bool stopNext = false;    // the lane change just ended: the body stops at the next frame
    };

    bool stop(const bot::RunnerState& s, std::string why) {
        if (s.z >= furthestZ_) {
            furthestZ_ = s.z;
            stoppedBy_ = std::move(why);
        }
        return false;
    }

    // Whether the runner, moving from `a` to `b` over a frame, comes within the margin of anything
    // that hurts, or steps sideways onto a ramp above its foot (the real ramp is a wall there).
    bool hurts(const bot::RunnerState& a, const bot::RunnerState& b, float t, bool record) {
        const float minX = std::min(a.x, b.x) - kRunnerRadius, maxX = std::max(a.x, b.x) + kRunnerRadius;
        const float minY = std::min(a.bottom(), b.bottom()), maxY = std::max(a.top(), b.top());
        const float minZ = std::min(a.z, b.z) - kRunnerRadius, maxZ = std::max(a.z, b.z) + kRunnerRadius;
        const bot::Solid* hit = nullptr;
        const char* what = "";
        index_.near(minZ - 1.0f, maxZ + 1.0f, t, [&](const bot::Solid& s, float shift) {
            if (hit) return;
            if (s.kind == bot::SolidKind::Ground) {
                if (s.oriented && steppedOntoSide(a, b, s)) {
                    hit = &s;
                    what = "the side of a ramp";
                }
                return;
            }
            const float gapX = std::max(s.min.x - maxX, minX - s.max.x);
            const float gapZ = std::max(s.min.z + shift - maxZ, minZ - (s.max.z + shift));
            // Over a front the runner keeps higher: the top of a jump over a barrier varies a little
            // with the frame the swipe falls in, and a roof rides 0.25 over a car's front.
            const float above = minY - s.max.y, below = s.min.y - maxY;
            const float marginAbove = s.kind == bot::SolidKind::Crash ? kMarginOverFront : kMarginY;
            const bool clearY = above >= marginAbove || below >= kMarginY;
            if (gapX < style_.margin && !clearY && gapZ < style_.margin) {
                hit = &s;
                what = s.kind == bot::SolidKind::Crash ? "a front" : "a side";
            }
        });
        if (hit && record)
            stop(b, std::string(what) + " at " + box(*hit) + " (runner at x " + std::to_string(b.x) + ", y " +
                        std::to_string(b.y) + ")");
        return hit != nullptr;
    }
    bool onRamp(const bot::RunnerState& s, float t) const { return standsOnRamp(index_, s, t); }
    // A lane change that carries the runner over a ramp's edge where its top stands above the feet.
    static bool steppedOntoSide(const bot::RunnerState& a, const bot::RunnerState& b, const bot::Solid& ramp) {
        const auto over = [&ramp](const bot::RunnerState& s) {
            return s.x + kRunnerRadius > ramp.min.x && s.x - kRunnerRadius < ramp.max.x && s.z > ramp.min.z &&
                   s.z < ramp.max.z;
        };
        if (over(a) || !over(b) || a.z <= ramp.min.z) return false; // from the front is the way up
        float top = 0.0f;
        const float x = std::clamp(b.x, ramp.min.x, ramp.max.x);
        return bot::TrackView::topAt(ramp, x, b.z, top) && top > a.bottom() + kSideStep;
    }
    // The coin's sphere reaches into the runner's pickup box.
    static bool takes(const bot::RunnerState& s, const Vec3& c) {
        const Vec3 centre{s.x, s.y + kPickupCentreY, s.z};
        const Vec3 half{kPickupHalfX, kPickupHalfY, kPickupHalfZ};
        const Vec3 nearest = glm::clamp(c, centre - half, centre + half);
        return glm::distance(nearest, c) < kCoinRadius;
    }

    // One frame: the pending move of the frame starts; false when the runner is hurt, a move cannot
    // be made or a coin of the goal is passed by.
    bool step(Node& n, int frame, float t, bool record) {
        Move move = Move::None;
        for (Pending& p : n.q)
            if (p.frame == frame) {
                move = p.move;
                p = Pending{};
            }
        const bot::RunnerState before = n.s;
        if (!model_.frame(n.s, t, dt_, move))
            return record && stop(n.s, std::string("a ") + bot::moveName(move) + " it cannot make");
        // The game's lane change ends by stopping the body, its rise or fall included, once its
        // settling check comes round, a frame after the runner reached the lane.
        if (n.stopNext) n.s.vy = 0.0f;
        n.stopNext = before.changing && !n.s.changing;
        n.groundedFor = n.s.grounded ? n.groundedFor + 1 : 0;
        if (before.changing && !n.s.changing) n.changeEnded = frame;
        if (hurts(before, n.s, t + dt_, record)) return false;
        // Coming down onto a ramp's slope from the air, the real runner is slowed and carried off
        // the model's line: ramps are climbed from their foot.
        if (!before.grounded && n.s.grounded && onRamp(n.s, t + dt_))
            return record && stop(n.s, "a landing on a ramp's slope");
        // A roll that ends stands the capsule up where the physics last swept the runner from, up
        // to a step behind: it must be clear of what it rolled under from there.
        if (before.low && !n.s.low) {
            bot::RunnerState back = n.s;
            back.z -= kRunSpeed * core::Time::kFixedStep;
            if (hurts(back, n.s, t + dt_, record)) return false;
        }
        for (std::size_t c = 0; c < goal_.coins.size(); ++c) {
            if (n.taken & (1u << c)) continue;
            if (takes(n.s, goal_.coins[c]))
                n.taken |= 1u << c;
            else if (goal_.coins[c].z < n.s.z - kPickupHalfZ - kCoinRadius)
                return record && stop(n.s, "a coin passed by");
        }
        return true;
    }
    bool done(const Node& n) const { return n.s.z >= goal_.passZ && n.taken + 1 == (1u << goal_.coins.size()); }

    // How far a choice gets when nothing else is done for the look-ahead: the z reached, and the
    // coins of the goal taken (those count for more).
    float reach(Node n, int frame, float t) {
        for (int i = 0; i < lookahead_; ++i, ++frame, t += dt_) {
            if (done(n)) break;
            if (!step(n, frame, t, false)) return n.s.z;
        }
        // Lasting the whole look-ahead beats any way that fails within it, whatever the distance.
        return kSurvives + kReachPerCoin * static_cast<float>(std::popcount(n.taken));
    }

    std::uint64_t key(const Node& n, int frame) const {
        const bot::RunnerState& s = n.s;
        const auto at = [](float v, float unit) { return static_cast<std::int64_t>(std::lround(v / unit)); };
        const std::int64_t parts[] = {
            frame,
            at(s.x, 0.05f),
            at(s.y, 0.05f),
            at(s.vy, 0.25f),
            at(s.z, 0.05f),
            at(s.laneTarget, 2.5f),
            at(s.rollLeft(), 0.02f),
            at(s.gravity, 1.0f),
            s.changing + 2 * s.grounded + 4 * s.low,
            n.q[0].frame < 0 ? -1 : n.q[0].frame - frame,
            static_cast<std::int64_t>(n.q[0].move),
            n.q[1].frame < 0 ? -1 : n.q[1].frame - frame,
            static_cast<std::int64_t>(n.q[1].move),
            n.taken,
        };
        std::uint64_t h = 1469598103934665603u;
        for (const std::int64_t v : parts)
            h = (h ^ static_cast<std::uint64_t>(v)) * 1099511628211u;
        return h;
    }

    bool dfs(const Node& n, int frame, float t, Plan& plan) {
        if (done(n)) return true;
        if (++nodes_ > kMaxNodes) return false;
        if (!visited_.insert(key(n, frame)).second) return false;
        struct Choice {
            Move move;
            Node node;
            float reach;
        };
        std::array<Choice, 5> choices;
        std::size_t count = 0;
        // A swipe only once the last one's move has begun and no lane change is under way: the game
        // holds a second change back until the first ends, and a jump stops a change under way,
        // where the model would go on at once; a player's swipes come one move at a time anyway.
        const bool free = n.q[0].frame < 0 && n.q[1].frame < 0 && !n.s.changing && frame - n.lastPress >= pressEvery_ &&
                          frame - n.changeEnded >= settleFrames_;
        // On a ramp's slope the game switches the runner's gravity off: a jump or a lane change
        // from there goes another way than the model's. The slope is climbed to its top first.
        const bool climbing = n.s.grounded && onRamp(n.s, t);
        for (const Move m : {Move::None, Move::Jump, Move::Left, Move::Right, Move::Roll}) {
            if (m != Move::None && (!free || climbing)) break;
            // A roll ends half a second after it began, even if another began meanwhile (the
            // runner stands up under the second): one at a time.
            if (m == Move::Roll && n.s.low) continue;
            // A jump only from firm ground: one swiped at the moment of landing may come a frame
            // before the real runner has landed, which refuses it. In some styles lane changes
            // too: the game's change ends by stopping the body, which in the air cuts the rise or
            // fall a step sooner or later than the model can tell.
            const bool lane = m == Move::Left || m == Move::Right;
            if ((m == Move::Jump || (lane && !style_.laneChangesInTheAir)) && n.groundedFor < kLandedFrames) continue;
            Node next = n;
            if (m != Move::None) {
                Pending* slot = next.q[0].frame < 0 ? &next.q[0] : (next.q[1].frame < 0 ? &next.q[1] : nullptr);
                if (!slot) continue;
                *slot = {frame + latency(m), m};
                next.lastPress = frame;
            }
            choices[count++] = {m, next, reach(next, frame, t)};
        }
        std::stable_sort(choices.begin(), choices.begin() + static_cast<std::ptrdiff_t>(count),
                         [](const Choice& a, const Choice& b) { return a.reach > b.reach; });
        for (std::size_t i = 0; i < count; ++i) {
            Choice& c = choices[i];
            int f = frame;
            float time = t;
            bool alive = true;
            for (int k = 0; k < decisionEvery_ && alive && !done(c.node); ++k, ++f, time += dt_)
                alive = step(c.node, f, time, true);
            if (!alive) continue;
            if (c.move != Move::None) plan.push_back({frame, c.move});
            if (dfs(c.node, f, time, plan)) return true;
            if (c.move != Move::None) plan.pop_back();
        }
        return false;
    }

    bot::RunnerModel model_;
    const bot::SolidIndex& index_;
    float dt_;
    Goal goal_;
    Style style_;
    int decisionEvery_;
    int lookahead_;
    int pressEvery_;
    int settleFrames_;
    std::unordered_set<std::uint64_t> visited_;
    int nodes_ = 0;
    float furthestZ_ = -1.0e9f;
    std::string stoppedBy_ = "nothing";
};

// Records the first thing the runner touches that would hurt it.
class HurtWatch : public core::Behaviour {
public:
    int hurts = 0;
    std::string first;
    void OnContactBegin(const core::Contact& c) override {
        const std::string_view t = c.other.tag();
        if (t != tags::die && t != tags::ship && t != tags::shipnotdie && t != tags::thanhchan && t != tags::cau)
            return;
        if (hurts++ > 0) return;
        const Vec3 p = object().position();
        first = std::string(t) + " of " + c.other.name() + " at z " + std::to_string(c.other.position().z) +
                " (runner at " + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
    }
};

// One set laid on the start-up track, and runs through it from its front.
class SetCourse {
public:
    explicit SetCourse(int set) : set_(set) {
        world_.layOut();
        Makesupway& t = world_.track();
        Makesupway::Dontrandum = true;
        t.Enable();
        Makesupway::checkshowx = kSetZ - Makesupway::kSetAheadOfTrigger;
        world_.placeRunner(0.0f);
        t.startRoutine(t.Randummap(set));
        world_.frames(static_cast<int>(t.pool(set).size()) + 2);
        Makesupway::checkshowx = 1.0e9f; // no further ring steps while the runs go on
        world_.gameSeconds(2.0f);        // the set's coin layout is laid in full (and then cleared)
        ref_ = world_.reference(set).position().z;
        watch_ = &world_.runner().object().add<HurtWatch>();
    }

    // The coin lines the set's layout lays over its roofs, each as its coins' positions.
    std::vector<std::vector<Vec3>> roofLines() {
        Makesupway& t = world_.track();
        clearCoins();
        t.startRoutine(t.Createcoinformap(set_, ref_));
        world_.gameSeconds(2.0f);
        std::vector<Vec3> roof;
        for (SceneObject* c : TrackScene::live(t.ManagerAllcoin))
            if (c->position().y >= kRoofCoinY) roof.push_back(c->position());
        clearCoins();
        std::sort(roof.begin(), roof.end(),
                  [](const Vec3& a, const Vec3& b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
        std::vector<std::vector<Vec3>> lines;
        for (const Vec3& c : roof) {
            if (lines.empty() || lines.back().back().x != c.x || c.z - lines.back().back().z > kLineGap)
                lines.emplace_back();
            lines.back().push_back(c);
        }
        return lines;
    }

    // Runs from the set's front in `lane`, with `line`'s coins laid to be taken, searched in one
    // style after another: "" once the real runner got through, else what went wrong each time.
    std::string run(int lane, float timeScale, const std::vector<Vec3>& line = {}) {
        std::string failures;
        for (const Style& style : kStyles) {
            const std::string failed = attempt(lane, timeScale, line, style);
            if (failed.empty()) return "";
            failures += "\n    " + failed;
        }
        return failures;
    }

private:
    std::string attempt(int lane, float timeScale, const std::vector<Vec3>& line, const Style& style) {
        prepare(lane, timeScale);
        layCoins(line);
        const float dt = tracktest::kFrame * timeScale;
        const int coinsBefore = UImanager::coin;
        Plan plan;
        std::vector<bot::RunnerState> expected;
        int base = 0; // the frame the current plan was searched from
        if (std::string failed = search(dt, base, plan, expected, style); !failed.empty()) return failed;
        core::Scene& scene = *world_.scene;
        bot::Finger finger;
        std::size_t next = 0;
        for (int frame = 0; frame < kMaxFrames; ++frame) {
            if (next < plan.size() && base + plan[next].frame == frame) {
                if (!finger.swipe(swipeFor(plan[next].move), scene.input())) return "the finger was still busy";
                ++next;
            }
            finger.feed(scene.input());
            scene.tick(tracktest::kFrame);
            if (watch_->hurts > 0) return "touched the " + watch_->first + " on the way " + describe(plan);
            if (!Playermuving::isplay) return "the run stopped";
            const Vec3 p = world_.runner().object().position();
            if (p.z >= passZ()) {
                const int taken = UImanager::coin - coinsBefore;
                if (taken != static_cast<int>(line.size()))
                    return "took " + std::to_string(taken) + " of " + std::to_string(line.size()) + " coins";
                return "";
            }
            const std::size_t at = static_cast<std::size_t>(frame - base);
            const bool drifted = at >= expected.size() || std::fabs(p.x - expected[at].x) > kDriftX ||
                                 std::fabs(p.y - expected[at].y) > kDriftY || std::fabs(p.z - expected[at].z) > kDriftZ;
            const bool inFlight = next > 0 && base + plan[next - 1].frame + latency(plan[next - 1].move) + 1 > frame;
            if (drifted && settled() && !inFlight && !finger.busy()) {
                base = frame + 1;
                next = 0;
                if (std::string failed = search(dt, base, plan, expected, style); !failed.empty())
                    return failed + " (searched again at z " + std::to_string(p.z) + ")";
            }
        }
        return "never got past the set";
    }

    float startZ() const { return ref_ - kCarHalfLength - kLeadIn - kRunnerRadius; }
    float passZ() const { return ref_ + kLastRow + kCarHalfLength + kRunnerRadius + 0.5f; }

    // The runner at the set's front in a lane, at the run's pace, the set's pieces back on as laid
    // and nothing of an earlier run left over.
    void prepare(int lane, float timeScale) {
        Playermuving& runner = world_.runner();
        world_.placeRunner(startZ(), laneX(lane));
        // The zones riding with the runner are put back with it: swept back over the set, the
        // culling zone would switch its pieces off as they "leave" it.
        for (const std::string_view zone : {"goodCPU", "GoddCPUshow"})
            if (SceneObject* z = world_.scene->findIncludingInactive(zone))
                world_.scene->physics().teleport(*z, runner.object().position());
        for (SceneObject* piece : TrackScene::live(world_.track().pool(set_))) {
            piece->setActive(false);
            piece->setActive(true);
        }
        runner.stopAllRoutines();
        // A crash of an earlier run would go on to the continue offer.
        if (UImanager* flow = UImanager::instance()) {
            flow->stopAllRoutines();
            flow->alowcall = true;
        }
        runner.setStandingCollider();
        runner.rb->useGravity = true;
        runner.rb->mass = 1.0f;
        runner.alowjupm = true;
        runner.touchtheship = false;
        runner.lastvectoryx = 0.0f;
        runner.delayleftright = false;
        Manageritem::resetFlags();
        Playermuving::isplay = true;
        Playermuving::speedmuving = kRunSpeed;
        core::PhysicsWorld::gravity = Vec3(0.0f, kRunGravity, 0.0f);
        world_.scene->time().timeScale = timeScale;
        watch_->hurts = 0;
    }

    // A runner standing or running on something (its feet on the top of a surface), neither
    // changing lanes nor rolling: a state the model can start from.
    bool settled() const {
        const Playermuving& r = world_.runner();
        for (const auto& c : r.object().colliders())
            if (c->shape() == core::ColliderShape::Capsule && !c->isTrigger() && c->height() < 1.5f) return false;
        if (std::fabs(r.rb->velocity.x) >= kSettledVx || std::fabs(r.rb->velocity.y) >= kSettledVy) return false;
        bot::RunnerState s;
        const Vec3 p = r.object().position();
        s.x = p.x;
        s.y = p.y;
        s.z = p.z;
        // Not on a ramp: nothing may be done there, and the climb runs slower than the model's.
        const bot::RunnerModel model(index_, kRunSpeed);
        return std::fabs(model.groundUnder(s, 0.0f) - s.bottom()) < kOnSurface && !standsOnRamp(index_, s, 0.0f);
    }

    // A plan from where the real runner is now, with the model's states along it.
    std::string search(float dt, int base, Plan& plan, std::vector<bot::RunnerState>& expected, const Style& style) {
        core::Scene& scene = *world_.scene;
        bot::TrackView view;
        view.look(scene, passZ() - world_.runner().object().position().z + 10.0f);
        std::vector<bot::Solid> solids(view.solids().begin(), view.solids().end());
        seeTrainsMove(solids);
        solids_ = std::move(solids);
        index_.build(solids_);
        const Vec3 p = world_.runner().object().position();
        bot::RunnerState s;
        s.x = p.x;
        s.y = p.y;
        s.z = p.z;
        s.gravity = core::PhysicsWorld::gravity.y;
        s.physicsClock = static_cast<float>(std::fmod(scene.time().time, static_cast<double>(core::Time::kFixedStep)));
        std::vector<Vec3> coins;
        for (const Vec3& c : lineCoinsLeft())
            coins.push_back(c);
        PathSearch path(index_, dt, {passZ(), coins}, style);
        std::optional<Plan> found = path.find(s);
        if (!found) return "no path in the model from z " + std::to_string(p.z) + ": " + path.why();
        plan = *found;
        expected = path.follow(s, plan, kMaxFrames - base);
        return "";
    }

    // A moving train's car drives at the runner while the runner is within 50 before its anchor;
    // the look sees it where it is, so its solids are given that motion, from the moment it starts.
    void seeTrainsMove(std::vector<bot::Solid>& solids) const {
        const float runnerZ = world_.runner().object().position().z;
        for (SceneObject* piece : TrackScene::live(world_.track().pool(set_))) {
            if (piece->name() != prefabs::makeemtyshipdiemuving) continue;
            const SceneObject* car = piece->child(names::tauchetdi);
            const Vec3 at = car ? car->position() : piece->position();
            const float anchor = piece->position().z;
            const float startsAfter = std::max(0.0f, (anchor - Shipmuving::kWindowBehind - runnerZ) / kRunSpeed);
            for (bot::Solid& s : solids) {
                const Vec3 mid = (s.min + s.max) * 0.5f;
                if (std::fabs(mid.x - at.x) > 1.3f || std::fabs(mid.z - at.z) > 4.0f || s.max.y < at.y - 2.0f) continue;
                s.speedZ = -Shipmuving::kCarSpeed;
                s.min.z += Shipmuving::kCarSpeed * startsAfter;
                s.max.z += Shipmuving::kCarSpeed * startsAfter;
            }
        }
    }

    void layCoins(const std::vector<Vec3>& coins) {
        clearCoins();
        line_.clear();
        for (const Vec3& c : coins)
            line_.push_back(&world_.scene->instantiate(prefabs::makeitemcoin, c, core::Quat(1, 0, 0, 0)));
    }
    std::vector<Vec3> lineCoinsLeft() const {
        std::vector<Vec3> out;
        for (const core::ObjectRef& r : line_)
            if (const SceneObject* c = r.get()) out.push_back(c->position());
        return out;
    }
    // Removes every coin and power-up: the runs take only the coins of the line they are given.
    void clearCoins() {
        for (auto* list : {&world_.track().ManagerAllcoin, &world_.track().ManagerAllitem}) {
            for (SceneObject* o : TrackScene::live(*list))
                world_.scene->destroy(*o);
            list->clear();
        }
        world_.scene->forEachObject([this](SceneObject& o) {
            if (!o.parent() && o.compareTag(tags::coin)) world_.scene->destroy(o);
        });
        world_.frames(1);
    }

    int set_;
    TrackScene world_;
    float ref_ = 0.0f;
    HurtWatch* watch_ = nullptr;
    std::vector<core::ObjectRef> line_;
    std::vector<bot::Solid> solids_;
    bot::SolidIndex index_;
};

// The speed steps the proof runs at: every one from 0.6 to 1.15 when RAILYARD_EVERY_SPEED_STEP is
// set (the "long" run), else the first, the run's usual start and the last.
std::vector<float> speedSteps() {
    if (std::getenv("RAILYARD_EVERY_SPEED_STEP")) return timeScales();
    return {0.6f, 0.8f, 0.6f + 0.05f * 11.0f};
}

class Passability : public ::testing::TestWithParam<int> {};

TEST_P(Passability, EverySetIsPassedFromEveryLaneAtEverySpeedStep) {
    const int set = GetParam();
    SetCourse course(set);
    for (const float scale : speedSteps())
        for (int lane = 0; lane < 3; ++lane)
            EXPECT_EQ(course.run(lane, scale), "") << "set " << set << ", time scale " << scale << ", lane " << lane;
}

// Each line of coins over the roofs is taken on a way through, from some lane.
TEST_P(Passability, EveryCoinLineOverTheRoofsIsTakenOnAWayThrough) {
    const int set = GetParam();
    SetCourse course(set);
    const std::vector<std::vector<Vec3>> lines = course.roofLines();
    for (const float scale : speedSteps())
        for (const std::vector<Vec3>& line : lines) {
            std::string failures;
            bool taken = false;
            for (int lane = 0; lane < 3 && !taken; ++lane) {
                const std::string failed = course.run(lane, scale, line);
                taken = failed.empty();
                failures += "\n  from lane " + std::to_string(lane) + ": " + failed;
            }
            EXPECT_TRUE(taken) << "set " << set << ", time scale " << scale << ", the line over the roofs at x "
                               << line.front().x << " from z " << line.front().z << ":" << failures;
        }
}

INSTANTIATE_TEST_SUITE_P(Sets, Passability, ::testing::Range(1, Makesupway::kSets + 1),
                         [](const testing::TestParamInfo<int>& info) { return "Set" + std::to_string(info.param); });

} // namespace
