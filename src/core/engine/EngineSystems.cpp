/*
 * Builds the tween, animation, audio and widget systems afresh for the scene, which receives them
 * as unique pointers.
 */
#include "core/engine/EngineSystems.hpp"

#include <memory>

#include "core/anim/AnimParamsSystem.hpp"
#include "core/anim/TweenSystem.hpp"
#include "core/audio/AudioSystem.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/StateDump.hpp"
#include "core/ui/WidgetSystem.hpp"

namespace core {

void installEngineSystems(Scene& scene) {
    scene.addSystem(std::make_unique<TweenSystem>());
    scene.addSystem(std::make_unique<AnimParamsSystem>());
    // Sound players look this system up in their scene when enabled; without it nothing advances
    // them.
    scene.addSystem(std::make_unique<AudioSystem>());
    scene.addSystem(std::make_unique<WidgetSystem>());
    StateDump::addSection("ui", WidgetSystem::dumpUi);
}

} // namespace core
