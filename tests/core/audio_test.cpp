// Sound players: play, pause and continue, looping and ending, in real time.

#include <gtest/gtest.h>

#include <memory>

#include "core/audio/AudioSource.hpp"
#include "core/audio/AudioSystem.hpp"
#include "core/audio/NullAudioOutput.hpp"
#include "core/base/Log.hpp"
#include "core/engine/EngineSystems.hpp"
#include "core/scene/Scene.hpp"

namespace {

using core::AudioSource;
using core::Scene;

// Plays a silent one-second clip through the NullAudioOutput and reads the player's clock after a
// known number of frames. The fixture installs the engine systems, finds their output and adds one
// player; run then ticks the scene, which is what moves playback on. At normal pitch, the expected
// times are frame counts over 60.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRate = 6000; // 100 samples a frame

struct AudioTest : ::testing::Test {
    Scene scene;
    AudioSource* player = nullptr;
    const core::NullAudioOutput* output = nullptr;
    void SetUp() override {
        core::installEngineSystems(scene);
        // Casting to a reference throws if the installed output is of another type, so
        // samplesMixed is never read from the wrong class.
        output = &dynamic_cast<const core::NullAudioOutput&>(scene.system<core::AudioSystem>()->output());
        auto clip = std::make_shared<core::AudioClip>();
        clip->name = "backgroud";
        clip->sampleRate = kRate;
        clip->samples.assign(kRate, 0.0f); // one second
        player = &scene.create("backgroud").add<AudioSource>();
        player->clip = clip;
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i)
            scene.tick(kFrame);
    }
};

TEST_F(AudioTest, PlaybackRunsInRealTimeAndPauseKeepsThePlace) {
    scene.time().timeScale = 0.0f; // the game's pause does not stop the music
    player->play();
    run(30);
    EXPECT_NEAR(player->time(), 0.5f, 1e-3f);
    player->pause();
    run(30);
    EXPECT_TRUE(player->isPaused());
    EXPECT_NEAR(player->time(), 0.5f, 1e-3f);
    player->unPause();
    run(15);
    EXPECT_NEAR(player->time(), 0.75f, 1e-3f);
    player->play(); // plays again from the start
    run(1);
    EXPECT_NEAR(player->time(), 1.0f / 60.0f, 1e-3f);
    player->unPause(); // not paused: nothing changes
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(AudioTest, AClipEndsUnlessItLoopsAndPitchChangesTheSpeed) {
    player->play();
    // 60 frames of 100 samples cover the 6000 of the clip; the 61st carries it past the end, where
    // the position returns to 0.
    run(61);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->position(), 0.0);
    EXPECT_EQ(output->samplesMixed(), static_cast<std::size_t>(kRate)) << "all of it played, once";

    player->loop = true;
    player->setPitch(1.5f);
    player->play();
    run(50); // 1.25 clip lengths at one and a half times the speed
    EXPECT_TRUE(player->isPlaying());
    // The 1.25 s played wrap once round the one-second clip: 1.25 - 1 = 0.25.
    EXPECT_NEAR(player->time(), 0.25f, 1e-3f);
}

TEST_F(AudioTest, MutedPlayersAdvanceSilentlyAndDeactivationStops) {
    player->mute = true;
    player->play();
    run(30);
    EXPECT_NEAR(player->time(), 0.5f, 1e-3f);
    EXPECT_EQ(output->samplesMixed(), 0u);
    player->object().setActive(false);
    EXPECT_FALSE(player->isPlaying());
    // The capture has to exist before play() to catch its message.
    core::LogCapture log;
    player->play(); // an inactive player plays nothing
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(log.contains("cannot play the inactive sound player on \"backgroud\""));
}

} // namespace
