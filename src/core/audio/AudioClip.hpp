#pragma once
// A sound: mono float samples at a sample rate. The game's clips are synthesised by code at
// start-up and shared by the players that use them.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace core {

struct AudioClip {
    std::string name;
    std::vector<float> samples; // -1..1
    int sampleRate = 44100;

    std::size_t length() const { return samples.size(); }
    float seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace core
