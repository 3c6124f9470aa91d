#include "content/GameStart.hpp"

#include <memory>

#include "core/engine/EngineSystems.hpp"
#include "core/physics/PhysicsWorld.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/Statics.hpp"
#include "core/services/ServicePollSystem.hpp"

namespace content {

void startGame(core::Scene& scene, const GameStart& start) {
    registerGame();
    // A game starts from the statics and the gravity a fresh process has, whatever ran before it.
    core::Statics::resetAll();
    core::PhysicsWorld::gravity = core::PhysicsWorld::kDefaultGravity;
    core::installEngineSystems(scene);
    scene.addSystem(std::make_unique<core::ServicePollSystem>());
    scene.input().setScreenSize(start.screenWidth, start.screenHeight);
    scene.time().targetFrameRate = start.fps;
    start.build(scene);
}

} // namespace content
