#pragma once
// The page's sound: the game's mixer at the rate of the browser's audio, each frame's samples
// queued on Web Audio after those already queued. The browser starts it at the player's first
// touch, click or key; without Web Audio the game plays silent.

#include "core/audio/Mixer.hpp"

namespace core {
class Scene;
}

namespace web {

class WebSound {
public:
    WebSound();
    ~WebSound();
    WebSound(const WebSound&) = delete;
    WebSound& operator=(const WebSound&) = delete;

    // Makes the scene's sounds play through the page.
    void attach(core::Scene& scene);
    // After a frame: queues what played during its `seconds` of real time.
    void endFrame(float seconds);

private:
    int rate_;
    core::Mixer mixer_;
    unsigned sceneId_ = 0;
};

} // namespace web
