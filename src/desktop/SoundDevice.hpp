#pragma once
// The computer's sound output: a mono SDL audio device fed frame by frame from the mixer. Without a
// device (a server, a container, the offscreen renders) the game stays silent: one log line, and
// the frames are mixed into nothing.

#include <memory>

#include <SDL2/SDL.h>

#include "core/audio/Mixer.hpp"

namespace core {
class Scene;
}

namespace desktop {

class SoundDevice {
public:
    static constexpr int kRate = 44100;

    // Opens the default device; `silent` opens none (and says nothing).
    explicit SoundDevice(bool silent);
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    bool open() const { return device_ != 0; }
    // Makes the scene's sounds play through this device (until the device goes).
    void attach(core::Scene& scene);
    // After a frame: queues what played during its `seconds` of real time.
    void endFrame(float seconds);

private:
    core::Mixer mixer_{kRate};
    SDL_AudioDeviceID device_ = 0;
    unsigned sceneId_ = 0;
};

} // namespace desktop
