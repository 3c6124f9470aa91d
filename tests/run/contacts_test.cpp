// What the runner's capsule touching obstacles does: side contacts bounce back and stumble, a
// second stumble while the officer is close is a catch, a front contact crashes and hands over,
// a board absorbs one hit. Real physics, real swipes, the real officer.

#include "RunnerFixture.hpp"
#include "core/base/Log.hpp"
#include "core/services/ads/AdsMediation.hpp"
#include "flow/UImanager.hpp"
#include "game/Vocabulary.hpp"
#include "run/Perencamera.hpp"
#include "track/Makesupway.hpp"

namespace runtest {
namespace {

// A barrier side in the right lane: its left face stands at x = 1.4.
constexpr core::Vec3 kRightLaneBlock{2.5f, 1.8f, 100.0f};
constexpr core::Vec3 kBlockSize{2.2f, 4.0f, 400.0f};

class ContactsTest : public RunnerScene {
protected:
    // A head-on face in the middle lane a few units ahead of the runner.
    core::SceneObject& frontFaceAhead(float ahead = 3.0f) {
        return box(tags::die, {0.0f, 0.83f, position().z + ahead}, {2.2f, 2.0f, 0.4f});
    }
    bool crashed() { return !Playermuving::isplay && runner().anim(anim::die); }

    // The process-wide ads component, started once with development networks serving rewarded
    // videos: ready once loaded; not ready while the loaded one is being shown.
    static void setRewardedVideoReady(bool ready) {
        core::AdsMediation& ads = core::AdsMediation::instance();
        if (!ads.started()) {
            core::AdNetworkSettings settings;
            settings.active = true;
            settings.units[core::adKindIndex(core::AdKind::RewardedVideo)] = "rewarded";
            settings.kindActive[core::adKindIndex(core::AdKind::RewardedVideo)] = true;
            const core::LogCapture quiet;
            EXPECT_TRUE(ads.start({{core::kFirstAdNetwork, settings}}, ""));
        }
        if (ads.showing()) ads.closeAd();
        constexpr float kLongerThanLoading = 10.0f;
        ads.update(kLongerThanLoading);
        ASSERT_TRUE(ads.isRewardedVideoAvailable());
        if (!ready) {
            ASSERT_TRUE(ads.showRewardedVideo(nullptr));
        }
        ASSERT_EQ(ads.isRewardedVideoAvailable(), ready);
    }
    core::SceneObject& button(std::string_view name) { return *scene().findIncludingInactive(name); }
};

TEST_F(ContactsTest, SideContactMidChangeReturnsToTheStartingLaneAndCountsAStumble) {
    startRun(0.0f);
    emty::die = 0;
    box(tags::thanhchan, kRightLaneBlock, kBlockSize);
    swipeRight();
    ASSERT_TRUE(until([&] { return runner().anim(anim::touchship); }, 60));
    EXPECT_EQ(emty::die, 1);
    EXPECT_TRUE(Playermuving::isplay);
    ASSERT_TRUE(until([&] { return velocity().x == 0.0f && position().x == 0.0f; }, 60));
    frames(30);
    EXPECT_EQ(position().x, 0.0f) << "back on the lane it came from, never snapped to the target";
    EXPECT_FALSE(runner().touchtheship);
    // The next change works normally.
    swipeLeft();
    ASSERT_TRUE(until([&] { return position().x == -2.5f && velocity().x == 0.0f; }));
}

TEST_F(ContactsTest, SideContactsWithinATenthOfASecondCountOneStumble) {
    startRun(0.0f);
    emty::die = 0;
    // Two barrier sides in the same place: both are touched in the same physics step.
    box(tags::thanhchan, kRightLaneBlock, kBlockSize, "first");
    box(tags::ship, kRightLaneBlock, kBlockSize, "second");
    swipeRight();
    ASSERT_TRUE(until([&] { return runner().anim(anim::touchship); }, 60));
    frames(30);
    EXPECT_EQ(emty::die, 1) << "one stumble, not a catch";
    EXPECT_TRUE(Playermuving::isplay);
    EXPECT_EQ(position().x, 0.0f);
}

TEST_F(ContactsTest, SecondStumbleWhileTheOfficerIsCloseIsACatch) {
    struct Case {
        float gap; // game seconds between the two stumbles
        bool caught;
    };
    for (const Case c : {Case{0.6f, true}, Case{9.0f, false}}) {
        SCOPED_TRACE(c.gap);
        build({});
        startRun(0.0f);
        emty::die = 0;
        box(tags::thanhchan, kRightLaneBlock, kBlockSize);
        swipeRight();
        ASSERT_TRUE(until([&] { return emty::die == 1; }, 60));
        gameSeconds(c.gap);
        swipeRight();
        ASSERT_TRUE(until([&] { return runner().anim(anim::touchship); }, 60));
        EXPECT_EQ(crashed(), c.caught);
        EXPECT_EQ(UImanager::instance()->checkthedie, c.caught ? 1 : 0);
        EXPECT_EQ(emty::die, c.caught ? 0 : 1);
        if (c.caught) {
            EXPECT_TRUE(runner().anim(anim::cash)) << "caught by the officer";
            gameSeconds(0.5f);
            EXPECT_TRUE(runner().anim(anim::cut)) << "the crash pose is held against the animation";
        }
    }
}

TEST_F(ContactsTest, ARunFromTheMenuStartsWithTheCountAtOneSoOneStumbleIsACatch) {
    scene().time().timeScale = 1.0f;
    emty::die = 0; // as after an earlier run's drop-back: the run start sets it
    UImanager::instance()->play();
    ASSERT_TRUE(until([&] { return Playermuving::isplay; }, 120));
    EXPECT_EQ(Playermuving::speedmuving, 5.0f);
    EXPECT_EQ(emty::die, 1);
    Perencamera::instance()->playallgame(); // the rig's start routine, as its intro animation calls it
    ASSERT_TRUE(until([&] { return Playermuving::speedmuving == 16.0f && position().z > 1.0f; }, 120));
    EXPECT_EQ(emty::die, 1);
    box(tags::thanhchan, {2.5f, 1.8f, position().z + 100.0f}, kBlockSize);
    swipeRight();
    ASSERT_TRUE(until([&] { return !Playermuving::isplay; }, 60));
    EXPECT_TRUE(crashed());
    EXPECT_EQ(UImanager::instance()->checkthedie, 1);
}

TEST_F(ContactsTest, FrontContactCrashesAndHandsOver) {
    struct Case {
        bool videoReady;
        int countBefore; // 1: the officer catches first, then the runner's own crash
    };
    for (const Case c : {Case{false, 0}, Case{true, 0}, Case{false, 1}}) {
        SCOPED_TRACE(testing::Message() << "video " << c.videoReady << ", count " << c.countBefore);
        build({});
        startRun(0.0f);
        emty::die = c.countBefore;
        setRewardedVideoReady(c.videoReady);
        UImanager::coin = 10;
        const int wallet = managerdata::instance()->Getcoin();
        frontFaceAhead();
        ASSERT_TRUE(until([&] { return !Playermuving::isplay; }, 60));
        EXPECT_TRUE(crashed());
        EXPECT_FALSE(runner().anim(anim::jump));
        EXPECT_EQ(velocity().x, 0.0f);
        EXPECT_NEAR(velocity().y, 0.0f, 0.5f);
        EXPECT_EQ(Perencamera::height, 3.0f);
        EXPECT_FLOAT_EQ(Playermuving::gettranformofplayerforitemvantomuving, position().z);
        UImanager& flow = *UImanager::instance();
        EXPECT_EQ(flow.checkthedie, 1) << "handed over once";
        EXPECT_FALSE(flow.alowcall);
        EXPECT_TRUE(core::SavedStore::instance()->has("hd")) << "the first lost run ends the tutorial";
        EXPECT_GT(UImanager::coinmuving, 0);
        EXPECT_EQ(managerdata::instance()->getmuving(), UImanager::coinmuving) << "the best score is saved";
        EXPECT_EQ(managerdata::instance()->Getcoin(), wallet + 10) << "the run's coins are paid in once";
        EXPECT_TRUE(button("savemekeybtn").activeSelf());
        EXPECT_EQ(button("savemevid").activeSelf(), c.videoReady);
        EXPECT_EQ(emty::die, c.countBefore == 1 ? 0 : 1);
        // No forward motion, no score, no swipes after the crash.
        const float z = position().z;
        swipeLeft();
        frames(30);
        EXPECT_NEAR(position().z, z, 1e-4f);
        EXPECT_EQ(position().x, 0.0f);
    }
}

TEST_F(ContactsTest, ABoardAbsorbsOneHitAndLiftsTheRunner) {
    startRun(0.0f);
    Manageritem::van = true;
    runner().SetVan(true);
    core::SceneObject& face = frontFaceAhead();
    Makesupway::instance()->allemty.push_back(&face);
    const float faceZ = face.position().z;
    ASSERT_TRUE(until([&] { return !Playermuving::isplay; }, 60));
    EXPECT_NEAR(position().y, 3.5f, 1e-4f);
    EXPECT_FALSE(runner().anim(anim::die));
    EXPECT_TRUE(Manageritem::van) << "the board is still shown";
    gameSeconds(0.26f);
    EXPECT_TRUE(Playermuving::isplay) << "the track has cleared and play goes on";
    EXPECT_NEAR(face.position().z, faceZ - 300.0f, 1e-3f) << "the obstacles were sent 300 back";
    gameSeconds(0.1f);
    EXPECT_FALSE(Manageritem::van) << "the board is gone 0.31 s after the hit";
    EXPECT_FALSE(runner().anim(anim::van));
    EXPECT_EQ(UImanager::instance()->checkthedie, 0);
    // Without the board the next front contact crashes.
    gameSeconds(1.0f);
    frontFaceAhead();
    ASSERT_TRUE(until([&] { return !Playermuving::isplay; }, 60));
    EXPECT_TRUE(crashed());
}

TEST_F(ContactsTest, FrontContactDuringAFlightOnlySoundsTheSiren) {
    startRun(0.0f);
    Manageritem::baycoin = true;
    frontFaceAhead();
    frames(30);
    EXPECT_TRUE(Playermuving::isplay);
    EXPECT_FALSE(runner().anim(anim::die));
    EXPECT_EQ(UImanager::instance()->checkthedie, 0);
}

TEST_F(ContactsTest, WithoutAnOfficerStumblesAreNotCountedButCrashesStillEndTheRun) {
    build({.chaser = false});
    ASSERT_EQ(emty::instance(), nullptr);
    startRun(0.0f);
    box(tags::thanhchan, kRightLaneBlock, kBlockSize);
    swipeRight();
    ASSERT_TRUE(until([&] { return runner().anim(anim::touchship); }, 60));
    ASSERT_TRUE(until([&] { return velocity().x == 0.0f && position().x == 0.0f; }, 60));
    EXPECT_TRUE(Playermuving::isplay);
    frontFaceAhead();
    ASSERT_TRUE(until([&] { return !Playermuving::isplay; }, 60));
    EXPECT_TRUE(crashed());
    EXPECT_EQ(UImanager::instance()->checkthedie, 1);
}

TEST_F(ContactsTest, SideContactWithNoLaneChangeYetReversesNothingButStillStumbles) {
    startRun(0.0f);
    emty::die = 0;
    // A side face the runner stands against: a barrier side reaching into the middle lane.
    box(tags::cau, {0.7f, 1.8f, 100.0f}, {0.6f, 4.0f, 400.0f});
    frames(5);
    EXPECT_EQ(emty::die, 1);
    EXPECT_EQ(runner().lastvectoryx, 0.0f);
    EXPECT_TRUE(runner().touchtheship);
    // A stale mark of that contact does not cut short the next lane change (which would carry the
    // runner on into the side wall).
    scene().destroy(*scene().find("obstacle"));
    emty::die = 0;
    swipeLeft();
    ASSERT_TRUE(until([&] { return position().x == -2.5f && velocity().x == 0.0f; }));
    frames(30);
    EXPECT_EQ(position().x, -2.5f);
    EXPECT_EQ(emty::die, 0) << "no stumble against the side wall";
    EXPECT_TRUE(Playermuving::isplay);
}

TEST_F(ContactsTest, HeadshipEndsTheJetpackAndSnapsOntoTheLane) {
    startRun(0.0f);
    runner().object().setPosition({0.3f, 4.4f, 5.0f});
    frames(1);
    box(tags::headship, {0.0f, 1.6f, 100.0f}, {2.3f, 3.2f, 400.0f});
    Manageritem::baylongcoin = true;
    ASSERT_TRUE(until([&] { return !Manageritem::baylongcoin; }, 60));
    frames(3);
    EXPECT_EQ(position().x, 0.0f);
}

} // namespace
} // namespace runtest
