// The poses the runner's character and the officer show, from the parameters the rules set.

#include <vector>

#include "RunnerFixture.hpp"
#include "core/anim/AnimParams.hpp"
#include "game/Vocabulary.hpp"
#include "run/FigurePoses.hpp"

namespace runtest {
namespace {

// Sets named animation parameters on a controller and checks which pose it settles on, for the
// runner's character and for the officer. Each test hands its controller and a table of cases to
// expectPoses, which applies a case, settles the controller and compares the pose number. Cases
// that set several parameters at once pin down which one wins.
struct Case {
    std::vector<std::string_view> set;
    FigurePose pose;
};

class FigurePoses : public RunnerScene {
protected:
    void expectPoses(core::AnimParams& controller, const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            // Parameters keep their values between cases, so a leftover "die" would decide the
            // next pose; clearing them first makes each case stand alone.
            for (const auto& p : controller.parameters())
                controller.setBool(p.name, false);
            for (const std::string_view name : c.set)
                controller.setBool(name, true);
            controller.settle(0.0f); // the frame's settling, without the run's rules changing the parameters
            // The pose is held as an int, hence the cast. The message names the case's last
            // parameter, which in these tables is the one that decides the pose, so keep it last
            // when adding a case.
            EXPECT_EQ(controller.pose(), static_cast<int>(c.pose)) << (c.set.empty() ? "nothing" : c.set.back());
        }
    }
};

TEST_F(FigurePoses, TheCharacterShowsItsPoseByPriority) {
    // The pointer is dereferenced next, so a null must end the test here.
    ASSERT_NE(runner().animationPlayer, nullptr);
    // The pairs give the order: "bay" beats "van", "downhavevan" beats "jump", "touchship" beats
    // "nam", "die" beats "jump" and "cash" beats "die".
    expectPoses(*runner().animationPlayer, {
                                               {{}, FigurePose::Idle},
                                               {{anim::play}, FigurePose::Running},
                                               {{anim::play, anim::jump}, FigurePose::Jumping},
                                               {{anim::play, anim::bay}, FigurePose::Flying},
                                               {{anim::play, anim::flylong}, FigurePose::Flying},
                                               {{anim::play, anim::van}, FigurePose::Boarding},
                                               {{anim::play, anim::van, anim::bay}, FigurePose::Flying},
                                               {{anim::play, anim::nam}, FigurePose::Rolling},
                                               {{anim::play, anim::jump, anim::downhavevan}, FigurePose::Rolling},
                                               {{anim::play, anim::cut}, FigurePose::Stumbling},
                                               {{anim::play, anim::nam, anim::touchship}, FigurePose::Stumbling},
                                               {{anim::play, anim::jump, anim::die}, FigurePose::Crashed},
                                               {{anim::die, anim::cash}, FigurePose::Caught},
                                           });
}

TEST_F(FigurePoses, TheOfficerShowsHisCatchOverHisJumpAndHisJumpOverHisRun) {
    auto* controller = scene().findIncludingInactive("emty")->get<core::AnimParams>();
    ASSERT_NE(controller, nullptr);
    // "cut" means a catch on this controller, while on the runner's it gives the stumbling pose.
    expectPoses(*controller, {
                                 {{}, FigurePose::Idle},
                                 {{anim::play}, FigurePose::Running},
                                 {{anim::play, anim::jump}, FigurePose::Jumping},
                                 {{anim::play, anim::jump, anim::cut}, FigurePose::Catching},
                             });
}

} // namespace
} // namespace runtest
