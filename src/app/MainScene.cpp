#include "app/MainScene.hpp"

#include "core/Scene.hpp"

namespace app {

void registerGame() {}

void buildMainScene(core::Scene& scene) {
    scene.build([] {});
}

} // namespace app
