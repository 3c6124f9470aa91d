#pragma once
// The parameters of an object's animation controller: named booleans and triggers that game code
// sets, a root-motion switch, and hand and foot reach (inverse kinematics) weights and targets.
// The behaviour's enabled flag switches the controller on and off. Each frame the AnimParamsSystem
// settles the parameters into a pose for the renderer, by the pose rules the game gave the
// controller, and runs the IK pass.
//
// A parameter's name is stored the first time it is set; setting it again allocates nothing.
// Reading a name never set gives false.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/base/Math.hpp"
#include "core/scene/Behaviour.hpp"

namespace core {

enum class IKGoal { LeftFoot, RightFoot, LeftHand, RightHand, Count };

// While `parameter` is set the controller shows `pose`, a number of the game's own. A controller's
// rules are read in order and the first whose parameter is set wins; when none is, it shows the
// resting pose.
struct PoseRule {
    std::string_view parameter;
    int pose = 0;
};
inline constexpr int kRestingPose = 0;

class AnimParams final : public Behaviour {
public:
    struct Parameter {
        std::string name;
        bool value = false;
        bool trigger = false;
    };

    // Parameters are made on first use, often in the middle of a run: room for as many as a
    // figure holds (the runner's come to about twenty) keeps those first uses from allocating.
    static constexpr std::size_t kParameterRoom = 32;
    AnimParams() { parameters_.reserve(kParameterRoom); }

    bool applyRootMotion = false;
    // The controller's IK pass: OnAnimatorIK on the object's behaviours each frame.
    bool ikPass = false;
    // Advance in real time (a controller that must run while the game is paused).
    bool realTime = false;

    bool getBool(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    // A trigger stays set until it is consumed or reset.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    // True once per setTrigger: reading it clears it.
    bool consumeTrigger(std::string_view name);
    const std::vector<Parameter>& parameters() const { return parameters_; }
    // { name: value } of every parameter, for the state dump.
    nlohmann::json toJson() const;

    float ikPositionWeight(IKGoal goal) const { return ik_[index(goal)].weight; }
    void setIKPositionWeight(IKGoal goal, float weight) { ik_[index(goal)].weight = clamp01(weight); }
    Vec3 ikPosition(IKGoal goal) const { return ik_[index(goal)].position; }
    void setIKPosition(IKGoal goal, const Vec3& position) { ik_[index(goal)].position = position; }

    // The rules are the game's constant tables: they outlive every controller.
    void setPoseRules(std::span<const PoseRule> rules) { poseRules_ = rules; }
    int pose() const { return pose_; }
    // Seconds the current pose has been held (scaled, or real with `realTime`).
    float poseTime() const { return poseTime_; }
    // Derives the pose from the parameters; called by the system once per frame.
    void settle(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Reach {
        float weight = 0.0f;
        Vec3 position{0.0f};
    };
    static std::size_t index(IKGoal goal) { return static_cast<std::size_t>(goal); }
    Parameter* find(std::string_view name);
    const Parameter* find(std::string_view name) const;
    Parameter& findOrAdd(std::string_view name, bool trigger);
    int derivePose() const;

    std::vector<Parameter> parameters_;
    std::array<Reach, static_cast<std::size_t>(IKGoal::Count)> ik_{};
    std::span<const PoseRule> poseRules_;
    int pose_ = kRestingPose;
    float poseTime_ = 0.0f;
};

} // namespace core
