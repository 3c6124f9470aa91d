#include "content/PickupContent.hpp"

#include <span>

#include "content/SoundContent.hpp"
#include "content/Visuals.hpp"
#include "core/audio/AudioSource.hpp"
#include "core/scene/Scene.hpp"
#include "game/Vocabulary.hpp"
#include "track/Chekdestroi.hpp"
#include "track/GoddCPUshow.hpp"
#include "track/HidecoinEffct.hpp"
#include "track/Intheitem.hpp"
#include "track/ZoneTags.hpp"
#include "track/checkposisonplayer.hpp"
#include "track/coin.hpp"
#include "track/effectcoin.hpp"
#include "track/goodCPU.hpp"

namespace content {
namespace {

using core::PrimitiveShape;
using core::SceneObject;
using core::Vec3;
using visuals::Part;
namespace palette = visuals::palette;

// A disc standing upright and facing the runner: a cylinder turned onto the track's axis.
struct Disc {
    std::string_view name;
    Vec3 centre;
    float diameter;
    float thickness;
    core::Colour colour;
};
constexpr Vec3 kUpright{90.0f, 0.0f, 0.0f};

void addDiscs(SceneObject& model, std::span<const Disc> discs) {
    for (const Disc& d : discs) {
        SceneObject& o = model.scene().create(d.name, &model, d.centre);
        o.setLocalEulerAngles(kUpright);
        o.add<core::Primitive>(PrimitiveShape::Cylinder, Vec3(0.0f), Vec3(d.diameter, d.thickness, d.diameter),
                               d.colour);
    }
}

// The coin: a gold disc with a lighter face, in a trigger a little larger than the disc.
constexpr float kCoinRadius = 0.6f;
constexpr Disc kCoinLook[] = {
    {"rim", Vec3(0.0f), 0.8f, 0.12f, palette::coinGold},
    {"face", Vec3(0.0f), 0.55f, 0.14f, palette::coinFace},
};

// Power-ups: a 1 m trigger around a model about 0.9 across, drawn in the plane facing the runner
// (the model turns about the track's axis).
constexpr Vec3 kPowerUpTrigger{1.0f, 1.0f, 1.0f};

struct PowerUp {
    std::string_view prefab;
    std::string_view tag;
    std::span<const Part> parts;
    std::span<const Disc> discs;
};

// Double coins: two coins on a violet plate.
constexpr Part kX2coinParts[] = {
    {"plate", PrimitiveShape::Box, {0.0f, 0.0f, 0.05f}, {0.9f, 0.55f, 0.06f}, palette::doubleViolet},
};
constexpr Disc kX2coinDiscs[] = {
    {"coinleft", {-0.2f, 0.0f, -0.03f}, 0.42f, 0.06f, palette::coinGold},
    {"coinright", {0.2f, 0.0f, -0.03f}, 0.42f, 0.06f, palette::coinGold},
};
// Sneakers: a green shoe on a white sole.
constexpr Part kSneakerParts[] = {
    {"sole", PrimitiveShape::Box, {0.0f, -0.17f, 0.0f}, {0.32f, 0.1f, 0.75f}, palette::white},
    {"upper", PrimitiveShape::Box, {0.0f, 0.02f, -0.1f}, {0.3f, 0.3f, 0.48f}, palette::sneakerGreen},
    {"toe", PrimitiveShape::Box, {0.0f, -0.06f, 0.22f}, {0.3f, 0.14f, 0.28f}, palette::sneakerGreen},
};
// Magnet: a red horseshoe with steel tips.
constexpr Part kMagnetParts[] = {
    {"armleft", PrimitiveShape::Box, {-0.22f, 0.05f, 0.0f}, {0.16f, 0.5f, 0.16f}, palette::magnetRed},
    {"armright", PrimitiveShape::Box, {0.22f, 0.05f, 0.0f}, {0.16f, 0.5f, 0.16f}, palette::magnetRed},
    {"bend", PrimitiveShape::Box, {0.0f, -0.22f, 0.0f}, {0.6f, 0.16f, 0.16f}, palette::magnetRed},
    {"tipleft", PrimitiveShape::Box, {-0.22f, 0.37f, 0.0f}, {0.17f, 0.14f, 0.17f}, palette::steel},
    {"tipright", PrimitiveShape::Box, {0.22f, 0.37f, 0.0f}, {0.17f, 0.14f, 0.17f}, palette::steel},
};
// Short flight: a teal glider canopy over a black grip.
constexpr Part kGliderParts[] = {
    {"canopy", PrimitiveShape::Sphere, {0.0f, 0.15f, 0.0f}, {0.9f, 0.3f, 0.5f}, palette::gliderTeal},
    {"strutleft", PrimitiveShape::Box, {-0.2f, -0.02f, 0.0f}, {0.04f, 0.26f, 0.04f}, palette::black},
    {"strutright", PrimitiveShape::Box, {0.2f, -0.02f, 0.0f}, {0.04f, 0.26f, 0.04f}, palette::black},
    {"grip", PrimitiveShape::Box, {0.0f, -0.14f, 0.0f}, {0.5f, 0.05f, 0.05f}, palette::black},
};
// Jetpack: a grey pack with two steel tanks and their flames.
constexpr Part kJetpackParts[] = {
    {"pack", PrimitiveShape::Box, {0.0f, 0.05f, 0.05f}, {0.42f, 0.5f, 0.18f}, palette::jetpackGrey},
    {"tankleft", PrimitiveShape::Cylinder, {-0.14f, 0.05f, -0.08f}, {0.15f, 0.5f, 0.15f}, palette::steel},
    {"tankright", PrimitiveShape::Cylinder, {0.14f, 0.05f, -0.08f}, {0.15f, 0.5f, 0.15f}, palette::steel},
    {"flameleft", PrimitiveShape::Capsule, {-0.14f, -0.32f, -0.08f}, {0.12f, 0.28f, 0.12f}, palette::flameOrange},
    {"flameright", PrimitiveShape::Capsule, {0.14f, -0.32f, -0.08f}, {0.12f, 0.28f, 0.12f}, palette::flameYellow},
};
// Key: a blue ring on a shaft with two teeth.
constexpr Part kKeyParts[] = {
    {"shaft", PrimitiveShape::Box, {0.0f, -0.1f, 0.0f}, {0.08f, 0.46f, 0.08f}, palette::keyBlue},
    {"toothlow", PrimitiveShape::Box, {0.08f, -0.28f, 0.0f}, {0.12f, 0.07f, 0.08f}, palette::keyBlue},
    {"toothhigh", PrimitiveShape::Box, {0.07f, -0.16f, 0.0f}, {0.1f, 0.06f, 0.08f}, palette::keyBlue},
};
constexpr Disc kKeyDiscs[] = {
    {"ring", {0.0f, 0.24f, 0.0f}, 0.34f, 0.08f, palette::keyBlue},
};
// Mystery box: a pink box tied with a yellow ribbon.
constexpr Part kBoxParts[] = {
    {"box", PrimitiveShape::Box, {0.0f, 0.0f, 0.0f}, {0.6f, 0.6f, 0.6f}, palette::boxPink},
    {"ribbonup", PrimitiveShape::Box, {0.0f, 0.0f, 0.0f}, {0.12f, 0.62f, 0.62f}, palette::topYellow},
    {"ribbonacross", PrimitiveShape::Box, {0.0f, 0.0f, 0.0f}, {0.62f, 0.12f, 0.62f}, palette::topYellow},
    {"bow", PrimitiveShape::Sphere, {0.0f, 0.36f, 0.0f}, {0.24f, 0.12f, 0.24f}, palette::topYellow},
};
// Hoverboard: an orange deck standing on end, with a white stripe.
constexpr Part kBoardParts[] = {
    {"deck", PrimitiveShape::Box, {0.0f, 0.0f, 0.0f}, {0.32f, 0.85f, 0.06f}, palette::boardOrange},
    {"stripe", PrimitiveShape::Box, {0.0f, 0.0f, -0.035f}, {0.07f, 0.7f, 0.01f}, palette::white},
};

constexpr PowerUp kPowerUps[] = {
    {pickups::makeitemx2coin, tags::x2coin, kX2coinParts, kX2coinDiscs},
    {pickups::makeitemnhay, tags::iteamgiay, kSneakerParts, {}},
    {pickups::makeitemhutcoin, tags::namcham, kMagnetParts, {}},
    {pickups::makeitembay, tags::bay, kGliderParts, {}},
    {pickups::makeitembaylong, tags::baycao, kJetpackParts, {}},
    {pickups::makeitemkey, tags::key, kKeyParts, kKeyDiscs},
    {pickups::makeitembox, tags::hopqua, kBoxParts, {}},
    {pickups::makeitemvan, tags::van, kBoardParts, {}},
};

// A coin's trigger and its disc; returns the disc.
SceneObject& buildCoinBody(SceneObject& root) {
    root.setTag(tags::coin);
    root.addSphere(Vec3(0.0f), kCoinRadius, true);
    SceneObject& disc = root.scene().create(names::Coincon, &root);
    addDiscs(disc, kCoinLook);
    return disc;
}

// A laid coin waits for the culling zone to switch it on.
void buildCoin(SceneObject& root) {
    buildCoinBody(root);
    root.add<Chekdestroi>().setEnabled(false);
}

// A coin of the start spins from the first and goes once the first run is over.
void buildIntroCoin(SceneObject& root) {
    SceneObject& disc = buildCoinBody(root);
    root.add<coin>().rotaychidcoimian = &disc;
}

// A small burst of gold where the coin was, sounding the coin player's clip.
constexpr Part kCoinBurst[] = {
    {"burst", PrimitiveShape::Sphere, Vec3(0.0f), {0.7f, 0.7f, 0.7f}, palette::coinFace},
};

void buildCoinEffect(SceneObject& root) {
    visuals::addParts(root, kCoinBurst);
    root.add<core::AudioSource>().clip = soundClip(names::coin);
    root.add<effectcoin>();
}

void buildPowerUp(SceneObject& root, const PowerUp& p) {
    root.setTag(p.tag);
    root.addBox(Vec3(0.0f), kPowerUpTrigger, true);
    root.add<Intheitem>().setEnabled(false);
    SceneObject& model = root.scene().create(names::conitem, &root, Vec3(0.0f), false);
    visuals::addParts(model, p.parts);
    addDiscs(model, p.discs);
}

// The zones reach from the runner's feet well below the ground up past the flight trails whichever
// height the runner rides at, and across the three lanes but not into the side walls.
constexpr float kZoneHeight = 36.0f;
constexpr float kZoneWidth = 7.4f;
constexpr Vec3 kZoneStart{0.0f, 0.8f, 0.0f}; // where the runner stands before a run

// A zone from `from` to `to` along the track, counted from the runner (behind it is below 0).
template <class Zone>
void buildZone(core::Scene& scene, std::string_view name, float from, float to,
               std::span<const std::string_view> meets) {
    SceneObject& zone = scene.create(name, nullptr, kZoneStart);
    core::PhysicsBody& body = zone.addBody();
    body.kinematic = true;
    body.useGravity = false;
    body.looksFor = meets;
    zone.addBox(Vec3(0.0f, 0.0f, (from + to) * 0.5f), Vec3(kZoneWidth, kZoneHeight, to - from), true);
    zone.add<Zone>();
    zone.add<checkposisonplayer>().taget = scene.findIncludingInactive(names::Player);
}

} // namespace

void registerPickupPrefabs(core::Scene& scene) {
    scene.registerPrefab(pickups::makeitemcoin, buildCoin);
    scene.registerPrefab(pickups::coinitro, buildIntroCoin);
    scene.registerPrefab(pickups::destroicoin, buildCoinEffect);
    for (const PowerUp& p : kPowerUps)
        scene.registerPrefab(p.prefab, [&p](SceneObject& root) { buildPowerUp(root, p); });
}

void buildTravellingZones(core::Scene& scene) {
    buildZone<goodCPU>(scene, "goodCPU", -kZoneBehind, kCullingZoneAhead, zonetags::kCullingZoneMeets);
    buildZone<GoddCPUshow>(scene, "GoddCPUshow", -kZoneBehind, kShowZoneAhead, zonetags::kShowZoneMeets);
    // Right behind the culling zone: a hidden coin group the runner has passed goes off.
    buildZone<HidecoinEffct>(scene, "HidecoinEffct", -kZoneBehind - kPassedZoneLength, -kZoneBehind,
                             zonetags::kPassedZoneMeets);
}

void registerPickupStatics() { goodCPU::registerStatics(); }

} // namespace content
