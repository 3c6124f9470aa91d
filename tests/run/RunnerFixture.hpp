#pragma once
// A real "mainlv"-like scene for the runner's tests: engine systems, the run's flow objects, the
// runner, the camera rig, the chaser, a plain test track and the run's screens (HUD, timer bars,
// revive offer), driven frame by frame through the
// real pointer and real physics.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "content/GameStart.hpp"
#include "content/PickupContent.hpp"
#include "content/RigContent.hpp"
#include "content/RunnerContent.hpp"
#include "content/UiContent.hpp"
#include "core/scene/Scene.hpp"
#include "core/services/SavedStore.hpp"
#include "economy/managerdata.hpp"
#include "run/Manageritem.hpp"
#include "run/Playermuving.hpp"
#include "support/TestServices.hpp"
#include "track/emty.hpp"

namespace runtest {

inline constexpr float kFrame = 1.0f / 60.0f;
// Ground top at -0.17: the standing capsule rests with the runner at about 0.795.
inline constexpr float kStandingY = 0.795f;

struct SceneParts {
    bool chaser = true;
    bool cameraRig = true;
    bool pickups = false; // the pickup prefabs and the travelling zones
};

class RunnerScene : public ::testing::Test {
protected:
    void SetUp() override { build({}); }

    void build(SceneParts parts) {
        scene_.reset();
        testsupport::openTestServices();
        scene_ = std::make_unique<core::Scene>(1);
        content::startGame(*scene_, {.build = [parts](core::Scene& scene) {
            scene.build([&] {
                scene.create("managerdata").add<managerdata>();
                content::buildRunSupport(scene);
                content::buildRunner(scene);
                if (parts.pickups) {
                    content::registerPickupPrefabs(scene);
                    content::buildTravellingZones(scene);
                }
                if (parts.cameraRig) content::buildCameraRig(scene);
                if (parts.chaser) content::buildChaser(scene);
                content::buildTestTrack(scene, kTrackLength);
                content::buildRunScreens(scene);
            });
        }});
        frames(2); // Start runs and the runner settles on the ground
    }

    void TearDown() override {
        scene_.reset();
        core::SavedStore::closeInstance();
    }

    core::Scene& scene() { return *scene_; }
    Playermuving& runner() { return *Playermuving::instance(); }
    core::Vec3 position() { return runner().object().position(); }
    core::Vec3 velocity() { return runner().rb->velocity; }

    void frames(int n, float frameTime = kFrame) {
        for (int i = 0; i < n; ++i)
            scene_->tick(frameTime);
    }
    // Frames until `seconds` of game time have passed.
    void gameSeconds(float seconds) {
        const double until = scene_->time().time + seconds;
        while (scene_->time().time + 1e-6 < until)
            scene_->tick(kFrame);
    }
    // Frames until the condition holds; false after `maxFrames`.
    template <class F> bool until(F condition, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            scene_->tick(kFrame);
        }
        return condition();
    }

    // A run under way at the usual pace, the runner standing on the ground at z = 5 in `lane`.
    void startRun(float x = 0.0f, float speed = 16.0f, float timeScale = 0.8f) {
        scene_->time().timeScale = timeScale;
        Playermuving::speedmuving = speed;
        Playermuving::isplay = true;
        runner().object().setPosition(core::Vec3(x, kStandingY, 5.0f));
        runner().rb->velocity = core::Vec3(0.0f);
        frames(3);
    }

    // The pointer, as a finger: press, move in `steps` frames, release.
    void press(core::Vec2 at) {
        scene_->input().setPointer(at, true);
        frames(1);
    }
    void moveTo(core::Vec2 at) {
        scene_->input().setPointer(at, true);
        frames(1);
    }
    void release(core::Vec2 at) {
        scene_->input().setPointer(at, false);
        frames(1);
    }
    void swipe(core::Vec2 delta, core::Vec2 from = {540.0f, 800.0f}, int steps = 1) {
        press(from);
        for (int i = 1; i <= steps; ++i)
            moveTo(from + delta * (static_cast<float>(i) / static_cast<float>(steps)));
        release(from + delta);
    }
    void swipeRight() { swipe({270.0f, 0.0f}); }
    void swipeLeft() { swipe({-270.0f, 0.0f}); }
    void swipeUp() { swipe({0.0f, 400.0f}); }
    void swipeDown() { swipe({0.0f, -400.0f}); }

    // A solid box at a world position, tagged (untagged when the tag is empty).
    core::SceneObject& box(std::string_view tag, const core::Vec3& centre, const core::Vec3& size,
                           std::string_view name = "obstacle") {
        core::SceneObject* made = nullptr;
        scene_->build([&] {
            made = &scene_->create(name);
            made->setPosition(centre);
            if (!tag.empty()) made->setTag(tag);
            made->addBox(core::Vec3(0.0f), size);
        });
        return *made;
    }

    static constexpr float kTrackLength = 3000.0f;

private:
    std::unique_ptr<core::Scene> scene_;
};

} // namespace runtest
