#include "content/PickupContent.hpp"

#include <numbers>
#include <span>

#include <glm/gtc/matrix_transform.hpp>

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

using core::SceneObject;
using core::Vec3;
namespace palette = visuals::palette;

// A disc standing upright and facing the runner: a cylinder turned onto the track's axis.
void uprightDisc(core::MeshBuilder& b, const Vec3& centre, float diameter, float thickness, const core::Paint& paint,
                 int segments = 12) {
    const core::MeshBuilder::Frame upright(
        b, glm::rotate(glm::translate(core::Mat4(1.0f), centre), std::numbers::pi_v<float> * 0.5f, Vec3(1, 0, 0)));
    b.cylinder(Vec3(0.0f), diameter, thickness, paint, segments);
}

// The coin: a gold disc with a bevelled, raised rim and a diamond standing out of each face, in a
// trigger a little larger than the disc; from afar a plain disc.
constexpr float kCoinRadius = 0.6f;
constexpr core::MeshSource kCoinLook{[](core::MeshBuilder& b) {
    const core::Paint gold = core::Paint(palette::coinGold).glinting();
    const core::MeshBuilder::Frame upright(
        b, glm::rotate(core::Mat4(1.0f), std::numbers::pi_v<float> * 0.5f, Vec3(1, 0, 0)));
    if (!b.detailed()) {
        b.cylinder(Vec3(0.0f), 0.8f, 0.12f, gold, 6);
        return;
    }
    // the rim bevelled to an edge, the faces sunk inside it, a diamond on each face
    const core::Vec2 profile[] = {{0.31f, -0.05f}, {0.4f, 0.0f}, {0.31f, 0.05f}};
    b.lathe(profile, Vec3(0.0f), gold, 8);
    const core::Paint face = core::Paint(palette::coinFace).glinting();
    for (const float side : {-1.0f, 1.0f}) {
        const float y = side * 0.052f;
        const Vec3 diamond[] = {{0.0f, y, -0.16f}, {0.12f, y, 0.0f}, {0.0f, y, 0.16f}, {-0.12f, y, 0.0f}};
        const Vec3 turned[] = {diamond[3], diamond[2], diamond[1], diamond[0]};
        b.polygon(side > 0.0f ? std::span<const Vec3>(turned) : std::span<const Vec3>(diamond), face);
    }
}};

// Power-ups: a 1 m trigger around a model about 0.9 across, drawn in the plane facing the runner
// (the model turns about the track's axis), each a shape and a colour of its own, shining.
constexpr Vec3 kPowerUpTrigger{1.0f, 1.0f, 1.0f};

core::Paint shining(const core::Colour& c) { return core::Paint(c).glinting(); }

// Double coins: two coins on a violet plate.
constexpr core::MeshSource kX2coin{[](core::MeshBuilder& b) {
    b.roundedBox(Vec3(0.0f, 0.0f, 0.05f), Vec3(0.9f, 0.55f, 0.06f), 0.03f, shining(palette::doubleViolet));
    for (const float x : {-0.2f, 0.2f})
        uprightDisc(b, Vec3(x, 0.0f, -0.03f), 0.42f, 0.06f, shining(palette::coinGold));
}};
// Sneakers: a green shoe on a white sole, with a white stripe and laces.
constexpr core::MeshSource kSneakerPickup{[](core::MeshBuilder& b) {
    b.roundedBox(Vec3(0.0f, -0.17f, 0.0f), Vec3(0.34f, 0.1f, 0.76f), 0.04f, palette::white);
    b.roundedBox(Vec3(0.0f, 0.02f, -0.1f), Vec3(0.32f, 0.3f, 0.48f), 0.08f, shining(palette::sneakerGreen));
    b.roundedBox(Vec3(0.0f, -0.06f, 0.22f), Vec3(0.32f, 0.15f, 0.3f), 0.06f, shining(palette::sneakerGreen));
    b.box(Vec3(0.0f, 0.0f, -0.1f), Vec3(0.33f, 0.05f, 0.3f), palette::white);
}};
// Magnet: a red horseshoe with steel tips.
constexpr core::MeshSource kMagnetPickup{[](core::MeshBuilder& b) {
    const core::Vec2 horseshoe[] = {{-0.3f, 0.3f}, {-0.3f, -0.12f}, {-0.2f, -0.26f}, {0.2f, -0.26f},  {0.3f, -0.12f},
                                    {0.3f, 0.3f},  {0.14f, 0.3f},   {0.14f, -0.1f},  {-0.14f, -0.1f}, {-0.14f, 0.3f}};
    b.extrusion(horseshoe, -0.08f, 0.08f, shining(palette::magnetRed));
    for (const float x : {-0.22f, 0.22f})
        b.box(Vec3(x, 0.37f, 0.0f), Vec3(0.17f, 0.14f, 0.17f), shining(palette::steel));
}};
// Short flight: a teal glider canopy over a black grip.
constexpr core::MeshSource kGliderPickup{[](core::MeshBuilder& b) {
    b.sphere(Vec3(0.0f, 0.15f, 0.0f), Vec3(0.9f, 0.3f, 0.5f), shining(palette::gliderTeal), 12, 5);
    for (const float x : {-0.2f, 0.2f})
        b.box(Vec3(x, -0.02f, 0.0f), Vec3(0.04f, 0.26f, 0.04f), palette::black);
    b.box(Vec3(0.0f, -0.14f, 0.0f), Vec3(0.5f, 0.05f, 0.05f), palette::black);
}};
// Jetpack: a grey pack with two steel tanks and their flames.
constexpr core::MeshSource kJetpackPickup{[](core::MeshBuilder& b) {
    b.roundedBox(Vec3(0.0f, 0.05f, 0.05f), Vec3(0.42f, 0.5f, 0.18f), 0.05f, shining(palette::jetpackGrey));
    for (const float x : {-0.14f, 0.14f}) {
        b.capsule(Vec3(x, 0.05f, -0.08f), 0.15f, 0.5f, shining(palette::steel), 10);
        b.capsule(Vec3(x, -0.32f, -0.08f), 0.12f, 0.28f, x < 0.0f ? palette::flameOrange : palette::flameYellow, 8);
    }
}};
// Key: a blue ring on a shaft with two teeth.
constexpr core::MeshSource kKeyPickup{[](core::MeshBuilder& b) {
    const core::Paint blue = shining(palette::keyBlue);
    b.box(Vec3(0.0f, -0.1f, 0.0f), Vec3(0.08f, 0.46f, 0.08f), blue);
    b.box(Vec3(0.08f, -0.28f, 0.0f), Vec3(0.12f, 0.07f, 0.08f), blue);
    b.box(Vec3(0.07f, -0.16f, 0.0f), Vec3(0.1f, 0.06f, 0.08f), blue);
    const core::MeshBuilder::Frame ring(b, glm::rotate(glm::translate(core::Mat4(1.0f), Vec3(0.0f, 0.24f, 0.0f)),
                                                       std::numbers::pi_v<float> * 0.5f, Vec3(1, 0, 0)));
    const core::Vec2 torus[] = {{0.1f, -0.04f}, {0.17f, -0.04f}, {0.17f, 0.04f}, {0.1f, 0.04f}, {0.1f, -0.04f}};
    b.lathe(torus, Vec3(0.0f), blue, 12);
}};
// Mystery box: a pink box tied with a yellow ribbon and a bow.
constexpr core::MeshSource kBoxPickup{[](core::MeshBuilder& b) {
    b.roundedBox(Vec3(0.0f), Vec3(0.6f), 0.05f, shining(palette::boxPink));
    b.box(Vec3(0.0f), Vec3(0.12f, 0.62f, 0.62f), palette::topYellow);
    b.box(Vec3(0.0f), Vec3(0.62f, 0.12f, 0.62f), palette::topYellow);
    for (const float x : {-0.09f, 0.09f})
        b.sphere(Vec3(x, 0.36f, 0.0f), Vec3(0.18f, 0.12f, 0.12f), shining(palette::topYellow), 8, 4);
}};
// Hoverboard: an orange deck standing on end, with a white stripe.
constexpr core::MeshSource kBoardPickup{[](core::MeshBuilder& b) {
    b.roundedBox(Vec3(0.0f), Vec3(0.32f, 0.85f, 0.06f), 0.025f, shining(palette::boardOrange));
    b.box(Vec3(0.0f, 0.0f, -0.035f), Vec3(0.07f, 0.7f, 0.01f), palette::white);
}};

struct PowerUp {
    std::string_view prefab;
    std::string_view tag;
    const core::MeshSource& look;
};
constexpr PowerUp kPowerUps[] = {
    {pickups::makeitemx2coin, tags::x2coin, kX2coin},         {pickups::makeitemnhay, tags::iteamgiay, kSneakerPickup},
    {pickups::makeitemhutcoin, tags::namcham, kMagnetPickup}, {pickups::makeitembay, tags::bay, kGliderPickup},
    {pickups::makeitembaylong, tags::baycao, kJetpackPickup}, {pickups::makeitemkey, tags::key, kKeyPickup},
    {pickups::makeitembox, tags::hopqua, kBoxPickup},         {pickups::makeitemvan, tags::van, kBoardPickup},
};

// A coin's trigger and its disc; returns the disc.
SceneObject& buildCoinBody(SceneObject& root) {
    root.setTag(tags::coin);
    root.addSphere(Vec3(0.0f), kCoinRadius, true);
    SceneObject& disc = root.scene().create(names::Coincon, &root);
    visuals::addLook(disc, kCoinLook);
    return disc;
}

// A laid coin waits for the culling zone to switch it on.
void buildCoin(SceneObject& root) {
    buildCoinBody(root);
    root.add<Chekdestroi>().setEnabled(false);
    visuals::addShadow(root, visuals::kCoinShadow);
}

// A coin of the start spins from the first and goes once the first run is over.
void buildIntroCoin(SceneObject& root) {
    SceneObject& disc = buildCoinBody(root);
    root.add<coin>().rotaychidcoimian = &disc;
    visuals::addShadow(root, visuals::kCoinShadow);
}

// A small burst of gold sparks where the coin was, sounding the coin player's clip.
constexpr int kCoinSparks = 8;
constexpr core::MeshSource kCoinBurst{[](core::MeshBuilder& b) {
    for (int i = 0; i < kCoinSparks; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kCoinSparks;
        b.sphere(Vec3(std::cos(a) * 0.3f, std::sin(a) * 0.3f, 0.0f), Vec3(0.1f, 0.1f, 0.06f),
                 i % 2 == 0 ? palette::sparkGold : palette::flashWhite, 4, 2);
    }
}};

void buildCoinEffect(SceneObject& root) {
    visuals::addLook(root, kCoinBurst).burstSeconds = effectcoin::kLife;
    root.add<core::AudioSource>().clip = soundClip(names::coin);
    root.add<effectcoin>();
}

void buildPowerUp(SceneObject& root, const PowerUp& p) {
    root.setTag(p.tag);
    root.addBox(Vec3(0.0f), kPowerUpTrigger, true);
    root.add<Intheitem>().setEnabled(false);
    SceneObject& model = root.scene().create(names::conitem, &root, Vec3(0.0f), false);
    visuals::addLook(model, p.look);
    visuals::addShadow(model, visuals::kPowerUpShadow);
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
