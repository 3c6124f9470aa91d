#include "content/CharacterModels.hpp"

#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "content/FigureLooks.hpp"
#include "content/Visuals.hpp"

namespace content::models {
namespace {

using core::Vec3;
namespace palette = visuals::palette;

struct Character {
    std::string_view name;
    void (*add)(core::SceneObject& model);
};
constexpr Character kLooks[] = {
    {names::nvchinh, &visuals::addFigure<visuals::kNvchinhLook>},
    {names::nvgirl, &visuals::addFigure<visuals::kNvgirlLook>},
    {names::nvgau, &visuals::addFigure<visuals::kNvgauLook>},
    {names::santa, &visuals::addFigure<visuals::kSantaLook>},
};

// The boards, in the frame of a standing figure: a deck just under the feet (mounting raises the
// figure by 0.3, so the deck floats above the ground), hovering on glowing pads.
constexpr Vec3 kDeckCentre{0.0f, -0.1f, 0.05f};
constexpr Vec3 kDeckSize{0.55f, 0.08f, 1.5f};

void hoverPads(core::MeshBuilder& b, const core::Colour& glow) {
    for (const float z : {-0.45f, 0.55f})
        b.cylinder(kDeckCentre + Vec3(0.0f, -0.07f, z), 0.3f, 0.05f, glow, b.detailed() ? 10 : 6);
}
// The lad's board: orange with a white stripe and cyan pads.
constexpr core::MeshSource kVanchinh{[](core::MeshBuilder& b) {
    b.roundedBox(kDeckCentre, kDeckSize, 0.04f, palette::boardOrange);
    b.box(kDeckCentre + Vec3(0.0f, 0.045f, 0.0f), Vec3(0.12f, 0.01f, 1.3f), palette::white);
    hoverPads(b, palette::boardCyan);
}};
// The round board: a cyan disc with a bevelled rim and a yellow pad under it.
constexpr core::MeshSource kVantron{[](core::MeshBuilder& b) {
    const core::MeshBuilder::Frame long_(
        b, glm::scale(glm::translate(core::Mat4(1.0f), kDeckCentre), Vec3(1.0f, 1.0f, 2.1f)));
    const core::Vec2 rim[] = {{0.36f, -0.04f}, {0.36f, 0.02f}, {0.3f, 0.045f}};
    b.lathe(rim, Vec3(0.0f), palette::boardCyan, b.detailed() ? 14 : 8);
    b.cylinder(Vec3(0.0f, -0.06f, 0.0f), 0.3f, 0.05f, palette::topYellow, b.detailed() ? 10 : 6);
}};
// The shark: a grey deck with a white belly and a dorsal fin.
constexpr core::MeshSource kVancamap{[](core::MeshBuilder& b) {
    b.roundedBox(kDeckCentre, kDeckSize, 0.04f, palette::boardShark);
    b.box(kDeckCentre + Vec3(0.0f, -0.045f, 0.0f), Vec3(0.45f, 0.02f, 1.3f), palette::white);
    const core::Vec2 fin[] = {{-0.25f, 0.0f}, {0.15f, 0.0f}, {-0.2f, 0.3f}};
    const core::MeshBuilder::Frame upright(b, glm::rotate(glm::translate(core::Mat4(1.0f), Vec3(0.0f, -0.06f, -0.45f)),
                                                          -std::numbers::pi_v<float> * 0.5f, Vec3(0.0f, 1.0f, 0.0f)));
    b.extrusion(fin, -0.025f, 0.025f, palette::boardShark);
}};
struct Board {
    std::string_view name;
    const core::MeshSource& look;
};
constexpr Board kBoardLooks[] = {
    {names::vanchinh, kVanchinh}, {names::vantron, kVantron}, {names::vancamap, kVancamap}};

} // namespace

void addCharacter(core::SceneObject& model, std::string_view name) {
    for (const Character& c : kLooks)
        if (c.name == name) c.add(model);
}

void addBoard(core::SceneObject& board, std::string_view name) {
    for (const Board& b : kBoardLooks)
        if (b.name == name) visuals::addLook(board, b.look);
}

} // namespace content::models
