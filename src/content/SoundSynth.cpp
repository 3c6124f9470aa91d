#include "content/SoundSynth.hpp"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/Vocabulary.hpp"

namespace content {
namespace {

constexpr float kPi = 3.14159265358979f;

// A little synthesiser: tones, noise and envelopes summed into a sound of a given length.
class Clip {
public:
    explicit Clip(float seconds) { samples_.assign(static_cast<std::size_t>(seconds * kSynthRate), 0.0f); }

    // Adds `voice(t, phase)` from `start` for `length` seconds; `phase` runs at `hz` (cycles).
    // Both are called once a sample, so they are inlined rather than called through a pointer:
    // the sounds are made while the game starts.
    template <typename Voice, typename Pitch>
    void add(float start, float length, float gain, Voice&& voice, Pitch&& hz) {
        const auto from = static_cast<std::size_t>(start * kSynthRate);
        const auto count = static_cast<std::size_t>(length * kSynthRate);
        double cycles = 0.0;
        for (std::size_t i = 0; i < count && from + i < samples_.size(); ++i) {
            const float t = static_cast<float>(i) / kSynthRate;
            cycles += static_cast<double>(hz(t)) / kSynthRate;
            samples_[from + i] += gain * voice(t, static_cast<float>(cycles));
        }
    }
    std::vector<float> done() { return std::move(samples_); }

private:
    std::vector<float> samples_;
};

float sine(float cycles) { return std::sin(2.0f * kPi * cycles); }
float triangle(float cycles) { return 4.0f * std::fabs(cycles - std::floor(cycles + 0.5f)) - 1.0f; }
// A square softened by its third harmonic only, so it buzzes without hurting.
float softSquare(float cycles) { return sine(cycles) + sine(3.0f * cycles) / 3.0f; }
float noise() {
    static std::uint32_t state = 0x1234567u;
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
}
// Rises in `attack` seconds and falls away over `length`.
float pluck(float t, float length, float attack = 0.005f) {
    if (t < attack) return t / attack;
    return std::max(0.0f, 1.0f - (t - attack) / (length - attack));
}
float note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }
auto steady(float hz) {
    return [hz](float) { return hz; };
}

// Eight seconds at 120 beats a minute, four chords of two bars: a bass on the beat, an arpeggio
// on the eighths and a hat between, looping without a seam.
std::vector<float> background(float seconds) {
    constexpr float kBeat = 0.5f;
    constexpr float kLoop = 16 * kBeat;
    Clip c(seconds);
    const int roots[] = {-33, -26, -24, -28}; // C2, G2, A2, F2 from A4
    const int arpeggio[][3] = {{3, 7, 10}, {10, 14, 17}, {12, 15, 19}, {8, 12, 15}};
    for (float lap = 0.0f; lap + kLoop <= seconds + 1e-3f; lap += kLoop)
        for (int bar = 0; bar < 4; ++bar)
            for (int beat = 0; beat < 4; ++beat) {
                const float at = lap + static_cast<float>(bar * 4 + beat) * kBeat;
                c.add(
                    at, kBeat, 0.22f, [](float t, float p) { return softSquare(p) * pluck(t, 0.45f); },
                    steady(note(roots[bar])));
                for (int half = 0; half < 2; ++half) {
                    const int step = (beat * 2 + half) % 3;
                    c.add(
                        at + static_cast<float>(half) * kBeat * 0.5f, kBeat * 0.5f, 0.08f,
                        [](float t, float p) { return triangle(p) * pluck(t, 0.24f); },
                        steady(note(arpeggio[bar][step])));
                    c.add(
                        at + kBeat * 0.25f + static_cast<float>(half) * kBeat * 0.5f, 0.04f, 0.05f,
                        [](float t, float) { return noise() * pluck(t, 0.04f, 0.001f); }, steady(0.0f));
                }
            }
    return c.done();
}

std::vector<float> siren(float seconds) {
    Clip c(seconds);
    // two tones, high and low, 0.4 s each, with a wobble
    c.add(
        0.0f, seconds, 0.3f, [](float, float p) { return sine(p) * 0.7f + triangle(p) * 0.3f; },
        [](float t) { return (static_cast<int>(t / 0.4f) % 2 == 0 ? 950.0f : 700.0f) + 15.0f * sine(t * 6.0f); });
    return c.done();
}

std::vector<float> swipe(float seconds) {
    Clip c(seconds);
    float low = 0.0f;
    c.add(
        0.0f, 0.2f, 0.5f,
        [&low](float t, float) {
            // noise through a one-pole filter that opens as the whoosh passes
            const float open = 0.05f + 0.4f * t / 0.2f;
            low += (noise() - low) * open;
            return low * std::sin(kPi * t / 0.2f);
        },
        steady(0.0f));
    return c.done();
}

std::vector<float> coin(float seconds) {
    Clip c(seconds);
    c.add(
        0.0f, 0.06f, 0.3f, [](float t, float p) { return softSquare(p) * pluck(t, 0.06f); }, steady(note(14)));
    c.add(
        0.05f, 0.15f, 0.3f, [](float t, float p) { return softSquare(p) * pluck(t, 0.15f); }, steady(note(19)));
    return c.done();
}

std::vector<float> rumble(float seconds) {
    Clip c(seconds);
    float low = 0.0f;
    c.add(
        0.0f, 0.6f, 0.9f,
        [&low](float t, float p) {
            low += (noise() - low) * 0.02f;
            return (low * 3.0f + sine(p) * 0.4f) * pluck(t, 0.6f, 0.02f);
        },
        steady(48.0f));
    return c.done();
}

std::vector<float> pickup(float seconds) {
    Clip c(seconds);
    const int steps[] = {3, 7, 10, 15}; // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i)
        c.add(
            0.07f * static_cast<float>(i), 0.18f, 0.22f, [](float t, float p) { return triangle(p) * pluck(t, 0.18f); },
            steady(note(steps[i])));
    return c.done();
}

std::vector<float> click(float seconds) {
    Clip c(seconds);
    c.add(
        0.0f, 0.05f, 0.35f, [](float t, float p) { return sine(p) * pluck(t, 0.05f, 0.001f); }, steady(1500.0f));
    return c.done();
}

std::vector<float> revive(float seconds) {
    Clip c(seconds);
    c.add(
        0.0f, 0.8f, 0.25f, [](float t, float p) { return (sine(p) + 0.3f * sine(2.0f * p)) * pluck(t, 0.8f, 0.05f); },
        [](float t) { return 300.0f * std::pow(4.0f, t / 0.8f); });
    return c.done();
}

std::vector<float> fanfare(float seconds) {
    Clip c(seconds);
    const int rise[] = {3, 7, 10};
    for (int i = 0; i < 3; ++i)
        c.add(
            0.12f * static_cast<float>(i), 0.14f, 0.2f,
            [](float t, float p) { return softSquare(p) * pluck(t, 0.14f); }, steady(note(rise[i])));
    for (const int held : {15, 19, 22}) // a C major chord held to the end
        c.add(
            0.38f, 1.8f, 0.12f, [](float t, float p) { return triangle(p) * pluck(t, 1.8f, 0.03f); },
            steady(note(held)));
    return c.done();
}

} // namespace

std::vector<float> synthesiseSound(std::string_view player, float seconds) {
    struct Recipe {
        std::string_view player;
        std::vector<float> (*make)(float seconds);
    };
    static const Recipe recipes[] = {
        {names::backgroud, background}, {names::police, siren},   {names::slide, swipe},   {names::coin, coin},
        {names::rung, rumble},          {names::Getitem, pickup}, {names::Uiclick, click}, {names::PlayAgian, revive},
        {names::newhighscore, fanfare},
    };
    for (const Recipe& r : recipes)
        if (r.player == player) return r.make(seconds);
    return std::vector<float>(static_cast<std::size_t>(seconds * kSynthRate), 0.0f);
}

} // namespace content
