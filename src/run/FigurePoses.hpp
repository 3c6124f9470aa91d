#pragma once
// The poses the run's figures show (the runner's characters and the officer) and the rules that
// pick them from each controller's parameters, highest priority first. The app hands each
// controller its rules when it builds the figure; the renderer draws the pose.

#include "core/anim/FigurePose.hpp"
#include "game/Vocabulary.hpp"

using FigurePose = core::FigurePose;

namespace figureposes {

constexpr core::PoseRule rule(std::string_view parameter, FigurePose pose) {
    return {parameter, static_cast<int>(pose)};
}

// A caught or crashed runner shows that whatever else is still set; a roll or a stumble shows over
// the running pose, a roll on a board over a jump, a jump over a flight and a flight over a board.
inline constexpr core::PoseRule kRunner[] = {
    rule(anim::cash, FigurePose::Caught),    rule(anim::die, FigurePose::Crashed),
    rule(anim::cut, FigurePose::Stumbling),  rule(anim::touchship, FigurePose::Stumbling),
    rule(anim::nam, FigurePose::Rolling),    rule(anim::downhavevan, FigurePose::Rolling),
    rule(anim::jump, FigurePose::Jumping),   rule(anim::bay, FigurePose::Flying),
    rule(anim::flylong, FigurePose::Flying), rule(anim::van, FigurePose::Boarding),
    rule(anim::play, FigurePose::Running),
};

// The officer's catch shows over his jump, his jump over his run.
inline constexpr core::PoseRule kOfficer[] = {
    rule(anim::cut, FigurePose::Catching),
    rule(anim::jump, FigurePose::Jumping),
    rule(anim::play, FigurePose::Running),
};

} // namespace figureposes
