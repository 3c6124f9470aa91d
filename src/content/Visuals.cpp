#include "content/Visuals.hpp"

#include "core/scene/Scene.hpp"

namespace content::visuals {
namespace {

using core::PrimitiveShape;
using core::Vec3;

// The figure's proportions: hips at 0.82, shoulders at 1.48, so that with its head it stands
// about 1.8 tall, inside the runner's capsule.
constexpr float kHipY = 0.82f;
constexpr float kShoulderY = 1.48f;
constexpr float kTorsoDepth = 0.3f;
constexpr float kLegLength = 0.86f;
constexpr float kLegSpread = 0.13f; // each leg's distance from the middle, under the foot anchors
constexpr float kArmLength = 0.68f;

float headCentreY(const Figure& figure) { return kShoulderY + figure.headSize * 0.5f; }

} // namespace

void addPart(core::SceneObject& model, const Part& part) {
    core::SceneObject& holder = model.scene().create(part.name, &model);
    holder.add<core::Primitive>(part.shape, part.centre, part.size, part.colour).limb = part.limb;
}

void addParts(core::SceneObject& model, std::span<const Part> parts) {
    for (const Part& part : parts)
        addPart(model, part);
}

void addFigure(core::SceneObject& model, const Figure& f) {
    const float torsoHeight = kShoulderY - kHipY;
    const float torsoY = (kShoulderY + kHipY) * 0.5f;
    const float armX = (f.torsoWidth + f.limbWidth) * 0.5f;
    const float armY = kShoulderY - kArmLength * 0.5f;
    const Vec3 legSize{f.limbWidth, kLegLength, f.limbWidth};
    const Vec3 armSize{f.limbWidth * 0.8f, kArmLength, f.limbWidth * 0.8f}; // arms a little thinner
    const Part parts[] = {
        {"legleft", PrimitiveShape::Capsule, Vec3(-kLegSpread, kLegLength * 0.5f, 0.0f), legSize, f.legs,
         core::Limb::LeftLeg},
        {"legright", PrimitiveShape::Capsule, Vec3(kLegSpread, kLegLength * 0.5f, 0.0f), legSize, f.legs,
         core::Limb::RightLeg},
        {"body", f.torsoShape, Vec3(0.0f, torsoY, 0.0f), Vec3(f.torsoWidth, torsoHeight, kTorsoDepth), f.top},
        {"armleft", PrimitiveShape::Capsule, Vec3(-armX, armY, 0.0f), armSize, f.top, core::Limb::LeftArm},
        {"armright", PrimitiveShape::Capsule, Vec3(armX, armY, 0.0f), armSize, f.top, core::Limb::RightArm},
        {"headmesh", PrimitiveShape::Sphere, Vec3(0.0f, headCentreY(f), 0.0f), Vec3(f.headSize), f.head},
    };
    addParts(model, parts);
}

void addHeadParts(core::SceneObject& model, const Figure& figure, std::span<const Part> parts) {
    const Vec3 head{0.0f, headCentreY(figure), 0.0f};
    for (Part part : parts) {
        part.centre += head;
        addPart(model, part);
    }
}

} // namespace content::visuals
