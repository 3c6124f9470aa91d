// Animation parameters: booleans and triggers, the pose they settle into, and the IK pass.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/anim/AnimParams.hpp"
#include "core/engine/EngineSystems.hpp"
#include "core/scene/Scene.hpp"
#include "support/HeapCounter.hpp"

namespace {

using core::AnimParams;
using core::Scene;

// Drives AnimParams directly and through scene ticks. Parameters can be set and read at once, so
// the first test needs only a bare scene; pose and IK calls come out of scene.tick, so the other
// two call core::installEngineSystems first. Their usual round is to change parameters or
// switches, tick one kFrame, then read the pose, its clock or the list the recorders share.
constexpr float kFrame = 1.0f / 60.0f;

TEST(AnimParams, BooleansReadBackAndTriggersAreConsumedOnce) {
    Scene scene;
    auto& anim = scene.create("Player").add<AnimParams>();
    EXPECT_FALSE(anim.getBool("jump")) << "a parameter never set reads false";
    anim.setBool("jump", true);
    anim.setBool("nam", false);
    EXPECT_TRUE(anim.getBool("jump"));
    EXPECT_FALSE(anim.getBool("Jump")) << "names are case-sensitive";

    EXPECT_FALSE(anim.consumeTrigger("Close"));
    anim.setTrigger("Close");
    anim.setTrigger("Close");
    EXPECT_TRUE(anim.consumeTrigger("Close"));
    EXPECT_FALSE(anim.consumeTrigger("Close")) << "two sets before a read still fire once";
    anim.setTrigger("Close");
    anim.resetTrigger("Close");
    EXPECT_FALSE(anim.consumeTrigger("Close"));

    // A trigger that was consumed or reset keeps its entry and shows as false. Asking for "Jump"
    // added no entry, so three names remain.
    EXPECT_EQ(anim.toJson(), (nlohmann::json{{"jump", true}, {"nam", false}, {"Close", false}}));
    EXPECT_EQ(anim.parameters().size(), 3u) << "setting a name again reuses its entry";

    const std::size_t before = testsupport::heapAllocations();
    for (int frame = 0; frame < 100; ++frame) {
        anim.setBool("jump", frame % 2 == 0);
        anim.setTrigger("Close");
        EXPECT_TRUE(anim.consumeTrigger("Close"));
        EXPECT_EQ(anim.getBool("jump"), frame % 2 == 0);
    }
    EXPECT_EQ(testsupport::heapAllocations(), before) << "a name once set costs nothing to set again";
}

TEST(AnimParams, ParametersSettleIntoThePoseOfTheFirstRuleThatHolds) {
    Scene scene;
    core::installEngineSystems(scene);
    // A controller's rules, as a game hands them over: a fall shows over a wave, a wave over a walk.
    constexpr int kWalk = 1, kWave = 2, kFall = 3;
    static constexpr core::PoseRule kRules[] = {{"fall", kFall}, {"wave", kWave}, {"walk", kWalk}};
    auto& anim = scene.create("figure").add<AnimParams>();
    anim.setBool("walk", true);
    scene.tick(kFrame);
    EXPECT_EQ(anim.pose(), core::kRestingPose) << "without rules a controller rests";
    anim.setPoseRules(kRules);
    struct Case {
        std::vector<const char*> set;
        int pose;
    };
    // Rule order decides, not the order of setting: with fall and walk both true, fall comes first
    // in kRules and wins although walk was set last. No rule names sit, so the figure rests.
    const Case cases[] = {
        {{}, core::kRestingPose},      {{"walk"}, kWalk}, {{"walk", "wave"}, kWave}, {{"fall", "walk"}, kFall},
        {{"sit"}, core::kRestingPose},
    };
    for (const Case& c : cases) {
        // Clears what earlier cases left on, or the fall of the fourth case would still show in
        // the sit case. Setting existing names adds no entries, so the list does not grow under
        // the loop.
        for (const auto& p : anim.parameters())
            anim.setBool(p.name, false);
        for (const char* name : c.set)
            anim.setBool(name, true);
        scene.tick(kFrame);
        EXPECT_EQ(anim.pose(), c.pose) << (c.set.empty() ? "nothing" : c.set.back());
    }
    // The sit case left the pose at rest, so this tick enters the fall pose with its clock at 0.
    // Then 30 frames of 1/60 s at half speed make 30 / 60 * 0.5 = 0.25 s.
    anim.setBool("fall", true);
    scene.tick(kFrame);
    scene.time().timeScale = 0.5f;
    for (int i = 0; i < 30; ++i)
        scene.tick(kFrame);
    EXPECT_NEAR(anim.poseTime(), 0.25f, 1e-4f) << "a held pose counts scaled time";
    anim.setBool("fall", false);
    anim.setBool("walk", true);
    scene.tick(kFrame);
    EXPECT_EQ(anim.pose(), kWalk);
    EXPECT_EQ(anim.poseTime(), 0.0f) << "a new pose starts its clock";
}

// Appends its id to a list shared by several recorders. The pointer starts null and is followed
// without a check, so calls must be set before an IK pass can reach the recorder.
struct IKRecorder : core::Behaviour {
    std::vector<std::string>* calls = nullptr;
    std::string id;
    void OnAnimatorIK() override { calls->push_back(id); }
};

TEST(AnimParams, TheIKPassReachesTheObjectsLiveBehavioursOnlyWhileIKIsOn) {
    Scene scene;
    core::installEngineSystems(scene);
    std::vector<std::string> calls;
    core::SceneObject& runner = scene.create("nvgirl");
    auto& anim = runner.add<AnimParams>();
    auto& hands = runner.add<IKRecorder>();
    hands.calls = &calls;
    hands.id = "hands";
    auto& off = runner.add<IKRecorder>();
    off.calls = &calls;
    off.id = "off";
    off.setEnabled(false);
    auto& elsewhere = scene.create("police").add<IKRecorder>();
    elsewhere.calls = &calls;
    elsewhere.id = "elsewhere";
    anim.setIKPositionWeight(core::IKGoal::RightHand, 1.5f);
    EXPECT_EQ(anim.ikPositionWeight(core::IKGoal::RightHand), 1.0f) << "weights are 0..1";

    scene.tick(kFrame);
    EXPECT_TRUE(calls.empty()) << "IK pass off";
    anim.ikPass = true;
    scene.tick(kFrame);
    scene.tick(kFrame);
    EXPECT_EQ(calls, (std::vector<std::string>{"hands", "hands"}));
    anim.setEnabled(false); // the controller switched off
    scene.tick(kFrame);
    EXPECT_EQ(calls.size(), 2u);
    // With anim on again, the inactive object alone holds the count at 2; the last tick then makes
    // it 3.
    anim.setEnabled(true);
    runner.setActive(false);
    scene.tick(kFrame);
    EXPECT_EQ(calls.size(), 2u);
    runner.setActive(true);
    scene.tick(kFrame);
    EXPECT_EQ(calls.size(), 3u);
}

} // namespace
