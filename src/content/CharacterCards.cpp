/*
 * Builds flat pictures of characters and boards out of coloured rectangles and discs laid on a
 * card. Constant tables hold the shapes and colours; both public functions make a blank card, find
 * the table entry with the given name and add its parts as children of the card. Parts are created
 * back to front, so the order of the lists and of the loops decides what covers what. Nothing is
 * kept between calls.
 */
#include "content/CharacterCards.hpp"

#include <span>

#include "content/ScreenPictures.hpp"
#include "content/UiLayout.hpp"
#include "content/Visuals.hpp"
#include "core/scene/Scene.hpp"
#include "core/ui/Widget.hpp"
#include "game/Vocabulary.hpp"

namespace content::cards {
namespace {

using core::SceneObject;
using ui::Place;
namespace palette = visuals::palette;

// Places are from the card's centre in reference units; parts later in a list are drawn over
// earlier ones.
struct Part {
    std::string_view name;
    core::Vec2 at, size;
    // Left empty in the parts the characters share: addPart takes the colour as its own argument
    // and does not read this one.
    core::Colour colour;
    bool round = false;
};
constexpr float kEyeX = 26.0f, kEyeY = 108.0f;
constexpr core::Vec2 kEye{18.0f, 18.0f};
// Legs come before the body so that it hides their tops: a leg reaches up to -122 + 60 = -62,
// while the body starts at -4 - 80 = -84, an overlap of 22 units.
constexpr Part kStanding[] = {
    {"legleft", {-34.0f, -122.0f}, {54.0f, 120.0f}, {}}, {"legright", {34.0f, -122.0f}, {54.0f, 120.0f}, {}},
    {"armleft", {-96.0f, -8.0f}, {40.0f, 150.0f}, {}},   {"armright", {96.0f, -8.0f}, {40.0f, 150.0f}, {}},
    {"body", {0.0f, -4.0f}, {150.0f, 160.0f}, {}},
};
constexpr Part kLadOverHead[] = {{"hair", {0.0f, 160.0f}, {136.0f, 60.0f}, palette::hairDark, true}};
constexpr Part kGirlBehindHead[] = {{"ponytail", {64.0f, 100.0f}, {36.0f, 100.0f}, palette::purple}};
constexpr Part kGirlOverHead[] = {{"hair", {0.0f, 162.0f}, {140.0f, 64.0f}, palette::purple, true}};
constexpr Part kBearBehindHead[] = {{"earleft", {-54.0f, 158.0f}, {54.0f, 54.0f}, palette::bearBrown, true},
                                    {"earright", {54.0f, 158.0f}, {54.0f, 54.0f}, palette::bearBrown, true}};
constexpr Part kBearOverHead[] = {{"muzzle", {0.0f, 78.0f}, {70.0f, 52.0f}, palette::bearMuzzle, true},
                                  {"nose", {0.0f, 90.0f}, {24.0f, 20.0f}, palette::black, true}};
// The belt lies on the body, not the head; it is in this list because the list is drawn after the
// body.
constexpr Part kSantaOverHead[] = {{"beard", {0.0f, 70.0f}, {120.0f, 90.0f}, palette::white, true},
                                   {"belt", {0.0f, -40.0f}, {150.0f, 22.0f}, palette::black},
                                   {"hat", {0.0f, 178.0f}, {110.0f, 70.0f}, palette::santaRed},
                                   {"hatrim", {0.0f, 150.0f}, {140.0f, 24.0f}, palette::white},
                                   {"bobble", {58.0f, 206.0f}, {34.0f, 34.0f}, palette::white, true}};
struct Look {
    std::string_view name;
    core::Colour top, legs, head;
    // Views of the arrays above, which hold the parts; an empty span adds nothing to its layer.
    std::span<const Part> behindHead, overHead;
};
constexpr Look kLooks[] = {
    {names::nvchinh, palette::jacketOrange, palette::denim, palette::skin, {}, kLadOverHead},
    {names::nvgirl, palette::topYellow, palette::purple, palette::skin, kGirlBehindHead, kGirlOverHead},
    {names::nvgau, palette::bearBrown, palette::bearBrown, palette::bearBrown, kBearBehindHead, kBearOverHead},
    {names::santa, palette::santaRed, palette::santaRed, palette::skin, {}, kSantaOverHead},
};
constexpr Part kHead{"head", {0.0f, 106.0f}, {130.0f, 130.0f}, {}, true};

// The boards from above: a long deck, and its marks.
constexpr core::Vec2 kDeck{110.0f, 300.0f};
constexpr Part kVanchinh[] = {{"deck", {}, kDeck, palette::boardOrange},
                              {"stripe", {}, {24.0f, 260.0f}, palette::white}};
constexpr Part kVantron[] = {{"deck", {}, {140.0f, 300.0f}, palette::boardCyan, true}};
constexpr Part kVancamap[] = {{"deck", {}, kDeck, palette::boardShark},
                              {"fin", {0.0f, -90.0f}, {20.0f, 80.0f}, palette::black}};
struct Board {
    std::string_view name;
    std::span<const Part> look;
};
constexpr Board kBoards[] = {{names::vanchinh, kVanchinh}, {names::vantron, kVantron}, {names::vancamap, kVancamap}};

void addPart(core::Scene& scene, SceneObject& card, const Part& part, const core::Colour& colour) {
    core::Image& image = ui::image(scene, part.name, &card, Place{ui::kCentre, part.at, part.size}, colour);
    if (part.round) image.picture = pictures::disc();
}

SceneObject& blankCard(core::Scene& scene, SceneObject& parent, std::string_view objectName, core::Vec2 at) {
    return ui::image(scene, objectName, &parent, Place{ui::kCentre, at, kCardSize}, palette::cardSky).object();
}

} // namespace

SceneObject& character(core::Scene& scene, SceneObject& parent, std::string_view objectName, std::string_view character,
                       core::Vec2 at) {
    SceneObject& card = blankCard(scene, parent, objectName, at);
    for (const Look& look : kLooks) {
        // An unknown name matches no entry and leaves the card blank. The loop goes on after a
        // match, so names in the table must stay unique, or two figures would land on one card.
        if (look.name != character) continue;
        // The name prefix picks the colour: legleft and legright take look.legs, the arms and body
        // look.top. Renaming a leg part would recolour it.
        for (const Part& part : kStanding)
            addPart(scene, card, part, part.name.starts_with("leg") ? look.legs : look.top);
        for (const Part& part : look.behindHead)
            addPart(scene, card, part, part.colour);
        addPart(scene, card, kHead, look.head);
        // Mirrors one eye about the middle, at x = -26 and then 26. The eyes must follow the head,
        // which would cover them otherwise.
        for (const float side : {-1.0f, 1.0f})
            addPart(scene, card, Part{"eye", {side * kEyeX, kEyeY}, kEye, palette::black, true}, palette::black);
        for (const Part& part : look.overHead)
            addPart(scene, card, part, part.colour);
    }
    return card;
}

SceneObject& board(core::Scene& scene, SceneObject& parent, std::string_view objectName, std::string_view board,
                   core::Vec2 at) {
    SceneObject& card = blankCard(scene, parent, objectName, at);
    // Board parts bring their own colours from the table; an unknown name again gives a blank
    // card.
    for (const Board& b : kBoards)
        if (b.name == board)
            for (const Part& part : b.look)
                addPart(scene, card, part, part.colour);
    return card;
}

} // namespace content::cards
