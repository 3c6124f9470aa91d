#pragma once
// The one bring-up of the game, for the session and for every test that plays the game or a part
// of it: a scene given the engine's frame systems and the services' polling, the game's statics
// and state-dump sections registered (once a process) and every static back at its start value
// with the world's gravity, the front end's screen and frame rate, and the scene "mainlv" built
// (or the part of it a test builds). The saved store and the platform are opened before.

#include <functional>

#include "content/MainScene.hpp"

namespace core {
class Scene;
}

namespace content {

struct GameStart {
    int screenWidth = 1080; // a phone's portrait screen, the size the screens are laid out for
    int screenHeight = 1920;
    int fps = 60;
    // What the scene is built from: "mainlv", unless a test builds a part of the game.
    std::function<void(core::Scene&)> build = buildMainScene;
};

void startGame(core::Scene& scene, const GameStart& start = {});

} // namespace content
