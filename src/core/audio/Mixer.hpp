#pragma once
// The small mixer behind the sound device. Each frame the engine's audio system tells it, per
// playing sound, which stretch of the clip played; the mixer resamples that stretch to the
// device's rate (so a raised pitch plays faster and higher), scales it by the sound's volume and
// adds it into the frame's samples. A loop that wrapped arrives as two stretches, laid end to end.

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "core/audio/AudioOutput.hpp"

namespace core {

class Mixer final : public AudioOutput {
public:
    explicit Mixer(int deviceRate) : rate_(deviceRate) {}

    void mix(const AudioSource& source, std::size_t first, std::size_t count) override;
    // The frame's mixed samples, `seconds` long, clipped to -1..1; the next frame starts silent.
    std::span<const float> endFrame(float seconds);
    int rate() const { return rate_; }

private:
    int rate_;
    std::vector<float> frame_;
    std::vector<float> out_;
    // How far into this frame each sound has written (a wrapped loop continues where it ended).
    std::vector<std::pair<const AudioSource*, std::size_t>> written_;
};

} // namespace core
