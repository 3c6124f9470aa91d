#pragma once
// Moves every live sound player on by the frame's real time and feeds the output. The headless
// build keeps the NullAudioOutput; the desktop front end installs the device output. The whole
// sound can be held still.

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

    // While paused every player holds where it is and nothing is heard (a full-screen ad is on
    // screen); players keep their own playing or paused state for when the sound comes back.
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    void advance(Scene& scene) override;

private:
    bool paused_ = false;
    std::unique_ptr<AudioOutput> output_;
    std::vector<AudioSource*> live_;
};

} // namespace core
