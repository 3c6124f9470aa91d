#include "content/FigureLooks.hpp"

#include <array>
#include <string_view>

#include <glm/gtc/matrix_transform.hpp>

#include "content/Visuals.hpp"
#include "core/scene/Scene.hpp"

namespace content::visuals {
namespace {

using core::Colour;
using core::Limb;
using core::Mat4;
using core::MeshBuilder;
using core::Vec2;
using core::Vec3;

// The body from the hips up to the shoulders' tops, and the head above the neck.
constexpr float kTorsoHeight = kNeckHeight - kHipHeight + 0.02f;
constexpr float kThighLength = kHipHeight - kKneeHeight;
constexpr float kUpperArmLength = kShoulderHeight - kElbowHeight;

float armWidth(const FigureLook& f) { return f.limbWidth * 0.82f; }
float hipX(const FigureLook& f) { return f.torsoWidth * 0.24f; }
float shoulderX(const FigureLook& f) { return (f.torsoWidth + armWidth(f)) * 0.5f - 0.01f; }
// Where the head's middle is, above the neck.
Vec3 headCentre(const FigureLook& f) { return {0.0f, f.headSize * 0.56f, 0.01f}; }
// The parts are bevelled boxes: round enough at a phone's size, and few triangles to set up.
void rounded(MeshBuilder& b, const Vec3& centre, const Vec3& size, float radius, const core::Paint& paint) {
    b.roundedBox(centre, size, radius, paint, 1);
}

// A flat patch on a face, seen from the front (+z).
void patch(MeshBuilder& b, const Vec3& centre, float width, float height, const core::Paint& paint) {
    const float w = width * 0.5f, h = height * 0.5f;
    b.panel(centre + Vec3(-w, -h, 0.0f), centre + Vec3(w, -h, 0.0f), centre + Vec3(w, h, 0.0f),
            centre + Vec3(-w, h, 0.0f), paint);
}

void body(MeshBuilder& b, const FigureLook& f) {
    // the top of the trousers over the hips, the body above, the neck
    rounded(b, Vec3(0.0f, 0.03f, 0.0f), Vec3(f.torsoWidth * 0.92f, 0.18f, f.torsoDepth * 0.96f), 0.05f, f.legs);
    rounded(b, Vec3(0.0f, 0.1f + (kTorsoHeight - 0.1f) * 0.5f, 0.0f),
            Vec3(f.torsoWidth, kTorsoHeight - 0.1f, f.torsoDepth), f.torsoDepth * 0.3f, f.top);
    if (f.body) f.body(b, f);
}

void head(MeshBuilder& b, const FigureLook& f) {
    const Vec3 c = headCentre(f);
    // the head is the one part rounded in two steps: it is what a player looks at
    b.roundedBox(c, Vec3(f.headSize, f.headSize * 1.05f, f.headSize * 0.95f), f.headSize * 0.36f, f.skin,
                 b.detailed() ? 2 : 1);
    if (b.detailed()) addFace(b, c, f.headSize, f.skin);
    if (f.head) f.head(b, f);
}

void thigh(MeshBuilder& b, const FigureLook& f) {
    rounded(b, Vec3(0.0f, -kThighLength * 0.48f, 0.0f), Vec3(f.limbWidth, kThighLength + 0.04f, f.limbWidth * 1.05f),
            f.limbWidth * 0.3f, f.legs);
}

// The shin with the shoe at its foot, whose sole touches the ground when the leg is straight.
void shin(MeshBuilder& b, const FigureLook& f) {
    const float w = f.limbWidth;
    rounded(b, Vec3(0.0f, -0.17f, 0.0f), Vec3(w * 0.9f, 0.36f, w * 0.95f), w * 0.3f, f.legs);
    b.box(Vec3(0.0f, -kKneeHeight + 0.075f, 0.045f), Vec3(w * 1.02f, 0.1f, 0.28f), f.shoes);
    b.box(Vec3(0.0f, -kKneeHeight + 0.015f, 0.045f), Vec3(w * 1.05f, 0.03f, 0.29f), f.soles);
}

void upperArm(MeshBuilder& b, const FigureLook& f) {
    const float w = armWidth(f);
    rounded(b, Vec3(0.0f, -kUpperArmLength * 0.45f, 0.0f), Vec3(w, kUpperArmLength + 0.04f, w), w * 0.35f, f.sleeve);
}

// The forearm with the hand at its end.
void forearm(MeshBuilder& b, const FigureLook& f) {
    const float w = armWidth(f);
    rounded(b, Vec3(0.0f, -0.1f, 0.0f), Vec3(w * 0.92f, 0.22f, w * 0.92f), w * 0.3f, f.sleeve);
    b.box(Vec3(0.0f, -0.26f, 0.01f), Vec3(w * 0.85f, 0.11f, w * 0.75f), f.skin);
}

// --- The characters' own details --------------------------------------------------------------

// Ears at the sides of a human head.
void ears(MeshBuilder& b, const FigureLook& f) {
    const Vec3 c = headCentre(f);
    for (const float side : {-1.0f, 1.0f})
        b.box(c + Vec3(side * f.headSize * 0.5f, -0.01f, 0.0f), Vec3(0.05f, 0.09f, 0.07f), f.skin);
}

// Hair over the crown and the back of the head, down to the ears.
void hairCap(MeshBuilder& b, const FigureLook& f, float depth) {
    const Vec3 c = headCentre(f);
    const float s = f.headSize;
    rounded(b, c + Vec3(0.0f, s * 0.28f, -0.015f), Vec3(s * 1.08f, s * 0.5f, s * 1.04f), s * 0.22f, f.hair);
    rounded(b, c + Vec3(0.0f, s * 0.04f, -s * 0.3f), Vec3(s * 1.06f, s * depth, s * 0.46f), s * 0.18f, f.hair);
}

// The lad: short dark hair with a tuft up front, an orange jacket with a white zip, a yellow
// backpack.
void nvchinhHead(MeshBuilder& b, const FigureLook& f) {
    ears(b, f);
    hairCap(b, f, 0.55f);
    const Vec3 c = headCentre(f);
    if (b.detailed())
        for (const float x : {-0.08f, 0.0f, 0.08f})
            b.box(c + Vec3(x, f.headSize * 0.5f, f.headSize * 0.28f), Vec3(0.07f, 0.07f, 0.1f), f.hair);
}
void nvchinhBody(MeshBuilder& b, const FigureLook& f) {
    const float front = f.torsoDepth * 0.5f;
    b.box(Vec3(0.0f, 0.38f, front + 0.005f), Vec3(0.045f, 0.5f, 0.02f), palette::white);
    rounded(b, Vec3(0.0f, 0.38f, -front - 0.08f), Vec3(f.torsoWidth * 0.72f, 0.42f, 0.17f), 0.05f, palette::topYellow);
    if (b.detailed())
        for (const float side : {-1.0f, 1.0f})
            b.box(Vec3(side * f.torsoWidth * 0.3f, 0.52f, front + 0.004f), Vec3(0.045f, 0.2f, 0.02f), palette::black);
}

// The girl: purple hair with a fringe, a long ponytail with a pink band, a yellow top and a pink
// skirt over purple leggings.
void nvgirlHead(MeshBuilder& b, const FigureLook& f) {
    ears(b, f);
    hairCap(b, f, 0.7f);
    const Vec3 c = headCentre(f);
    const float s = f.headSize;
    rounded(b, c + Vec3(0.0f, s * 0.33f, s * 0.4f), Vec3(s * 0.9f, s * 0.16f, s * 0.14f), 0.03f, f.hair);
    b.cylinder(c + Vec3(0.0f, s * 0.18f, -s * 0.55f), 0.1f, 0.06f, palette::pink, 8);
    const MeshBuilder::Frame tail(
        b, glm::rotate(glm::translate(Mat4(1.0f), c + Vec3(0.0f, 0.0f, -s * 0.62f)), 0.35f, Vec3(1.0f, 0.0f, 0.0f)));
    b.capsule(Vec3(0.0f, -0.1f, 0.0f), 0.12f, 0.36f, f.hair, b.detailed() ? 8 : 6);
}
void nvgirlBody(MeshBuilder& b, const FigureLook& f) {
    const Vec2 skirt[] = {{f.torsoWidth * 0.62f, -0.08f}, {f.torsoWidth * 0.5f, 0.14f}};
    b.lathe(skirt, Vec3(0.0f), palette::pink, b.detailed() ? 12 : 8);
    if (b.detailed()) patch(b, Vec3(0.0f, 0.42f, f.torsoDepth * 0.5f + 0.005f), 0.1f, 0.1f, palette::pink);
}

// The bear: round ears, a pale muzzle with a black nose, a pale belly.
void nvgauHead(MeshBuilder& b, const FigureLook& f) {
    const Vec3 c = headCentre(f);
    const float s = f.headSize;
    for (const float side : {-1.0f, 1.0f}) {
        b.sphere(c + Vec3(side * s * 0.4f, s * 0.46f, -0.02f), Vec3(0.16f, 0.16f, 0.09f), f.hair, 6, 4);
        if (b.detailed()) patch(b, c + Vec3(side * s * 0.4f, s * 0.46f, 0.027f), 0.08f, 0.08f, palette::bearMuzzle);
    }
    rounded(b, c + Vec3(0.0f, -s * 0.2f, s * 0.44f), Vec3(s * 0.5f, s * 0.34f, s * 0.24f), s * 0.1f,
            palette::bearMuzzle);
    b.box(c + Vec3(0.0f, -s * 0.1f, s * 0.57f), Vec3(0.09f, 0.06f, 0.05f), palette::black);
}
void nvgauBody(MeshBuilder& b, const FigureLook& f) {
    rounded(b, Vec3(0.0f, 0.32f, f.torsoDepth * 0.5f), Vec3(f.torsoWidth * 0.62f, 0.38f, 0.06f), 0.03f,
            palette::bearMuzzle);
}

// Santa: a white beard and moustache, a red hat leaning back with a white brim and bobble; white
// trim down the coat and a black belt with a gold buckle.
void santaHead(MeshBuilder& b, const FigureLook& f) {
    ears(b, f);
    const Vec3 c = headCentre(f);
    const float s = f.headSize;
    rounded(b, c + Vec3(0.0f, -s * 0.36f, s * 0.3f), Vec3(s * 0.9f, s * 0.5f, s * 0.42f), s * 0.18f, palette::white);
    b.box(c + Vec3(0.0f, -s * 0.12f, s * 0.5f), Vec3(s * 0.5f, s * 0.09f, 0.05f), palette::white);
    const Vec2 brim[] = {{s * 0.56f, 0.0f}, {s * 0.58f, 0.05f}, {s * 0.56f, 0.1f}};
    b.lathe(brim, c + Vec3(0.0f, s * 0.32f, -0.01f), palette::white, b.detailed() ? 14 : 8);
    const MeshBuilder::Frame hat(
        b, glm::rotate(glm::translate(Mat4(1.0f), c + Vec3(0.0f, s * 0.4f, -0.01f)), -0.5f, Vec3(1.0f, 0.0f, 0.0f)));
    const Vec2 cone[] = {{s * 0.52f, 0.0f}, {s * 0.3f, 0.16f}, {0.0f, 0.36f}};
    b.lathe(cone, Vec3(0.0f), palette::santaRed, b.detailed() ? 12 : 8);
    b.sphere(Vec3(0.0f, 0.37f, 0.0f), Vec3(0.1f), palette::white, 6, 4);
}
void santaBody(MeshBuilder& b, const FigureLook& f) {
    const float front = f.torsoDepth * 0.5f;
    b.box(Vec3(0.0f, 0.36f, front + 0.005f), Vec3(0.08f, 0.52f, 0.02f), palette::white);
    b.box(Vec3(0.0f, 0.14f, 0.0f), Vec3(f.torsoWidth + 0.02f, 0.07f, f.torsoDepth + 0.02f), palette::black);
    b.box(Vec3(0.0f, 0.14f, front + 0.015f), Vec3(0.1f, 0.08f, 0.02f), palette::badgeGold);
}

// The officer: short dark hair and a moustache (his cap is a piece of its own); a gold badge, a
// pale shirt's collar and a black belt.
void officerHead(MeshBuilder& b, const FigureLook& f) {
    ears(b, f);
    hairCap(b, f, 0.45f);
    const Vec3 c = headCentre(f);
    b.box(c + Vec3(0.0f, -f.headSize * 0.14f, f.headSize * 0.48f), Vec3(0.13f, 0.04f, 0.04f), f.hair);
}
void officerBody(MeshBuilder& b, const FigureLook& f) {
    const float front = f.torsoDepth * 0.5f;
    b.box(Vec3(0.0f, 0.14f, 0.0f), Vec3(f.torsoWidth + 0.02f, 0.07f, f.torsoDepth + 0.02f), palette::black);
    b.box(Vec3(-f.torsoWidth * 0.22f, 0.44f, front + 0.005f), Vec3(0.07f, 0.08f, 0.02f), palette::badgeGold);
    b.box(Vec3(0.0f, kTorsoHeight - 0.06f, front - 0.04f), Vec3(0.2f, 0.08f, 0.08f), palette::shirtBlue);
}

} // namespace

void addFace(MeshBuilder& b, const Vec3& c, float s, const Colour& skin) {
    const float front = c.z + s * 0.475f + 0.004f; // on the head's front, clear of it
    for (const float side : {-1.0f, 1.0f}) {
        const Vec3 eye(c.x + side * s * 0.2f, c.y + s * 0.05f, front);
        patch(b, eye, 0.075f, 0.09f, palette::eyeWhite);
        patch(b, eye + Vec3(-side * 0.008f, -0.01f, 0.002f), 0.036f, 0.05f, palette::black);
        patch(b, eye + Vec3(0.0f, 0.075f, 0.0f), 0.08f, 0.018f, palette::hairDark);
    }
    const Colour shade(skin.r * 0.88f, skin.g * 0.82f, skin.b * 0.8f, 1.0f);
    b.box(Vec3(c.x, c.y - s * 0.07f, front + 0.01f), Vec3(0.05f, 0.06f, 0.05f), shade);
    patch(b, Vec3(c.x, c.y - s * 0.22f, front), 0.1f, 0.022f, palette::mouthRed);
}

void buildBone(MeshBuilder& b, const FigureLook& look, Limb bone) {
    switch (bone) {
    case Limb::Body: body(b, look); break;
    case Limb::Head: head(b, look); break;
    case Limb::LeftThigh:
    case Limb::RightThigh: thigh(b, look); break;
    case Limb::LeftShin:
    case Limb::RightShin: shin(b, look); break;
    case Limb::LeftUpperArm:
    case Limb::RightUpperArm: upperArm(b, look); break;
    case Limb::LeftForearm:
    case Limb::RightForearm: forearm(b, look); break;
    case Limb::None:
    case Limb::Count: break;
    }
}

void addFigureParts(core::SceneObject& model, const FigureLook& f, std::span<const core::MeshSource> bones) {
    struct Bone {
        std::string_view name;
        Limb limb;
        Vec3 joint;
    };
    const float hx = hipX(f), sx = shoulderX(f);
    const Bone parts[] = {
        {"body", Limb::Body, {0.0f, kHipHeight, 0.0f}},
        {"head", Limb::Head, {0.0f, kNeckHeight, 0.0f}},
        {"thighleft", Limb::LeftThigh, {-hx, kHipHeight, 0.0f}},
        {"shinleft", Limb::LeftShin, {-hx, kKneeHeight, 0.0f}},
        {"thighright", Limb::RightThigh, {hx, kHipHeight, 0.0f}},
        {"shinright", Limb::RightShin, {hx, kKneeHeight, 0.0f}},
        {"upperarmleft", Limb::LeftUpperArm, {-sx, kShoulderHeight, 0.0f}},
        {"forearmleft", Limb::LeftForearm, {-sx, kElbowHeight, 0.0f}},
        {"upperarmright", Limb::RightUpperArm, {sx, kShoulderHeight, 0.0f}},
        {"forearmright", Limb::RightForearm, {sx, kElbowHeight, 0.0f}},
    };
    for (std::size_t i = 0; i < std::size(parts) && i < bones.size(); ++i) {
        core::SceneObject& part = model.scene().create(parts[i].name, &model, parts[i].joint);
        addLook(part, bones[i]).limb = parts[i].limb;
    }
}

// The builds: the lad of middling build, the girl slimmer, the bear broad with thick limbs and a
// big head, Santa round, the officer broad-shouldered.
constexpr FigureLook kNvchinhLook{0.46f,
                                  0.26f,
                                  0.18f,
                                  0.34f,
                                  palette::skin,
                                  palette::jacketOrange,
                                  palette::jacketOrange,
                                  palette::denim,
                                  palette::white,
                                  palette::jacketOrange,
                                  palette::hairDark,
                                  &nvchinhHead,
                                  &nvchinhBody};
constexpr FigureLook kNvgirlLook{0.4f,
                                 0.23f,
                                 0.16f,
                                 0.34f,
                                 palette::skin,
                                 palette::topYellow,
                                 palette::topYellow,
                                 palette::purple,
                                 palette::pink,
                                 palette::white,
                                 palette::purple,
                                 &nvgirlHead,
                                 &nvgirlBody};
constexpr FigureLook kNvgauLook{0.56f,
                                0.34f,
                                0.22f,
                                0.42f,
                                palette::bearBrown,
                                palette::bearBrown,
                                palette::bearBrown,
                                palette::bearBrown,
                                palette::hairDark,
                                palette::bearMuzzle,
                                palette::bearBrown,
                                &nvgauHead,
                                &nvgauBody};
constexpr FigureLook kSantaLook{0.54f,
                                0.34f,
                                0.2f,
                                0.36f,
                                palette::skin,
                                palette::santaRed,
                                palette::santaRed,
                                palette::santaRed,
                                palette::black,
                                palette::black,
                                palette::white,
                                &santaHead,
                                &santaBody};
constexpr FigureLook kOfficerLook{0.52f,
                                  0.28f,
                                  0.2f,
                                  0.34f,
                                  palette::skin,
                                  palette::policeBlue,
                                  palette::policeBlue,
                                  palette::policeTrousers,
                                  palette::black,
                                  palette::black,
                                  palette::hairDark,
                                  &officerHead,
                                  &officerBody};

} // namespace content::visuals
