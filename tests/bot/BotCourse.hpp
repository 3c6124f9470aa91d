#pragma once
// A run under way on the plain test track with obstacles laid in front of the runner, for the
// autopilot to get through. The obstacles follow the track's pattern: a box face per contact rule
// (a front "die" a little ahead of two side slabs, a landing strip on top), so what the runner
// touches decides what happens to it, exactly as on the real track.

#include <cmath>
#include <vector>

#include "bot/Autopilot.hpp"
#include "core/scene/Scene.hpp"
#include "game/Vocabulary.hpp"
#include "run/Playermuving.hpp"
#include "support/RigScene.hpp"
#include "track/emty.hpp"

namespace testsupport {

class BotCourse {
public:
    static constexpr float kLanes[3] = {-2.5f, 0.0f, 2.5f};
    static constexpr float kGroundTop = -0.17f;
    static constexpr float kRunStartZ = 10.0f;
    static constexpr float kRunSpeed = 16.0f;
    static constexpr float kTimeScale = 0.8f;

    BotCourse() {
        core::SceneObject& runner = rig.object(names::Player);
        rig.scene.physics().teleport(runner, core::Vec3(0.0f, 0.8f, kRunStartZ));
        rig.scene.time().timeScale = kTimeScale;
        Playermuving::isplay = true;
        Playermuving::speedmuving = kRunSpeed;
        // Past the opening chase: a single stumble is not yet a catch.
        emty::die = 0;
    }

    // A barrier across one lane from the ground (or from `low`) to `high`, 0.4 deep, at z.
    void barrier(int lane, float z, float high, float low = kGroundTop) {
        const float x = kLanes[lane];
        const float top = high - 0.1f;
        face(tags::die, {x, (low + top) * 0.5f, z - 0.025f}, {1.9f, top - low, 0.45f});
        for (const float side : {-1.0f, 1.0f})
            face(tags::thanhchan, {x + side * 1.05f, (kGroundTop + top) * 0.5f, z}, {0.2f, top - kGroundTop, 0.4f});
        face(tags::wall, {x, high - 0.05f, z}, {2.3f, 0.1f, 0.4f});
    }
    void lowBarrier(int lane, float z) { barrier(lane, z, 1.0f); }
    void highBarrier(int lane, float z) { barrier(lane, z, 1.8f, 1.0f); }
    void tallBarrier(int lane, float z) { barrier(lane, z, 4.0f); }

    // A parked train car 7.8 long from z, up to its roof at 3.2; returns its root.
    core::SceneObject& car(int lane, float z) {
        core::SceneObject& root = rig.scene.create("car", nullptr, core::Vec3(kLanes[lane], 1.6f, z + 3.9f));
        const float bottom = kGroundTop - 1.6f, roofUnder = 1.35f;
        const float bodyY = (bottom + roofUnder) * 0.5f, bodyH = roofUnder - bottom;
        face(tags::die, {0.0f, bodyY, -3.65f}, {1.9f, bodyH, 0.5f}, &root);
        for (const float side : {-1.0f, 1.0f})
            face(tags::ship, {side * 1.05f, bodyY, 0.025f}, {0.2f, bodyH, 7.75f}, &root);
        face(tags::headship, {0.0f, 1.475f, -3.65f}, {2.3f, 0.25f, 0.5f}, &root);
        face(tags::mai, {0.0f, 1.475f, 0.25f}, {2.3f, 0.25f, 7.3f}, &root);
        return root;
    }

    // A ramp from the ground at z up to a car roof at 3.2, and the car on behind it.
    void rampCar(int lane, float z) {
        const float x = kLanes[lane];
        constexpr float kRampLength = 5.4f, kRise = 3.2f - kGroundTop, kThickness = 0.5f;
        const float slope = std::atan2(kRise, kRampLength);
        const core::Vec3 normal{0.0f, std::cos(slope), -std::sin(slope)};
        const core::Vec3 topMiddle{x, kGroundTop + kRise * 0.5f, z + kRampLength * 0.5f};
        core::SceneObject& ramp = rig.scene.create("ramp", nullptr, topMiddle - normal * (kThickness * 0.5f));
        ramp.setEulerAngles(core::Vec3(-slope * 180.0f / 3.14159265f, 0.0f, 0.0f));
        ramp.setTag(tags::upcamera);
        ramp.addBox(core::Vec3(0.0f), core::Vec3(2.3f, kThickness, std::hypot(kRise, kRampLength)));
        const float carStart = z + kRampLength, carLength = 7.8f - kRampLength;
        face(tags::mai, {x, 3.2f - 0.125f, carStart + carLength * 0.5f}, {2.3f, 0.25f, carLength});
        for (const float side : {-1.0f, 1.0f})
            face(tags::shipnotdie, {x + side * 1.05f, (kGroundTop + 2.95f) * 0.5f, carStart + carLength * 0.5f},
                 {0.2f, 2.95f - kGroundTop, carLength});
    }

    void coin(int lane, float z, float y = 0.8f) {
        core::SceneObject& c = rig.scene.create("coin", nullptr, core::Vec3(kLanes[lane], y, z));
        c.setTag(tags::coin);
        c.addSphere(core::Vec3(0.0f), 0.6f, true);
    }

    // One frame: the autopilot feeds the pointer, then the scene ticks; moving roots move first.
    void frame() {
        for (const Mover& m : movers)
            if (core::SceneObject* o = m.object.get())
                o->translateWorld(core::Vec3(0.0f, 0.0f, m.speed * rig.scene.time().timeScale * RigScene::kFrame));
        pilot.beforeFrame(rig.scene);
        rig.tick();
    }
    void moving(core::SceneObject& root, float speed) { movers.push_back({&root, speed}); }

    const core::SceneObject& runner() const { return rig.object(names::Player); }
    bool running() const { return Playermuving::isplay; }

    struct Mover {
        core::ObjectRef object;
        float speed;
    };

    RigScene rig;
    bot::Autopilot pilot;
    std::vector<Mover> movers;

private:
    core::SceneObject& face(std::string_view tag, core::Vec3 centre, core::Vec3 size,
                            core::SceneObject* parent = nullptr) {
        core::SceneObject& o = rig.scene.create(tag, parent, centre);
        o.setTag(tag);
        o.addBox(core::Vec3(0.0f), size);
        return o;
    }
};

} // namespace testsupport
