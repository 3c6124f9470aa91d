#pragma once
// Frame step 6, after the tweens: lets every live controller settle its parameters into a pose,
// then runs the IK pass: OnAnimatorIK on the live behaviours of each object whose controller has
// its IK pass on. Controllers register themselves while they are active and enabled.

#include <vector>

#include "core/scene/Scene.hpp"

namespace core {

class AnimParams;

class AnimParamsSystem final : public FrameSystem {
public:
    void add(AnimParams& params);
    void remove(const AnimParams& params);

    void advance(Scene& scene) override;

private:
    std::vector<AnimParams*> live_;
    std::vector<AnimParams*> passing_; // this frame's IK pass, safe from (un)registration meanwhile
};

} // namespace core
