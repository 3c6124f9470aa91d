#pragma once
// The poses the run's figures show (the runner's characters and the officer) and the rules that
// pick them from each controller's parameters, highest priority first. The app hands each
// controller its rules when it builds the figure; the renderer draws the pose.

#include "core/anim/AnimParams.hpp"
#include "game/Vocabulary.hpp"

enum class FigurePose : int {
    Idle = core::kRestingPose,
    Running,
    Jumping, // also flying
    Rolling,
    Stumbling,
    Crashed,
    Caught,   // the runner in the officer's hands
    Catching, // the officer grabbing the runner
};

namespace figureposes {

constexpr core::PoseRule rule(std::string_view parameter, FigurePose pose) {
    return {parameter, static_cast<int>(pose)};
}

// A caught or crashed runner shows that whatever else is still set; a roll or a stumble shows over
// the running pose, and a roll on a board over a jump.
inline constexpr core::PoseRule kRunner[] = {
    rule(anim::cash, FigurePose::Caught),     rule(anim::die, FigurePose::Crashed),
    rule(anim::cut, FigurePose::Stumbling),   rule(anim::touchship, FigurePose::Stumbling),
    rule(anim::nam, FigurePose::Rolling),     rule(anim::downhavevan, FigurePose::Rolling),
    rule(anim::jump, FigurePose::Jumping),    rule(anim::bay, FigurePose::Jumping),
    rule(anim::flylong, FigurePose::Jumping), rule(anim::play, FigurePose::Running),
};

// The officer's catch shows over his jump, his jump over his run.
inline constexpr core::PoseRule kOfficer[] = {
    rule(anim::cut, FigurePose::Catching),
    rule(anim::jump, FigurePose::Jumping),
    rule(anim::play, FigurePose::Running),
};

} // namespace figureposes
