#include "content/CharacterModels.hpp"

#include <span>

#include "content/Visuals.hpp"

namespace content::models {
namespace {

using core::PrimitiveShape;
using core::Vec3;
using visuals::Part;
namespace palette = visuals::palette;

constexpr visuals::Figure kNvchinhFigure{
    .torsoShape = PrimitiveShape::Box,
    .torsoWidth = 0.52f,
    .limbWidth = 0.2f,
    .headSize = 0.32f,
    .top = palette::jacketRed,
    .legs = palette::denim,
    .head = palette::skin,
};
constexpr Part kNvchinhHead[] = {
    {"hair", PrimitiveShape::Sphere, {0.0f, 0.07f, -0.02f}, {0.34f, 0.2f, 0.34f}, palette::hairDark},
};
constexpr visuals::Figure kNvgirlFigure{
    .torsoShape = PrimitiveShape::Box,
    .torsoWidth = 0.44f,
    .limbWidth = 0.17f,
    .headSize = 0.32f,
    .top = palette::topYellow,
    .legs = palette::purple,
    .head = palette::skin,
};
constexpr Part kNvgirlHead[] = {
    {"hair", PrimitiveShape::Sphere, {0.0f, 0.06f, -0.03f}, {0.34f, 0.22f, 0.34f}, palette::purple},
    {"ponytail", PrimitiveShape::Capsule, {0.0f, -0.06f, -0.2f}, {0.12f, 0.3f, 0.12f}, palette::purple},
};
constexpr visuals::Figure kNvgauFigure{
    .torsoShape = PrimitiveShape::Capsule,
    .torsoWidth = 0.62f,
    .limbWidth = 0.24f,
    .headSize = 0.42f,
    .top = palette::bearBrown,
    .legs = palette::bearBrown,
    .head = palette::bearBrown,
};
constexpr Part kNvgauHead[] = {
    {"earleft", PrimitiveShape::Sphere, {-0.16f, 0.18f, 0.0f}, {0.15f, 0.15f, 0.1f}, palette::bearBrown},
    {"earright", PrimitiveShape::Sphere, {0.16f, 0.18f, 0.0f}, {0.15f, 0.15f, 0.1f}, palette::bearBrown},
    {"muzzle", PrimitiveShape::Sphere, {0.0f, -0.05f, 0.18f}, {0.18f, 0.13f, 0.12f}, palette::bearMuzzle},
    {"nose", PrimitiveShape::Sphere, {0.0f, -0.02f, 0.25f}, {0.06f, 0.06f, 0.06f}, palette::black},
};
constexpr visuals::Figure kSantaFigure{
    .torsoShape = PrimitiveShape::Capsule,
    .torsoWidth = 0.6f,
    .limbWidth = 0.22f,
    .headSize = 0.34f,
    .top = palette::santaRed,
    .legs = palette::santaRed,
    .head = palette::skin,
};
// His belt goes round the middle of the suit: placed from the figure's feet, not its head.
constexpr Part kSantaBelt[] = {
    {"belt", PrimitiveShape::Box, {0.0f, 1.0f, 0.0f}, {0.64f, 0.08f, 0.34f}, palette::black},
    {"buckle", PrimitiveShape::Box, {0.0f, 1.0f, 0.17f}, {0.1f, 0.09f, 0.02f}, palette::badgeGold},
};
constexpr Part kSantaHead[] = {
    {"beard", PrimitiveShape::Sphere, {0.0f, -0.1f, 0.1f}, {0.3f, 0.26f, 0.2f}, palette::white},
    {"hatrim", PrimitiveShape::Cylinder, {0.0f, 0.12f, 0.0f}, {0.37f, 0.07f, 0.37f}, palette::white},
    {"hat", PrimitiveShape::Capsule, {0.0f, 0.24f, -0.04f}, {0.28f, 0.26f, 0.28f}, palette::santaRed},
    {"bobble", PrimitiveShape::Sphere, {0.0f, 0.38f, -0.1f}, {0.1f, 0.1f, 0.1f}, palette::white},
};

struct Character {
    std::string_view name;
    const visuals::Figure& figure;
    std::span<const Part> head;
    std::span<const Part> body;
};
constexpr Character kLooks[] = {
    {names::nvchinh, kNvchinhFigure, kNvchinhHead, {}},
    {names::nvgirl, kNvgirlFigure, kNvgirlHead, {}},
    {names::nvgau, kNvgauFigure, kNvgauHead, {}},
    {names::santa, kSantaFigure, kSantaHead, kSantaBelt},
};

constexpr Vec3 kDeckCentre{0.0f, -0.1f, 0.05f};
constexpr Vec3 kDeckSize{0.55f, 0.08f, 1.5f};
constexpr Part kVanchinh[] = {
    {"deck", PrimitiveShape::Box, kDeckCentre, kDeckSize, palette::boardOrange},
    {"stripe", PrimitiveShape::Box, {0.0f, -0.055f, 0.05f}, {0.12f, 0.01f, 1.3f}, palette::white},
};
constexpr Part kVantron[] = {
    {"deck", PrimitiveShape::Cylinder, kDeckCentre, {0.7f, 0.08f, 1.5f}, palette::boardCyan},
};
constexpr Part kVancamap[] = {
    {"deck", PrimitiveShape::Box, kDeckCentre, kDeckSize, palette::boardShark},
    {"fin", PrimitiveShape::Box, {0.0f, 0.05f, -0.55f}, {0.04f, 0.22f, 0.3f}, palette::boardShark},
};
struct Board {
    std::string_view name;
    std::span<const Part> look;
};
constexpr Board kBoardLooks[] = {
    {names::vanchinh, kVanchinh}, {names::vantron, kVantron}, {names::vancamap, kVancamap}};

} // namespace

void addCharacter(core::SceneObject& model, std::string_view name) {
    for (const Character& c : kLooks) {
        if (c.name != name) continue;
        visuals::addFigure(model, c.figure);
        visuals::addParts(model, c.body);
        visuals::addHeadParts(model, c.figure, c.head);
    }
}

void addBoard(core::SceneObject& board, std::string_view name) {
    for (const Board& b : kBoardLooks)
        if (b.name == name) visuals::addParts(board, b.look);
}

} // namespace content::models
