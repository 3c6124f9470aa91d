#pragma once
// The headless output: plays nothing and counts what would have played, so tests can see sound.

#include <cstddef>

#include "core/audio/AudioOutput.hpp"

namespace core {

class NullAudioOutput final : public AudioOutput {
public:
    void mix(const AudioSource&, std::size_t, std::size_t count) override { samples_ += count; }
    std::size_t samplesMixed() const { return samples_; }

private:
    std::size_t samples_ = 0;
};

} // namespace core
