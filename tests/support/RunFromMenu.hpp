#pragma once
// A run started from the menu of the whole game, as a finger would (the play button pressed
// through the pointer once the loading screen and the camera intro have shown it), and a runner
// that nothing can stop: its solid collider switched off, so it meets no obstacle (it keeps its
// pickup trigger). For the track's soak and benchmark, which run for ten minutes of game time.

#include "core/scene/Scene.hpp"
#include "core/ui/Widget.hpp"
#include "core/ui/WidgetSystem.hpp"
#include "run/Playermuving.hpp"

namespace testsupport {

// False when the menu never offered play or the run never started.
inline bool startRunFromMenu(core::Scene& scene, float frameTime) {
    constexpr int kMostFrames = 3600;
    for (int i = 0; i < kMostFrames && !core::WidgetSystem::findButton(scene, "btnplay"); ++i)
        scene.tick(frameTime);
    const core::Button* play = core::WidgetSystem::findButton(scene, "btnplay");
    if (!play) return false;
    const core::Vec2 at = core::WidgetSystem::screenRect(scene, *play).centre();
    scene.input().setPointer(at, true);
    scene.tick(frameTime);
    scene.input().setPointer(at, false);
    for (int i = 0; i < kMostFrames && !Playermuving::isplay; ++i)
        scene.tick(frameTime);
    return Playermuving::isplay;
}

inline void keepRunnerRunning() {
    for (const auto& c : Playermuving::instance()->object().colliders())
        if (!c->isTrigger()) c->setEnabled(false);
}

// With its solid collider off nothing holds the kept-running runner up: the run's lowest clamp puts
// it back at this height every frame, but its fall speed keeps growing, and every physics step
// sweeps that fall (the whole run's gravity, thousands of sub-steps a step after a few minutes)
// and looks for what it meets far below the track, never near the runner. Called after each frame
// (with keepRunnerRunning, since a flight's end or a roll switches the solid collider on again),
// this stops the fall where the ground would have.
inline void holdRunnerOnTheFloor() {
    constexpr float kLowestRunY = 0.5f;
    const Playermuving& runner = *Playermuving::instance();
    core::PhysicsBody* body = runner.rb;
    if (body && body->velocity.y < 0.0f && runner.object().position().y <= kLowestRunY) body->velocity.y = 0.0f;
}

} // namespace testsupport
