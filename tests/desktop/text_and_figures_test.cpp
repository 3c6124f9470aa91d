// The texts' decoding and the figures' poses, without a window.

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <cmath>
#include <vector>

#include "core/anim/AnimParams.hpp"
#include "core/engine/EngineSystems.hpp"
#include "core/scene/Scene.hpp"
#include "render/FigureAnimator.hpp"
#include "render/Utf8.hpp"

namespace {

// A byte that fits no valid sequence costs one replacement character of its own, and decoding goes
// on at the next byte, so the z after a lone 0x80 survives.
TEST(Texts, DecodeUtf8AndShowMalformedBytesAsTheReplacementCharacter) {
    struct Case {
        const char* what;
        std::string text;
        std::u32string decoded;
    };
    const char32_t bad = render::kReplacementCharacter;
    // The last two cases have well-shaped bytes but forbidden values: C0 AF would combine to
    // U+002F, which fits in one byte, and ED A0 80 to U+D800, a surrogate. They are refused byte
    // by byte, giving two and three replacements rather than one for the whole sequence.
    const Case cases[] = {
        {"plain", "Coin 42", U"Coin 42"},
        {"Vietnamese", "Vượt", U"Vượt"},
        {"four bytes", "\xF0\x9F\x8F\x86", U"\U0001F3C6"},
        {"lone continuation", "a\x80z", std::u32string{U'a', bad, U'z'}},
        {"cut short", "x\xE1\xBB", std::u32string{U'x', bad, bad}},
        {"overlong", "\xC0\xAF", std::u32string{bad, bad}},
        {"surrogate", "\xED\xA0\x80", std::u32string{bad, bad, bad}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(render::decodeUtf8(c.text), c.decoded) << c.what;
}

// The figure animator's poses: a stride whose legs and arms swing opposite, bones that turn about
// their joints with the shin carried by the thigh, a change of pose blended over a few frames, and
// a stride in step with how fast the figure moves.
class FigureAnimation : public ::testing::Test {
protected:
    // The blend test sets "jump" while "play" is still true and expects the jumping pose, so a
    // jump has to win when both hold.
    static constexpr core::PoseRule kRules[] = {{"jump", static_cast<int>(core::FigurePose::Jumping)},
                                                {"play", static_cast<int>(core::FigurePose::Running)}};
    void SetUp() override {
        core::installEngineSystems(scene);
        scene.build([&] {
            controller = &scene.create("figure").add<core::AnimParams>();
            controller->setPoseRules(kRules);
        });
        controller->setBool("play", true);
        tick();
    }
    // Scene and clock advance by the same step, so the time handed to the animator matches the
    // frames the scene has run.
    void tick() {
        scene.tick(kFrame);
        time += kFrame;
    }
    // Asking for a pose does not move the clock, but it does advance the animator's own state by
    // kFrame, so call it once per simulated frame.
    render::Posture pose(float z) { return animator.pose(*controller, core::Vec3(0.0f, 0.0f, z), time, kFrame); }

    static constexpr float kFrame = 1.0f / 60.0f;
    core::Scene scene{1};
    core::AnimParams* controller = nullptr;
    render::FigureAnimator animator;
    double time = 0.0;
};

TEST_F(FigureAnimation, RunningLegsAndArmsSwingOppositeAndTheBonesTurnAboutTheirJoints) {
    using core::Limb;
    // The last argument is the part of the stride already covered, here a fifth.
    const render::Posture p = render::poseFigure(core::FigurePose::Running, 0.0f, 0.2f);
    EXPECT_NE(p.bendOf(Limb::LeftThigh), 0.0f);
    EXPECT_NEAR(p.bendOf(Limb::LeftThigh), -p.bendOf(Limb::RightThigh), 1e-5f) << "half a stride apart";
    EXPECT_LT(p.bendOf(Limb::LeftThigh) * p.bendOf(Limb::LeftUpperArm), 0.0f) << "each arm against its leg";

    // a thigh swung forward keeps its hip and sends the knee forward; the shin goes with it
    render::Posture forward;
    // Only the thigh is bent, so whatever the shin does in the checks below comes from the thigh
    // carrying it.
    forward.bend[static_cast<std::size_t>(Limb::LeftThigh)] = -0.6f;
    const render::Joints joints;
    const auto bones = render::bonesOf(forward, joints);
    // Gives the place to which a bone's matrix takes a joint's rest position. Asking two bones
    // about the same joint shows whether they still meet there.
    const auto moved = [&](Limb bone, Limb joint) {
        return core::Vec3(bones[static_cast<std::size_t>(bone)] *
                          core::Vec4(joints.at[static_cast<std::size_t>(joint)], 1.0f));
    };
    const core::Vec3 hip = joints.at[static_cast<std::size_t>(Limb::LeftThigh)];
    EXPECT_NEAR(glm::distance(moved(Limb::LeftThigh, Limb::LeftThigh), hip), 0.0f, 1e-5f);
    // The shin's joint is the knee. Here the thigh's matrix moves it, and the shin's own matrix
    // must put it in the same place or the leg comes apart.
    const core::Vec3 knee = moved(Limb::LeftThigh, Limb::LeftShin);
    EXPECT_GT(knee.z, 0.15f) << "the knee goes forward";
    EXPECT_NEAR(glm::distance(moved(Limb::LeftShin, Limb::LeftShin), knee), 0.0f, 1e-5f) << "the shin hangs from it";
    EXPECT_NEAR(
        glm::distance(moved(Limb::RightShin, Limb::RightShin), joints.at[static_cast<std::size_t>(Limb::RightShin)]),
        0.0f, 1e-5f)
        << "the other leg stays";
}

TEST_F(FigureAnimation, AChangeOfPoseIsBlendedOverAFewFramesRatherThanSnapped) {
    const auto thigh = [](const render::Posture& p) { return p.bendOf(core::Limb::LeftThigh); };
    // Taken before the jump is set, so the animator has a running pose to blend from. Every pose
    // in this test is at z = 0, which keeps the stride still and leaves the blend as the only
    // thing moving the thigh.
    const float running = thigh(pose(0.0f));
    controller->setBool("jump", true);
    tick();
    const float jumping = thigh(render::poseFigure(core::FigurePose::Jumping, 0.0f, 0.0f));
    std::vector<float> seen;
    // The extra kFrame makes the last sample fall at or after the end of the blend.
    for (float t = 0.0f; t < render::FigureAnimator::kBlendSeconds + kFrame; t += kFrame) {
        seen.push_back(thigh(pose(0.0f)));
        tick();
    }
    // Eight samples need a blend longer than six frames, a tenth of a second; with fewer, the loop
    // below would prove little.
    ASSERT_GE(seen.size(), 8u);
    EXPECT_NE(seen.front(), jumping) << "not snapped on the first frame";
    // The first and last samples have their own checks. The product is positive when the thigh has
    // left running towards jumping, and the second test rules out overshoot. With running at 0.2
    // and jumping at -0.4, say, a sample of -0.1 gives -0.3 * -0.6 > 0 and 0.3 < 0.6.
    for (std::size_t i = 1; i + 1 < seen.size(); ++i)
        EXPECT_TRUE((seen[i] - running) * (jumping - running) > 0.0f &&
                    std::fabs(seen[i] - running) < std::fabs(jumping - running) + 1e-4f)
            << "frame " << i << " lies between the two poses";
    EXPECT_NEAR(seen.back(), jumping, 1e-4f) << "and arrives within the blend";
}

TEST_F(FigureAnimation, TheStrideKeepsStepWithHowFastTheFigureMoves) {
    // A new animator for each speed starts the stride from zero, with nothing carried over from
    // the previous run.
    const auto strideAfter = [&](float speed) {
        render::FigureAnimator fresh;
        float z = 0.0f;
        render::Posture p;
        // Ten poses span only nine moves, since the first is taken at z = 0 and the last step of z
        // is never shown. That is why the slow speed divides by nine frames.
        for (int frame = 0; frame < 10; ++frame, z += speed * kFrame)
            p = fresh.pose(*controller, core::Vec3(0.0f, 0.0f, z), time, kFrame);
        return p;
    };
    // a tenth of a stride at one speed shows the pose a fifth of a stride in at twice the speed
    const float slow = render::FigureAnimator::kStrideLength * 0.1f / (9.0f * kFrame);
    const float at = strideAfter(2.0f * slow).bendOf(core::Limb::LeftThigh);
    EXPECT_NEAR(at, render::poseFigure(core::FigurePose::Running, 0.0f, 0.2f).bendOf(core::Limb::LeftThigh), 1e-3f);
    EXPECT_NEAR(strideAfter(slow).bendOf(core::Limb::LeftThigh),
                render::poseFigure(core::FigurePose::Running, 0.0f, 0.1f).bendOf(core::Limb::LeftThigh), 1e-3f);
    // Ten frames of time pass here without any distance, so a stride driven by the clock would
    // fail.
    EXPECT_NEAR(strideAfter(0.0f).bendOf(core::Limb::LeftThigh),
                render::poseFigure(core::FigurePose::Running, 0.0f, 0.0f).bendOf(core::Limb::LeftThigh), 1e-3f)
        << "standing still does not stride";
}

} // namespace
