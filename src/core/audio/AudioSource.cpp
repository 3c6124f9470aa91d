/*
 * Tracks where each sound player stands in its clip and tells the output which samples were heard.
 * play, pause, unPause and stop only change the state and position; the sound moves when
 * AudioSystem calls advance. OnEnable and OnDisable join and leave that system's list, so a player
 * that is not on it stands still.
 */
#include "core/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "core/audio/AudioOutput.hpp"
#include "core/audio/AudioSystem.hpp"
#include "core/base/Log.hpp"
#include "core/scene/Scene.hpp"

namespace core {

void AudioSource::setVolume(float volume) { volume_ = clamp01(volume); }

void AudioSource::setPitch(float pitch) { pitch_ = std::clamp(pitch, 0.0f, kMaxPitch); }

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        Log::warning("cannot play the inactive sound player on \"" + object().name() + "\"");
        return;
    }
    position_ = 0.0;
    state_ = clip && clip->length() > 0 ? State::Playing : State::Stopped;
}

void AudioSource::pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::unPause() {
    if (state_ == State::Paused) state_ = State::Playing;
}

void AudioSource::stop() {
    state_ = State::Stopped;
    position_ = 0.0;
}

float AudioSource::time() const {
    return clip && clip->sampleRate > 0 ? static_cast<float>(position_ / clip->sampleRate) : 0.0f;
}

void AudioSource::report(AudioOutput& output, double from, double to) const {
    // Only the report is skipped: a muted or silent player keeps moving and is heard further on
    // once unmuted.
    if (mute || volume_ <= 0.0f) return;
    // Positions are fractional, and cutting both ends down makes successive ranges meet: 0 to
    // 735.5 gives samples 0-734, then 735.5 to 1471 gives 735-1470.
    const auto first = static_cast<std::size_t>(from);
    const auto end = static_cast<std::size_t>(to);
    if (end > first) output.mix(*this, first, end - first);
}

void AudioSource::advance(float seconds, AudioOutput& output) {
    if (state_ != State::Playing) return;
    if (!clip || clip->length() == 0) {
        stop();
        return;
    }
    const auto length = static_cast<double>(clip->length());
    double remaining = static_cast<double>(seconds) * clip->sampleRate * pitch_;
    // One pass per stretch up to the clip's end: a looping clip of 1000 samples at 900 with 250 to
    // go reports 900-999, then 0-149.
    while (remaining > 0.0) {
        const double step = std::min(remaining, length - position_);
        report(output, position_, position_ + step);
        position_ += step;
        remaining -= step;
        if (position_ < length) break;
        if (!loop) {
            stop();
            return;
        }
        position_ = 0.0;
    }
}

void AudioSource::OnEnable() {
    if (auto* system = scene().system<AudioSystem>()) system->add(*this);
}

void AudioSource::OnDisable() {
    stop();
    if (auto* system = scene().system<AudioSystem>()) system->remove(*this);
}

} // namespace core
