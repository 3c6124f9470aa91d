#pragma once
// The scene's seeded generator: the same seed and input script give the same run.

#include <cstdint>
#include <random>

namespace core {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void seed(std::uint64_t s) { engine_.seed(s); }

    // Uniform int in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
        return static_cast<int>(minInclusive + static_cast<std::int64_t>(engine_() % span));
    }
    // Uniform float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive) {
        const double u = static_cast<double>(engine_()) / static_cast<double>(std::mt19937_64::max());
        return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * u);
    }

private:
    std::mt19937_64 engine_;
};

} // namespace core
