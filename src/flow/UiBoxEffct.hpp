#pragma once
// The sparkle of an opened mystery box. Two roles by the object it is on:
// - a spark (tagged "bum") flies off in a straight line at a speed drawn when it starts, a few
//   reference units a frame each way (never almost still: a draw of -1, 0 or 1 becomes 10), and is
//   gone after 1.5 s;
// - the spring (named "imgshow") makes a copy of `intance` on itself every `delay` seconds.
// The sparks' speeds come from a generator of their own, so a box's sparkle never changes what the
// game draws next (the track the next run lays).

#include <string>

#include "core/base/Random.hpp"
#include "core/scene/Behaviour.hpp"

class UiBoxEffct : public core::Behaviour {
public:
    // A spark's speed each way is drawn from -15 to 14 units a frame.
    static constexpr int kSlowest = -15;
    static constexpr int kFastest = 14;
    static constexpr int kInsteadOfStill = 10;
    static constexpr float kSparkLife = 1.5f;

    std::string intance; // the prefab of the spark
    float delay = 0.1f;
    float timer = 0.0f;
    float speedx = 0.0f;
    float speedy = 0.0f;

    // The sparks' own generator, seeded afresh (tests).
    static void seedSparks(std::uint64_t seed);

    void Start() override;
    void Update() override;

private:
    static core::Random& sparks();
    static float drawSpeed();
};
