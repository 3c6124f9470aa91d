#pragma once
// What the autopilot sees of the run: the runner, and ahead of it every solid the runner could
// touch (by what its tag means to the runner) and every pickup, with their world bounds. Only
// the scene is read: objects, tags, colliders and transforms, as a player reads the screen.
//
// Moving trains are seen moving: each look compares the object carrying a collider's part (its
// parent: a train for its front, sides and roof) with where it was at the last look and gives its
// solids that forward speed. Between looks the view can tell whether what hurts is still where that
// speed puts it: a train that sets off, stops or is put back on its rails calls for a fresh look.

#include <cstdint>
#include <span>
#include <vector>

#include "core/base/Math.hpp"
#include "core/scene/ObjectRef.hpp"

namespace core {
class Collider;
class Scene;
class SceneObject;
} // namespace core

namespace bot {

// What touching a solid does to the runner.
enum class SolidKind : std::uint8_t {
    Crash,   // a head-on face: the run ends
    Stumble, // a side: bounced back, and the police officer closes in
    Ground,  // something to run, land or climb on
};

struct Solid {
    core::Vec3 min{0.0f}, max{0.0f}; // world bounds at the look
    float speedZ = 0.0f;             // forward speed of its object (negative: coming toward the runner)
    SolidKind kind = SolidKind::Ground;
    // A rotated box (a ramp): its centre and half axes in the world, for the height of its top.
    bool oriented = false;
    core::Vec3 centre{0.0f};
    core::Vec3 halfAxes[3]{};
};

enum class PickupKind : std::uint8_t { Coin, Key, PowerUp, Flight, Box };

struct Pickup {
    core::Vec3 position{0.0f};
    float radius = 0.0f;
    PickupKind kind = PickupKind::Coin;
};

struct RunnerSight {
    bool present = false;
    core::Vec3 position{0.0f};
    core::Vec3 velocity{0.0f};
    bool low = false;          // the low capsule of a roll (or of the sneakers)
    bool sneakers = false;     // jumps go higher
    bool jumpPose = false;     // in the pose of a jump: it has not landed since it took off
    bool onBoard = false;      // riding a board, which takes the next hit
    bool officerClose = false; // the police officer is shown close behind: a stumble now is a catch
};

class TrackView {
public:
    // A look keeps at most this many solids (the nearest ones first).
    static constexpr std::size_t kMostSolids = 1024;
    // The runner's foot finds a top this far beyond a box's edge (the capsule's rounded bottom).
    static constexpr float kFootReach = 0.2f;

    TrackView();

    // Looks from behind the runner to `ahead` units in front of it. Keeps its storage between
    // looks, so a look in steady running allocates nothing.
    void look(const core::Scene& scene, float ahead);

    const RunnerSight& runner() const { return runner_; }
    // The game time of the look.
    double lookedAt() const { return time_; }
    // The runner now, between looks: where it is and whether it is low (nothing else is filled in).
    RunnerSight glance() const;
    // Sorted by min.z.
    std::span<const Solid> solids() const { return solids_; }
    // Sorted by z.
    std::span<const Pickup> pickups() const { return pickups_; }

    // Whether every carrier of something that hurts, not yet passed by the runner (at runnerZ), is
    // where its speed at the look puts it at this game time.
    bool stillAsSeen(double time, float runnerZ) const;
    // The game time at which the nearest thing that hurts across [xMin, xMax] (the lane a plan ends
    // in) beyond the reach of a plan made at the look (running at `speed` for `horizon` seconds)
    // comes within that reach: a plan followed past it has not taken into account what lies in
    // front of it.
    double nextInReach(float speed, float horizon, float xMin, float xMax) const;

    // The top of a ground solid at (x, z) now, or false where its top does not lie over that point.
    static bool topAt(const Solid& s, float x, float z, float& top);

private:
    struct Tracked {
        core::ObjectRef carrier;
        core::Vec3 position{0.0f};
    };
    struct Watched {
        core::ObjectRef carrier;
        core::Vec3 position{0.0f};
        float speedZ = 0.0f;
        float farthest = 0.0f; // the far end of what it carries
    };

    void seeRunner(const core::Scene& scene);
    static bool low(const core::SceneObject& runner);
    void visit(const core::SceneObject& object);
    void addCollider(const core::Collider& collider);
    // The forward speed of the carrier of the object being visited, measured once per look.
    float carrierSpeed();

    core::ObjectRef runnerRef_;
    core::ObjectRef officerRef_; // the officer's figure, shown only while he is close
    RunnerSight runner_;
    float nearZ_ = 0.0f, farZ_ = 0.0f;
    double time_ = 0.0, lastTime_ = 0.0;
    std::vector<Solid> solids_;
    std::vector<Pickup> pickups_;
    std::vector<Tracked> tracked_, trackedNext_;
    std::vector<Watched> watched_; // the carriers of what hurts
    std::size_t trackedCursor_ = 0;
    const core::SceneObject* currentCarrier_ = nullptr;
    bool currentSpeedKnown_ = false;
    float currentSpeed_ = 0.0f;
};

} // namespace bot
