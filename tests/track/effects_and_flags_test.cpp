// The short-lived effects, the start's self-managing coins and the power-up flag holder's own
// object, in the real runner scene.

#include <string_view>
#include <vector>

#include "content/PickupContent.hpp"
#include "core/audio/AudioSource.hpp"
#include "economy/managerdata.hpp"
#include "flow/Soundmanager.hpp"
#include "game/Vocabulary.hpp"
#include "run/RunnerFixture.hpp"

namespace {

using core::SceneObject;
using core::Vec3;

class Effects : public runtest::RunnerScene {
protected:
    void SetUp() override { build({.chaser = false, .cameraRig = true, .pickups = true}); }

    SceneObject& spawn(std::string_view prefab, const Vec3& at) {
        return scene().instantiate(prefab, at, core::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
};

// The coin effect sounds the coin at the pitch the count has reached while the sound is on, stays
// silent when it is off or when it is the silent "bum2", and is gone 0.3 s after it appears.
TEST_F(Effects, CoinEffectSoundsAtTheCoinPitchAndGoesAfterAThirdOfASecond) {
    struct Case {
        int soundSetting;
        std::string_view name;
        bool sounds;
    };
    const Case cases[] = {
        {1, content::pickups::destroicoin, true}, {0, content::pickups::destroicoin, false}, {1, names::bum2, false}};
    managerdata& data = *managerdata::instance();
    for (const Case& c : cases) {
        data.savesetting(c.soundSetting);
        Soundmanager::pitchsound = 1.07f;
        SceneObject* made = nullptr;
        scene().build([&] {
            made = &spawn(content::pickups::destroicoin, position());
            made->setName(c.name);
        });
        const core::ObjectRef effect = made;
        frames(1);
        const auto& audio = *made->get<core::AudioSource>();
        EXPECT_EQ(audio.isPlaying(), c.sounds) << c.name << ", setting " << c.soundSetting;
        if (c.sounds) {
            EXPECT_FLOAT_EQ(audio.pitch(), 1.07f);
        }
        gameSeconds(0.28f);
        EXPECT_TRUE(effect) << c.name;
        gameSeconds(0.04f);
        EXPECT_FALSE(effect) << c.name;
    }
}

// The effect of a continue after a crash is gone half a second after it appears.
TEST_F(Effects, ContinueEffectGoesAfterHalfASecond) {
    const core::ObjectRef effect = &spawn("Effects", position());
    frames(1);
    gameSeconds(0.47f);
    EXPECT_TRUE(effect);
    gameSeconds(0.04f);
    EXPECT_FALSE(effect);
}

// The coins lying at the start spin from the first and remove themselves once a run is over and
// the runner has gone more than 10 along; while a run plays, or before the runner leaves the
// start, they stay.
TEST_F(Effects, StartCoinsGoOnceARunIsOverPastTheStart) {
    struct Case {
        bool playing;
        float runnerZ;
        bool stays;
    };
    const Case cases[] = {{true, 12.0f, true}, {false, 10.0f, true}, {false, 10.5f, false}};
    for (const Case& c : cases) {
        const core::ObjectRef coin = &spawn(content::pickups::coinitro, Vec3(2.5f, 0.5f, 200.0f));
        startRun(0.0f, 0.0f);
        scene().physics().teleport(runner().object(), Vec3(0.0f, runtest::kStandingY, c.runnerZ));
        Playermuving::isplay = c.playing;
        frames(2);
        EXPECT_EQ(static_cast<bool>(coin), c.stays) << "playing " << c.playing << ", runner at " << c.runnerZ;
        scene().destroy(coin);
    }
    Playermuving::isplay = true;
    const core::ObjectRef coin = &spawn(content::pickups::coinitro, Vec3(2.5f, 0.5f, 200.0f));
    gameSeconds(1.0f);
    ASSERT_TRUE(coin);
    const SceneObject& disc = *coin->child(names::Coincon);
    const core::Quat before = disc.localRotation();
    gameSeconds(0.5f);
    EXPECT_GT(glm::degrees(glm::angle(glm::inverse(before) * disc.localRotation())), 70.0f);
}

// A new scene's flag holder starts with every power-up off but keeps a mystery box owed from
// before, publishes itself when it starts, and the continue offer's reset does the same.
TEST_F(Effects, FlagHolderClearsEveryPowerUpButTheBox) {
    bool* const powerUps[] = {&Manageritem::giay,           &Manageritem::x2coin, &Manageritem::hutcoin,
                              &Manageritem::baycoin,        &Manageritem::van,    &Manageritem::baylongcoin,
                              &Manageritem::usingbayitembuy};
    const auto setAll = [&] {
        for (bool* flag : powerUps)
            *flag = true;
        Manageritem::box = true;
    };
    const auto expectCleared = [&](std::string_view when) {
        for (bool* flag : powerUps)
            EXPECT_FALSE(*flag) << when;
        EXPECT_TRUE(Manageritem::box) << when;
    };
    setAll();
    Manageritem::mngitem.reset();
    SceneObject* holder = nullptr;
    scene().build([&] { holder = &scene().create("Manageritem2"); });
    Manageritem& flags = holder->add<Manageritem>();
    expectCleared("on waking");
    EXPECT_NE(Manageritem::mngitem.get(), holder);
    frames(1);
    EXPECT_EQ(Manageritem::mngitem.get(), holder);

    setAll();
    flags.DeleteAllItemWendie();
    expectCleared("at the continue offer");
}

} // namespace
