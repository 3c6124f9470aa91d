/*
 * Gives a scene its tween, animation parameter, audio and widget systems, and adds the widgets'
 * section to the state dump.
 */
#include "core/EngineSystems.hpp"

#include <memory>

#include "core/AnimParamsSystem.hpp"
#include "core/AudioSystem.hpp"
#include "core/Scene.hpp"
#include "core/StateDump.hpp"
#include "core/TweenSystem.hpp"
#include "core/WidgetSystem.hpp"

namespace core {

void installEngineSystems(Scene& scene) {
    scene.addSystem(std::make_unique<TweenSystem>());
    scene.addSystem(std::make_unique<AnimParamsSystem>());
    scene.addSystem(std::make_unique<AudioSystem>());
    scene.addSystem(std::make_unique<WidgetSystem>());
    // Registered on StateDump itself, not on this scene.
    StateDump::addSection("ui", WidgetSystem::dumpUi);
}

} // namespace core
