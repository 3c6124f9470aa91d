#pragma once
// The whole scene "mainlv" for the screens' tests, from a first start (an empty saved store), with
// every static of the game at its start value. Frames are 1/60 s of real time; buttons are pressed
// through the pointer, as a finger would.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string_view>

#include "content/GameStart.hpp"
#include "core/anim/TweenSystem.hpp"
#include "core/scene/Scene.hpp"
#include "core/services/SavedStore.hpp"
#include "core/ui/Widget.hpp"
#include "flow/UImanager.hpp"
#include "run/Playermuving.hpp"
#include "support/TestServices.hpp"
#include "track/Makesupway.hpp"

namespace flowtest {

inline constexpr float kFrame = 1.0f / 60.0f;
// A popup's slide and a button's wobble are over within this many frames (a wobble never is: it
// loops, and a finger presses the wobbling button as it is).
inline constexpr int kMostFramesToRest = 30;

class FlowScene : public ::testing::Test {
protected:
    void SetUp() override {
        platform_ = &testsupport::openTestServices();
        platform_->package = kPackage;
        scene_ = std::make_unique<core::Scene>(1);
        content::startGame(*scene_);
        frames(1); // every behaviour has started
    }
    void TearDown() override {
        scene_.reset();
        core::SavedStore::closeInstance();
    }

    // The store's name of the game in these tests.
    static constexpr const char* kPackage = "com.example.railyard";

    core::Scene& scene() { return *scene_; }
    testsupport::ScriptedPlatform& platform() { return *platform_; }
    UImanager& flow() { return *UImanager::instance(); }
    core::SavedStore& saved() { return *core::SavedStore::instance(); }
    core::SceneObject& object(std::string_view name) { return *scene_->findIncludingInactive(name); }
    bool shown(std::string_view name) { return object(name).activeInHierarchy(); }
    float timeScale() const { return scene_->time().timeScale; }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            scene_->tick(kFrame);
    }
    // Frames covering this much real time.
    void realSeconds(float seconds) { frames(static_cast<int>(std::lround(seconds / kFrame))); }

    // A press and release at the centre of the named widget's rect, through the pointer, whether
    // or not anything can be pressed there.
    void tapOn(std::string_view name) {
        const auto* widget = object(name).get<core::Widget>();
        ASSERT_NE(widget, nullptr) << name;
        const core::Vec2 at = core::WidgetSystem::screenRect(*scene_, *widget).centre();
        scene_->input().setPointer(at, true);
        frames(1);
        scene_->input().setPointer(at, false);
        frames(1);
    }
    // The same for a button that must be there to press, once it stands still: a popup sliding in
    // carries its buttons with it for a moment, and a finger presses where a button rests.
    void click(std::string_view name) {
        for (int i = 0; i < kMostFramesToRest && moving(object(name)); ++i)
            frames(1);
        ASSERT_NE(core::WidgetSystem::findButton(*scene_, name), nullptr) << name << " cannot be pressed";
        tapOn(name);
    }
    // The object or one it hangs from is being moved, turned or grown.
    bool moving(const core::SceneObject& o) {
        const auto& tweens = core::TweenSystem::of(*scene_);
        for (const core::SceneObject* at = &o; at; at = at->parent())
            if (tweens.isTweening(*at)) return true;
        return false;
    }

    // Frames until the condition holds; false after `maxFrames`.
    template <class F> bool until(F condition, int maxFrames = 3600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            scene_->tick(kFrame);
        }
        return condition();
    }
    // From start-up to a run under way: the loading screen, the camera intro, play. The run goes
    // along an empty yard (see clearTrack) until a test ends it.
    void startRun() {
        ASSERT_TRUE(until([&] { return shown("btnplay"); }));
        clearTrack();
        click("btnplay");
        ASSERT_TRUE(until([&] { return Playermuving::isplay; }));
    }
    // Switches off the track's obstacles and its tutorial piece and lays no further set (until a
    // clearing lays one again), so the runner meets nothing the test did not put there.
    void clearTrack() {
        Makesupway& track = *Makesupway::instance();
        track.Enable();
        if (core::SceneObject* tutorial = track.MapHowToPlay.get()) tutorial->setActive(false);
        Makesupway::Dontrandum = true;
    }

private:
    testsupport::ScriptedPlatform* platform_ = nullptr;
    std::unique_ptr<core::Scene> scene_;
};

} // namespace flowtest
