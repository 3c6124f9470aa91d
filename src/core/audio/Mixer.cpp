/*
 * Adds the stretches of sound reported during a frame into one buffer, resampled to the device
 * rate, until endFrame() cuts it to length, clips it and resets for the next frame. Each source
 * has its own write position, so different sounds overlap while stretches of the same one follow
 * each other.
 */
#include "core/audio/Mixer.hpp"

#include <algorithm>
#include <cmath>

#include "core/audio/AudioSource.hpp"

namespace core {

void Mixer::mix(const AudioSource& source, std::size_t first, std::size_t count) {
    if (!source.clip || source.pitch() <= 0.0f || count == 0) return;
    const AudioClip& clip = *source.clip;
    // clip samples per device sample
    const double step = static_cast<double>(source.pitch()) * clip.sampleRate / rate_;
    // A 22050 Hz clip at pitch 1 on a 44100 Hz device has step 0.5, so 100 clip samples give 200.
    const auto produced = static_cast<std::size_t>(static_cast<double>(count) / step);
    auto slot = std::find_if(written_.begin(), written_.end(), [&](const auto& w) { return w.first == &source; });
    if (slot == written_.end()) slot = written_.insert(written_.end(), {&source, 0});
    const std::size_t at = slot->second;
    if (frame_.size() < at + produced) frame_.resize(at + produced, 0.0f);
    const float volume = source.volume();
    // Reading stops at the stretch's last sample, so interpolation never reaches past it.
    const std::size_t last = std::min(first + count, clip.length()) - 1;
    for (std::size_t i = 0; i < produced; ++i) {
        // linear interpolation between the two clip samples around the read position
        const double position = static_cast<double>(first) + static_cast<double>(i) * step;
        const auto index = static_cast<std::size_t>(position);
        const auto next = std::min(index + 1, last);
        const auto t = static_cast<float>(position - static_cast<double>(index));
        const float sample = clip.samples[std::min(index, last)] * (1.0f - t) + clip.samples[next] * t;
        frame_[at + i] += sample * volume;
    }
    slot->second = at + produced;
}

std::span<const float> Mixer::endFrame(float seconds) {
    const auto length = static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * rate_));
    // A frame with too little sound is filled up with silence.
    out_.assign(length, 0.0f);
    for (std::size_t i = 0; i < length && i < frame_.size(); ++i)
        out_[i] = std::clamp(frame_[i], -1.0f, 1.0f);
    frame_.clear();
    written_.clear();
    return out_;
}

} // namespace core
