// The runner's sound calls obey the saved sound switch; the state dump shows the runner, its
// character model and where its score counts from, and a path's part of it what the whole holds.

#include <memory>

#include "RunnerFixture.hpp"
#include "core/audio/AudioSource.hpp"
#include "core/scene/StateDump.hpp"
#include "game/Vocabulary.hpp"

namespace runtest {
namespace {

class RunnerSoundTest : public RunnerScene {
protected:
    core::AudioSource& player(std::string_view child) {
        core::AudioSource& p = *scene().find("Soundmanager")->child(child)->get<core::AudioSource>();
        auto clip = std::make_shared<core::AudioClip>();
        clip->samples.assign(44100, 0.0f); // one second of silence
        p.clip = clip;
        return p;
    }
};

TEST_F(RunnerSoundTest, SwipeAndSirenPlayOnlyWithTheSoundSwitchOn) {
    for (const int setting : {1, 0}) {
        SCOPED_TRACE(setting);
        build({});
        EXPECT_TRUE(core::SavedStore::instance()->setInt("setting", setting));
        core::AudioSource& slide = player(names::slide);
        core::AudioSource& police = player(names::police);
        startRun(0.0f);
        swipeUp();
        EXPECT_EQ(slide.isPlaying(), setting == 1) << "the jump's swipe sound";
        // A face too tall to jump over.
        box(tags::die, {0.0f, 2.83f, position().z + 3.0f}, {2.2f, 6.0f, 0.4f});
        ASSERT_TRUE(until([] { return !Playermuving::isplay; }, 90));
        EXPECT_EQ(police.isPlaying(), setting == 1) << "the siren at the front contact";
    }
}

TEST_F(RunnerScene, StateDumpShowsTheRunner) {
    startRun(2.5f);
    swipeUp();
    frames(2);
    runner().savethetranformcheckformuvingvoin = 3.25f; // as if the run had started further on
    const nlohmann::json dump = core::StateDump::build(scene());
    const nlohmann::json& r = dump.at("runner");
    EXPECT_FLOAT_EQ(r.at("position").at(0).get<float>(), 2.5f);
    EXPECT_GT(r.at("position").at(1).get<float>(), kStandingY);
    EXPECT_GT(r.at("velocity").at(1).get<float>(), 0.0f);
    EXPECT_TRUE(r.at("anim").at("jump").get<bool>());
    EXPECT_FALSE(r.at("alowjupm").get<bool>());
    EXPECT_EQ(r.at("model"), "nvgirl");
    const core::SceneObject& model = *runner().playermodol;
    EXPECT_EQ(r.at("modelChild").at("position"), core::StateDump::vector(model.position()));
    EXPECT_EQ(r.at("modelChild").at("rotation"), core::StateDump::vector(model.eulerAngles()));
    EXPECT_EQ(r.at("scoreOrigin"), 3.25f);
    EXPECT_FLOAT_EQ(r.at("collider").at("height").get<float>(), 1.77f);
    EXPECT_TRUE(dump.at("statics").at("Playermuving").at("isplay").get<bool>());
    EXPECT_EQ(dump.at("statics").at("Playermuving").at("player"), "Player");
    const nlohmann::json* x = core::StateDump::lookup(dump, "runner.position.x");
    ASSERT_NE(x, nullptr);
    EXPECT_FLOAT_EQ(x->get<float>(), 2.5f);
}

// A script's wait-until builds only the part of the dump its path reads: what it finds there is
// what the whole dump holds, an absent path included.
TEST_F(RunnerScene, ThePartOfTheDumpAPathReadsHoldsWhatTheWholeDumpHolds) {
    startRun(2.5f);
    frames(3);
    const nlohmann::json whole = core::StateDump::build(scene());
    for (const char* path : {"runner.position.x", "runner.anim", "statics.Playermuving.isplay", "frame", "time",
                             "timeScale", "camera.name", "counts", "log", "runner.nosuch", "nosuch.value", ""}) {
        SCOPED_TRACE(path);
        const nlohmann::json part = core::StateDump::buildFor(scene(), path);
        const nlohmann::json* inWhole = core::StateDump::lookup(whole, path);
        const nlohmann::json* inPart = core::StateDump::lookup(part, path);
        ASSERT_EQ(inPart == nullptr, inWhole == nullptr);
        if (inWhole) {
            EXPECT_EQ(*inPart, *inWhole);
        }
        if (*path) {
            EXPECT_LE(part.size(), 1u) << "one entry at most";
        }
    }
}

} // namespace
} // namespace runtest
