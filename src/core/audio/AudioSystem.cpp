/*
 * Passes the frame's unscaled time and the current output to each registered player. Players are
 * held as plain pointers, so one must be removed before it is destroyed.
 */
#include "core/audio/AudioSystem.hpp"

#include <algorithm>

#include "core/audio/AudioSource.hpp"
#include "core/audio/NullAudioOutput.hpp"

namespace core {

AudioSystem::AudioSystem() : output_(std::make_unique<NullAudioOutput>()) {}

void AudioSystem::add(AudioSource& source) {
    if (std::find(live_.begin(), live_.end(), &source) == live_.end()) live_.push_back(&source);
}

void AudioSystem::remove(const AudioSource& source) { std::erase(live_, &source); }

void AudioSystem::setOutput(std::unique_ptr<AudioOutput> output) {
    // Null brings back the silent output, so advance() can rely on having one.
    output_ = output ? std::move(output) : std::make_unique<NullAudioOutput>();
}

void AudioSystem::advance(Scene& scene) {
    if (paused_) return;
    const float seconds = scene.time().unscaledDeltaTime;
    for (AudioSource* source : live_)
        source->advance(seconds, *output_);
}

} // namespace core
