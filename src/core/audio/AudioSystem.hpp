#pragma once
// Moves every live sound player on by the frame's real time and feeds the output. The headless
// build keeps the NullAudioOutput; the desktop front end installs the device output.

#include <memory>
#include <vector>

#include "core/audio/AudioOutput.hpp"
#include "core/scene/Scene.hpp"

namespace core {

class AudioSource;

class AudioSystem final : public FrameSystem {
public:
    AudioSystem();

    void add(AudioSource& source);
    void remove(const AudioSource& source);

    AudioOutput& output() const { return *output_; }
    void setOutput(std::unique_ptr<AudioOutput> output);

    void advance(Scene& scene) override;

private:
    std::unique_ptr<AudioOutput> output_;
    std::vector<AudioSource*> live_;
};

} // namespace core
