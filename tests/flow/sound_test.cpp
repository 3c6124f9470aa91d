// The sound manager: the saved switch decides what plays, the pause stops the music and the siren
// whatever it says, the resume goes on where the music stopped, and the coin pitch climbs and
// wraps in single precision.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/GameStart.hpp"
#include "content/SoundContent.hpp"
#include "core/audio/AudioSource.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/StateDump.hpp"
#include "core/services/SavedStore.hpp"
#include "economy/managerdata.hpp"
#include "flow/Soundmanager.hpp"
#include "game/SavedKeys.hpp"
#include "support/TestServices.hpp"

namespace {

// Tests the sound manager in a small scene built for it, without the menus or the run. The cases
// set the saved switch, call the manager's static operations and look at the AudioSource on the
// named scene object. SetUp's single tick has to come before any operation, because the manager
// finds its players in it. Sounds advance with the ticks, so positions can be worked out: 30
// frames of 1/60 s make 0.5 s.
constexpr float kFrame = 1.0f / 60.0f;

struct SoundTest : ::testing::Test {
    std::unique_ptr<core::Scene> scene;

    void SetUp() override {
        testsupport::openTestServices();
        scene = std::make_unique<core::Scene>();
        content::startGame(*scene, {.build = [](core::Scene& s) {
            s.build([&s] {
                s.create("managerdata").add<managerdata>();
                content::buildSoundmanager(s);
            });
        }});
        scene->tick(kFrame); // the manager starts and finds its players
    }
    // The scene goes first, so that whatever its objects do on the way down still finds the store
    // open.
    void TearDown() override {
        scene.reset();
        core::SavedStore::closeInstance();
    }
    void setSwitch(int value) { EXPECT_TRUE(core::SavedStore::instance()->setInt(savedkey::setting, value)); }
    // The name has to belong to an object with an AudioSource, as both lookups are dereferenced at
    // once.
    core::AudioSource& player(std::string_view name) {
        return *scene->findIncludingInactive(name)->get<core::AudioSource>();
    }
    // Counts over the whole scene and not just the expected player, so a sound started on the
    // wrong one is noticed.
    int playing() {
        int n = 0;
        scene->forEachObject([&](core::SceneObject& o) {
            if (auto* s = o.get<core::AudioSource>(); s && s->isPlaying()) ++n;
        });
        return n;
    }
};

struct Operation {
    void (*call)();
    std::string_view player;
};
// These are the names of the scene objects, which can differ from the clip names: "Uiclick" here,
// "UIclick" for the clip. The coin has its own case below because of its pitch.
const Operation kPlayOperations[] = {
    {Soundmanager::PlayBackgroudSound, "backgroud"},
    {Soundmanager::PlayPoliceSound, "police"},
    {Soundmanager::PlaySwipe, "slide"},
    {Soundmanager::Getitemplay, "Getitem"},
    {Soundmanager::Playruang, "rung"},
    {Soundmanager::PlayAgain, "PlayAgian"},
    {Soundmanager::PlaynewHighscore, "newhighscore"},
    {Soundmanager::OpenSoundClic, "Uiclick"},
};

TEST_F(SoundTest, EachOperationPlaysItsOwnPlayerOnlyWhileTheSwitchIsOn) {
    EXPECT_FALSE(player("backgroud").isPlaying()); // the music waits for the loading screen to end
    for (const Operation& op : kPlayOperations) {
        SCOPED_TRACE(std::string(op.player));
        for (const int off : {0, 2}) { // off, and a stored value that is neither on nor off
            setSwitch(off);
            op.call();
            EXPECT_EQ(playing(), 0);
        }
        setSwitch(1);
        op.call();
        EXPECT_TRUE(player(op.player).isPlaying());
        EXPECT_EQ(playing(), 1);
        // Without this stop the sound would run on into the next operation, whose first check
        // expects nothing to play.
        player(op.player).stop();
    }
}

TEST_F(SoundTest, APlayRestartsASoundThatIsStillPlaying) {
    Soundmanager::PlayPoliceSound();
    for (int i = 0; i < 30; ++i)
        scene->tick(kFrame);
    EXPECT_NEAR(player("police").time(), 0.5f, 0.01f);
    Soundmanager::PlayPoliceSound();
    EXPECT_FLOAT_EQ(player("police").time(), 0.0f);
}

TEST_F(SoundTest, PauseStopsMusicAndSirenWhateverTheSwitchAndResumeGoesOnWhereItStopped) {
    Soundmanager::PlayBackgroudSound();
    Soundmanager::PlayPoliceSound();
    for (int i = 0; i < 60; ++i)
        scene->tick(kFrame);
    // Switched off before the pause, so the pause is shown to work without asking the switch.
    setSwitch(0);
    Soundmanager::Pause();
    EXPECT_TRUE(player("backgroud").isPaused());
    EXPECT_TRUE(player("police").isPaused());
    const float at = player("backgroud").time();

    Soundmanager::Continued(); // switched off: the music stays paused
    EXPECT_TRUE(player("backgroud").isPaused());
    setSwitch(1);
    Soundmanager::Continued();
    EXPECT_TRUE(player("backgroud").isPlaying());
    // No frame passes between the pause and the resume, so an equal position means the music was
    // neither rewound nor restarted, as a Play call would do.
    EXPECT_FLOAT_EQ(player("backgroud").time(), at);
    EXPECT_TRUE(player("police").isPaused()); // the siren is not continued
}

TEST_F(SoundTest, SwitchingTheMusicOffPausesItAndTheDumpShowsIt) {
    Soundmanager::PlayBackgroudSound();
    EXPECT_EQ(core::StateDump::build(*scene)["sound"]["backgroud"]["playing"], true);
    setSwitch(0);
    Soundmanager::PlayBackgroudSound();
    const nlohmann::json sound = core::StateDump::build(*scene)["sound"];
    EXPECT_EQ(sound["backgroud"]["paused"], true);
    // Nine entries though only the music was played: idle players are listed too.
    EXPECT_EQ(sound.size(), 9u);
}

TEST_F(SoundTest, CoinPitchClimbsToJustUnderTheWrapAndStartsOverAtThe56thCoin) {
    EXPECT_EQ(Soundmanager::pitchsound, 0.75f);
    // In exact numbers 55 steps of 0.01 from 0.75 give 1.30, but the float sum ends near
    // 1.2999995, so the 55th coin stays under the wrap. The expected value is summed step by step
    // for the same rounding; 0.75f + coin * 0.01f could differ in the last bits and fail the exact
    // comparison.
    float expected = 0.75f;
    for (int coin = 1; coin <= 55; ++coin) {
        Soundmanager::PlayCoinSound();
        expected += 0.01f;
        ASSERT_EQ(Soundmanager::pitchsound, expected) << "coin " << coin;
    }
    EXPECT_LT(Soundmanager::pitchsound, 1.3f);
    EXPECT_NEAR(Soundmanager::pitchsound, 1.2999995f, 1e-6f);
    Soundmanager::PlayCoinSound();
    EXPECT_EQ(Soundmanager::pitchsound, 0.75f);

    // An audible coin would take the pitch from 0.75 to 0.76 here.
    setSwitch(0); // a silent coin does not move the pitch
    Soundmanager::PlayCoinSound();
    EXPECT_EQ(Soundmanager::pitchsound, 0.75f);
}

// Needs no fixture: the clips are asked for by name without a scene or a store.
TEST(SoundClips, EachPlayerHasAClipNamedAfterItsFieldWithTheSoundsLength) {
    for (const char* name :
         {"backgrod", "police", "slide", "coin", "rung", "Getitem", "UIclick", "PlayAgian", "newhighscore"}) {
        const core::AudioClipPtr clip = content::soundClip(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name, name);
        EXPECT_GT(clip->seconds(), 0.0f);
    }
    EXPECT_FALSE(content::soundClip("backgroud")); // clips go by the field's name, not the child's
}

} // namespace
