#pragma once
// The figures of the yard, the runner's characters and the officer: a body on two legs (thigh and
// shin, a shoe at the foot), two arms (upper arm and forearm, a hand at the end) and a head with a
// face, each a part of its own at the joint it turns about, so the front end's animator can pose
// them. Each character is told apart at a glance by its build, its clothes' colours and its head:
// hair, a ponytail, a bear's ears and muzzle, a white beard under a red hat, a police cap.

#include <span>

#include "core/base/Math.hpp"
#include "core/scene/Model.hpp"

namespace core {
class SceneObject;
}

namespace content::visuals {

struct FigureLook;
// Details drawn onto a part: the head's hair and face, the body's trim.
using FigureDetail = void (*)(core::MeshBuilder&, const FigureLook&);

struct FigureLook {
    float torsoWidth;
    float torsoDepth;
    float limbWidth; // of the legs; the arms are a little thinner
    float headSize;  // across
    core::Colour skin;
    core::Colour top;    // the body
    core::Colour sleeve; // the arms
    core::Colour legs;
    core::Colour shoes;
    core::Colour soles;
    core::Colour hair;
    FigureDetail head; // hair, ears, a hat
    FigureDetail body; // a stripe, a belt, a badge
};

// The figure's joints in the model's frame (its feet at the origin, facing +z), and its height.
inline constexpr float kHipHeight = 0.82f;
inline constexpr float kKneeHeight = 0.44f;
inline constexpr float kShoulderHeight = 1.4f;
inline constexpr float kElbowHeight = 1.12f;
inline constexpr float kNeckHeight = 1.44f;

// The eyes, nose and mouth every figure has, on a head `size` across centred at `centre`.
void addFace(core::MeshBuilder& b, const core::Vec3& centre, float size, const core::Colour& skin);

// Adds the figure's parts to `model`: one mesh per bone for this look.
template <const FigureLook& Look> void addFigure(core::SceneObject& model);

// What addFigure does once it has the look's meshes, one per bone (Body, Head, left thigh, left
// shin, right thigh, right shin, left upper arm, left forearm, right upper arm, right forearm).
void addFigureParts(core::SceneObject& model, const FigureLook& look, std::span<const core::MeshSource> bones);
// The mesh of one bone of a figure, in the frame of its joint.
void buildBone(core::MeshBuilder& b, const FigureLook& look, core::Limb bone);

template <const FigureLook& Look, core::Limb Bone> void buildBoneOf(core::MeshBuilder& b) { buildBone(b, Look, Bone); }

template <const FigureLook& Look> void addFigure(core::SceneObject& model) {
    using core::Limb;
    static constexpr core::MeshSource kBones[] = {
        core::MeshSource(&buildBoneOf<Look, Limb::Body>),
        core::MeshSource(&buildBoneOf<Look, Limb::Head>),
        core::MeshSource(&buildBoneOf<Look, Limb::LeftThigh>),
        core::MeshSource(&buildBoneOf<Look, Limb::LeftShin>),
        core::MeshSource(&buildBoneOf<Look, Limb::RightThigh>),
        core::MeshSource(&buildBoneOf<Look, Limb::RightShin>),
        core::MeshSource(&buildBoneOf<Look, Limb::LeftUpperArm>),
        core::MeshSource(&buildBoneOf<Look, Limb::LeftForearm>),
        core::MeshSource(&buildBoneOf<Look, Limb::RightUpperArm>),
        core::MeshSource(&buildBoneOf<Look, Limb::RightForearm>),
    };
    addFigureParts(model, Look, kBones);
}

// The looks of the catalogue's characters and of the officer.
extern const FigureLook kNvchinhLook;
extern const FigureLook kNvgirlLook;
extern const FigureLook kNvgauLook;
extern const FigureLook kSantaLook;
extern const FigureLook kOfficerLook;

} // namespace content::visuals
