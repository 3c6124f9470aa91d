#pragma once
// The audio system owns its output; this one hands the scene's sound to a mixer that a sound device
// keeps (and outlives it).

#include "core/audio/Mixer.hpp"

namespace core {

class MixerOutput final : public AudioOutput {
public:
    explicit MixerOutput(Mixer& mixer) : mixer_(mixer) {}
    void mix(const AudioSource& source, std::size_t first, std::size_t count) override {
        mixer_.mix(source, first, count);
    }

private:
    Mixer& mixer_;
};

} // namespace core
