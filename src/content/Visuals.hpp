#pragma once
// The looks of the scene's models, made in code: the colours of the yard, simple looks made of a
// few shapes, the figures (the runner's characters and the officer) and contact shadows. A model's
// look is one mesh (core::MeshSource, built by a front end when it first draws it) given to the
// object that moves as one piece; a figure's bones are parts of their own, so the front end's
// animator can pose them.

#include <span>

#include "core/base/Math.hpp"
#include "core/scene/Model.hpp"

namespace core {
class SceneObject;
}

namespace content::visuals {

// The colours of the yard, picked to stay apart from each other under fog and lighting.
namespace palette {
inline constexpr core::Colour skin{0.96f, 0.78f, 0.62f, 1.0f};
inline constexpr core::Colour skinShade{0.84f, 0.62f, 0.48f, 1.0f};
inline constexpr core::Colour hairDark{0.22f, 0.14f, 0.08f, 1.0f};
inline constexpr core::Colour jacketOrange{0.95f, 0.45f, 0.1f, 1.0f};
inline constexpr core::Colour denim{0.16f, 0.26f, 0.56f, 1.0f};
inline constexpr core::Colour topYellow{1.0f, 0.82f, 0.1f, 1.0f};
inline constexpr core::Colour purple{0.56f, 0.22f, 0.72f, 1.0f};
inline constexpr core::Colour pink{0.98f, 0.45f, 0.68f, 1.0f};
inline constexpr core::Colour bearBrown{0.5f, 0.3f, 0.14f, 1.0f};
inline constexpr core::Colour bearMuzzle{0.82f, 0.66f, 0.46f, 1.0f};
inline constexpr core::Colour policeBlue{0.1f, 0.16f, 0.42f, 1.0f};
inline constexpr core::Colour policeTrousers{0.06f, 0.09f, 0.24f, 1.0f};
inline constexpr core::Colour shirtBlue{0.62f, 0.74f, 0.9f, 1.0f};
inline constexpr core::Colour black{0.05f, 0.05f, 0.06f, 1.0f};
inline constexpr core::Colour eyeWhite{0.97f, 0.97f, 0.95f, 1.0f};
inline constexpr core::Colour mouthRed{0.62f, 0.16f, 0.16f, 1.0f};
inline constexpr core::Colour badgeGold{0.95f, 0.78f, 0.2f, 1.0f};
inline constexpr core::Colour white{0.95f, 0.95f, 0.95f, 1.0f};
inline constexpr core::Colour sneakerGreen{0.25f, 1.0f, 0.3f, 1.0f};
inline constexpr core::Colour santaRed{0.92f, 0.08f, 0.1f, 1.0f};
inline constexpr core::Colour boardOrange{1.0f, 0.5f, 0.08f, 1.0f};
inline constexpr core::Colour boardCyan{0.1f, 0.8f, 0.9f, 1.0f};
inline constexpr core::Colour boardShark{0.36f, 0.44f, 0.52f, 1.0f};
inline constexpr core::Colour magnetRed{0.8f, 0.05f, 0.15f, 1.0f};
inline constexpr core::Colour steel{0.78f, 0.8f, 0.84f, 1.0f};
inline constexpr core::Colour darkSteel{0.34f, 0.35f, 0.38f, 1.0f};
inline constexpr core::Colour jetpackGrey{0.28f, 0.3f, 0.33f, 1.0f};
inline constexpr core::Colour gliderTeal{0.1f, 0.65f, 0.55f, 1.0f};
inline constexpr core::Colour flameOrange{1.0f, 0.45f, 0.05f, 1.0f};
inline constexpr core::Colour flameYellow{1.0f, 0.8f, 0.15f, 1.0f};
inline constexpr core::Colour coinGold{1.0f, 0.78f, 0.05f, 1.0f};
inline constexpr core::Colour coinFace{1.0f, 0.9f, 0.4f, 1.0f};
inline constexpr core::Colour doubleViolet{0.45f, 0.15f, 0.85f, 1.0f};
inline constexpr core::Colour keyBlue{0.15f, 0.45f, 1.0f, 1.0f};
inline constexpr core::Colour boxPink{0.95f, 0.25f, 0.6f, 1.0f};
inline constexpr core::Colour locoYellow{0.96f, 0.72f, 0.08f, 1.0f};
inline constexpr core::Colour windowDark{0.1f, 0.14f, 0.2f, 1.0f};
inline constexpr core::Colour signalRed{1.0f, 0.12f, 0.08f, 1.0f};
inline constexpr core::Colour canTeal{0.05f, 0.6f, 0.6f, 1.0f};
inline constexpr core::Colour railBrown{0.4f, 0.28f, 0.2f, 1.0f};
// See-through: the magnet's field rings, the pickup flash, the jetpack's speed streaks, shadows.
inline constexpr core::Colour fieldBlue{0.45f, 0.75f, 1.0f, 0.35f};
inline constexpr core::Colour fieldViolet{0.7f, 0.45f, 1.0f, 0.35f};
inline constexpr core::Colour flashWhite{1.0f, 0.97f, 0.8f, 0.3f};
inline constexpr core::Colour streakWhite{1.0f, 1.0f, 1.0f, 0.25f};
inline constexpr core::Colour sprayMist{0.2f, 0.95f, 0.9f, 0.5f};
inline constexpr core::Colour shadow{0.05f, 0.05f, 0.08f, 0.55f};
inline constexpr core::Colour sparkGold{1.0f, 0.92f, 0.45f, 0.9f};
inline constexpr core::Colour groundGrey{0.45f, 0.45f, 0.47f, 1.0f};
inline constexpr core::Colour wallDark{0.18f, 0.18f, 0.2f, 1.0f};
// The screens: dimmed backdrops, panels, buttons, bars and the revive ring.
inline constexpr core::Colour screenBlack{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr core::Colour screenDim{0.0f, 0.0f, 0.05f, 0.6f};
inline constexpr core::Colour panelNavy{0.08f, 0.12f, 0.3f, 1.0f}; // opaque: a screen on it hides the yard
inline constexpr core::Colour buttonGreen{0.2f, 0.75f, 0.3f, 1.0f};
inline constexpr core::Colour glowGold{1.0f, 0.85f, 0.3f, 0.6f};
inline constexpr core::Colour ringCyan{0.2f, 0.85f, 1.0f, 1.0f};
inline constexpr core::Colour loadingOrange{1.0f, 0.6f, 0.1f, 1.0f};
inline constexpr core::Colour titleGold{1.0f, 0.82f, 0.25f, 1.0f};  // the game's name
inline constexpr core::Colour captionBlue{0.68f, 0.8f, 1.0f, 1.0f}; // the words over the numbers
inline constexpr core::Colour cardSky{0.36f, 0.58f, 0.88f, 1.0f};   // behind a character's portrait
inline constexpr core::Colour shopSky{0.62f, 0.78f, 0.95f, 1.0f};   // the shop's ground behind its figure
inline constexpr core::Colour mutedGrey{0.55f, 0.57f, 0.6f, 1.0f};  // the sound switched off
// The track: two liveries for the parked cars, a loud one for the moving train, a green ramp car;
// barriers in warning colours; the yard's ballast, rails, concrete and the tunnel.
inline constexpr core::Colour carMaroon{0.55f, 0.12f, 0.16f, 1.0f};
inline constexpr core::Colour carNavy{0.14f, 0.26f, 0.52f, 1.0f};
inline constexpr core::Colour trainOrange{0.95f, 0.42f, 0.05f, 1.0f};
inline constexpr core::Colour rampGreen{0.2f, 0.55f, 0.25f, 1.0f};
inline constexpr core::Colour roofGrey{0.62f, 0.64f, 0.66f, 1.0f};
inline constexpr core::Colour windowBlue{0.55f, 0.8f, 0.95f, 1.0f};
inline constexpr core::Colour lampYellow{1.0f, 0.95f, 0.45f, 1.0f};
inline constexpr core::Colour barrierWhite{0.96f, 0.96f, 0.92f, 1.0f};
inline constexpr core::Colour barrierRed{0.9f, 0.15f, 0.1f, 1.0f};
inline constexpr core::Colour barrierYellow{1.0f, 0.78f, 0.05f, 1.0f};
inline constexpr core::Colour poleBrown{0.4f, 0.28f, 0.16f, 1.0f};
inline constexpr core::Colour concrete{0.7f, 0.68f, 0.62f, 1.0f};
inline constexpr core::Colour ballastBrown{0.36f, 0.3f, 0.26f, 1.0f};
inline constexpr core::Colour tunnelDark{0.12f, 0.12f, 0.14f, 1.0f};
inline constexpr core::Colour grassGreen{0.3f, 0.5f, 0.22f, 1.0f};
inline constexpr core::Colour brick{0.6f, 0.3f, 0.22f, 1.0f};
inline constexpr core::Colour skylineBlue{0.42f, 0.5f, 0.62f, 1.0f};
inline constexpr core::Colour hillGreen{0.36f, 0.52f, 0.34f, 1.0f};
inline constexpr core::Colour chimneyGrey{0.5f, 0.48f, 0.46f, 1.0f};
} // namespace palette

// The shapes of a simple look (see core::MeshBuilder); a rounded one is a bevelled box.
enum class Shape { Box, Rounded, Cylinder, Sphere, Capsule, Ramp };

// One shape of a simple look, in the model's frame: its centre and full size (a cylinder's and a
// capsule's diameter is x, their axis y).
struct Part {
    Shape shape;
    core::Vec3 centre;
    core::Vec3 size;
    core::Paint paint;
};
void build(core::MeshBuilder& b, std::span<const Part> parts);
void build(core::MeshBuilder& b, const Part& part);

// Gives `object` the look of `mesh`.
core::Model& addLook(core::SceneObject& object, const core::MeshSource& mesh);

// A soft dark spot on whatever solid lies under `object`, `diameter` across where the object
// stands on it, smaller and fainter the higher it is above it.
void addShadow(core::SceneObject& object, const core::MeshSource& spot);
// Contact shadows of a few sizes: a figure's, a coin's, a power-up's.
extern const core::MeshSource kFigureShadow;
extern const core::MeshSource kCoinShadow;
extern const core::MeshSource kPowerUpShadow;

// Runner and officer alike stand 0.8 above the ground (their capsule centre); their models hang 1
// below that, so the figures' feet touch the ground.
inline constexpr core::Vec3 kModelOffset{0.0f, -1.0f, 0.0f};

} // namespace content::visuals
