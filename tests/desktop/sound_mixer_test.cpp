// The mixer behind the sound device, fed by real sound players through the engine's audio system:
// volume scales, pitch resamples, a wrapped loop continues where it left off, loud sums clip.

#include <gtest/gtest.h>

#include <memory>

#include "core/audio/AudioSource.hpp"
#include "core/audio/AudioSystem.hpp"
#include "core/audio/Mixer.hpp"
#include "core/engine/EngineSystems.hpp"
#include "core/scene/Scene.hpp"

namespace {

constexpr int kRate = 1000; // a round rate keeps the sample counts exact

class MixerThroughPlayers : public ::testing::Test {
protected:
    void SetUp() override {
        core::installEngineSystems(scene_);
        auto output = std::make_unique<ForwardToMixer>(mixer_);
        scene_.system<core::AudioSystem>()->setOutput(std::move(output));
    }

    // A player of a rising ramp 0, 0.01, 0.02, ... (`length` samples at the mixer's rate).
    core::AudioSource& player(std::size_t length, float volume, float pitch, bool loop = false) {
        auto clip = std::make_shared<core::AudioClip>();
        clip->sampleRate = kRate;
        for (std::size_t i = 0; i < length; ++i)
            clip->samples.push_back(static_cast<float>(i) * 0.01f);
        core::AudioSource* source = nullptr;
        scene_.build([&] { source = &scene_.create("player").add<core::AudioSource>(); });
        source->clip = clip;
        source->setVolume(volume);
        source->setPitch(pitch);
        source->loop = loop;
        source->play();
        return *source;
    }
    std::vector<float> frame(float seconds) {
        scene_.tick(seconds);
        const auto out = mixer_.endFrame(seconds);
        return {out.begin(), out.end()};
    }

    struct ForwardToMixer final : core::AudioOutput {
        explicit ForwardToMixer(core::Mixer& m) : mixer(m) {}
        void mix(const core::AudioSource& s, std::size_t first, std::size_t count) override {
            mixer.mix(s, first, count);
        }
        core::Mixer& mixer;
    };

    core::Scene scene_{1};
    core::Mixer mixer_{kRate};
};

TEST_F(MixerThroughPlayers, VolumeScalesAndPitchResamples) {
    struct Case {
        float volume, pitch;
    };
    for (const Case c : {Case{1.0f, 1.0f}, Case{0.5f, 1.0f}, Case{1.0f, 2.0f}, Case{1.0f, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pitch " << c.pitch);
        core::AudioSource& p = player(1000, c.volume, c.pitch);
        const std::vector<float> out = frame(0.1f); // 100 output samples
        ASSERT_EQ(out.size(), 100u);
        // output sample i reads the clip at i * pitch: the ramp's value there, scaled
        for (const std::size_t i : {0u, 10u, 25u, 40u})
            EXPECT_NEAR(out[i], static_cast<float>(i) * c.pitch * 0.01f * c.volume, 1e-4f) << i;
        p.object().setActive(false);
    }
}

TEST_F(MixerThroughPlayers, AWrappedLoopContinuesWhereItEndedAndLoudSumsClip) {
    player(30, 1.0f, 1.0f, true); // a 30-sample loop in a 50-sample frame
    const std::vector<float> out = frame(0.05f);
    ASSERT_EQ(out.size(), 50u);
    EXPECT_NEAR(out[29], 0.29f, 1e-4f);
    EXPECT_NEAR(out[30], 0.0f, 1e-4f) << "the second lap starts after the first";
    EXPECT_NEAR(out[45], 0.15f, 1e-4f);

    player(1000, 1.0f, 1.0f);
    player(1000, 1.0f, 1.0f);
    const std::vector<float> loud = frame(0.1f);
    EXPECT_FLOAT_EQ(loud[99], 1.0f) << "clipped, not wrapped";
}

} // namespace
