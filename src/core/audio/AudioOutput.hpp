#pragma once
// Where the players' sound goes. Each frame the AudioSystem hands the output, for every audible
// player, the stretch of its clip that played during that frame; the desktop front end resamples
// (by pitch), scales (by volume) and queues it on the audio device.

#include <cstddef>

namespace core {

class AudioSource;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Samples [first, first + count) of the source's clip played this frame (a loop that wrapped
    // arrives as two calls).
    virtual void mix(const AudioSource& source, std::size_t first, std::size_t count) = 0;
};

} // namespace core
