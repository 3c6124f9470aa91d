// The end of a run: the results with their count-up and play-again and home buttons, the
// new-high-score screen with the character, the rate-us popup, the black transition screen and
// the mystery box, which shows above the black screen.

#include <string_view>

#include "app/UiContent.hpp"
#include "app/UiLayout.hpp"
#include "app/Visuals.hpp"
#include "core/anim/AnimParams.hpp"
#include "core/scene/Scene.hpp"
#include "core/ui/Widget.hpp"
#include "flow/NewHighscore.hpp"
#include "flow/ShowCcterlost.hpp"
#include "flow/ShowCharacterinmenulost.hpp"
#include "flow/UImanager.hpp"
#include "game/Vocabulary.hpp"

namespace app {
namespace {

using core::SceneObject;
using ui::Place;
namespace palette = visuals::palette;

// The results: score and coins in the upper half, the character in the middle, the two buttons low.
constexpr Place kResultScore{ui::kCentre, {0.0f, 520.0f}, {700.0f, 110.0f}};
constexpr Place kResultCoins{ui::kCentre, {0.0f, 380.0f}, {700.0f, 90.0f}};
constexpr Place kCharacter{ui::kCentre, {0.0f, 60.0f}, {360.0f, 420.0f}};
constexpr Place kCharacterCard{ui::kCentre, {0.0f, 0.0f}, {320.0f, 380.0f}};
constexpr Place kPlayAgain{ui::kCentre, {0.0f, -400.0f}, {460.0f, 160.0f}};
constexpr Place kHome{ui::kCentre, {0.0f, -600.0f}, {360.0f, 130.0f}};
// The new high score: the score big at the top, the character, a tap to continue low.
constexpr Place kNewScore{ui::kCentre, {0.0f, 560.0f}, {800.0f, 140.0f}};
constexpr Place kTapToContinue{ui::kCentre, {0.0f, -520.0f}, {600.0f, 160.0f}};
// Shared by the trophy and by the marker of its resting place, so both begin at the same point; a
// change here moves the two together.
constexpr Place kTrophyRest{ui::kCentre, {0.0f, 300.0f}, {10.0f, 10.0f}};
// Popups: the rate-us request and the mystery box with the reward under it.
constexpr Place kPopup{ui::kCentre, {0.0f, 0.0f}, {860.0f, 700.0f}};
constexpr Place kPopupText{ui::kCentre, {0.0f, 180.0f}, {760.0f, 100.0f}};
constexpr Place kPopupYes{ui::kCentre, {0.0f, -60.0f}, {360.0f, 130.0f}};
// The two buttons are 170 apart (-60 to -230) and 130 high, which leaves a gap of 40 between them;
// a taller button or a third one has to fit that spacing.
constexpr Place kPopupNo{ui::kCentre, {0.0f, -230.0f}, {360.0f, 130.0f}};
constexpr Place kBox{ui::kCentre, {0.0f, 200.0f}, {420.0f, 420.0f}};
// Has the same centre as kBox but is 640 wide against 420, so a rim of 110 shows on each side of
// the box; move the two together.
constexpr Place kBoxGlow{ui::kCentre, {0.0f, 200.0f}, {640.0f, 640.0f}};
constexpr Place kReward{ui::kCentre, {0.0f, -120.0f}, {760.0f, 100.0f}};
constexpr Place kRewardNote{ui::kCentre, {0.0f, -220.0f}, {760.0f, 80.0f}};
constexpr Place kBoxClose{ui::kCentre, {0.0f, -520.0f}, {400.0f, 140.0f}};
constexpr float kBigFont = 80.0f;
constexpr float kFont = 48.0f;

// One card per character, named after it, in the character's colours.
struct Card {
    // Doubles as the name of the card's scene object. It is a view, so the characters it points to
    // must outlive the table.
    std::string_view name;
    core::Colour colour;
};
// Both character displays are built from this table: an entry added here gives a card to the
// results and to the new-high-score screen alike.
constexpr Card kCards[] = {
    {names::nvchinh, palette::jacketRed},
    {names::nvgirl, palette::topYellow},
    {names::nvgau, palette::bearBrown},
};

// Builds a holder with one card per entry of kCards and returns the holder, so a caller can hand
// the whole set over at once. The holder takes only the size of kCharacter, not its offset: the
// parent box already stands there, and using the full Place would raise the cards by another 60.
// The cards share one Place and lie on top of each other.
SceneObject& characterCards(core::Scene& scene, std::string_view name, SceneObject& parent) {
    SceneObject& cards = ui::box(scene, name, &parent, Place{ui::kCentre, {}, kCharacter.size});
    for (const Card& card : kCards)
        ui::image(scene, card.name, &cards, kCharacterCard, card.colour);
    return cards;
}

// Builds the panel and leaves the objects that change during the count-up in the controller's
// fields. The backdrop comes first among the children so that the texts and buttons are drawn over
// it.
void buildResults(core::Scene& scene, UImanager& flow) {
    SceneObject& results = ui::panel(scene, "panellost", nullptr, false);
    ui::backdrop(scene, "resultsbackdrop", &results, palette::panelNavy);
    results.add<ShowCcterlost>();
    flow.panellost = &results;
    flow.yourcoinmuvingnow = &ui::text(scene, "yourcoinmuvingnow", &results, kResultScore, kBigFont, "0").object();
    flow.yourcoinnow = &ui::text(scene, "yourcoinnow", &results, kResultCoins, kFont, "0").object();

    SceneObject& shown = ui::box(scene, "showPlayeronlost", &results, kCharacter, false);
    auto& display = shown.add<ShowCharacterinmenulost>();
    // Here the cards go to the display component on the box, while the controller gets the box
    // itself; on the new-high-score screen the controller gets both.
    display.allplayer = &characterCards(scene, "allplayer", shown);
    flow.showPlayeronlost = &shown;

    // The controller keeps this button's object as well as receiving its press; the home button
    // needs only the press, so its object is not kept.
    flow.Playagainshowhide = &ui::button(scene, "Playagainshowhide", &results, kPlayAgain, "PLAY AGAIN",
                                         flowui::call(&UImanager::playAgain), false)
                                  .object();
    ui::button(scene, "btnhome", &results, kHome, "HOME", flowui::call(&UImanager::gotohome));
}

void buildNewHighScore(core::Scene& scene, UImanager& flow) {
    SceneObject& screen = ui::panel(scene, "newcoinmaxmung", nullptr, false);
    ui::backdrop(scene, "newhighscorebackdrop", &screen, palette::panelNavy);
    flow.newcoinmaxmung = &screen;
    // No words are given here, unlike the results' texts, which start at "0".
    flow.newsoccoretxt = &ui::text(scene, "newsoccoretxt", &screen, kNewScore, kBigFont).object();
    SceneObject& character = ui::box(scene, "opennewHideSocore", &screen, kCharacter, false);
    flow.opennewHideSocore = &character;
    flow.Lischaracter = &characterCards(scene, "Lischaracter", character);
    // The marker is an object of its own, so the place handed to NewHighscore does not depend on
    // where the trophy itself is.
    SceneObject& rest = ui::box(scene, "getnewPosition", &screen, kTrophyRest);
    SceneObject& trophy = ui::box(scene, "NewHighscore", &screen, kTrophyRest);
    trophy.add<NewHighscore>().getnewPosition = &rest;
    ui::button(scene, "btntaptocontinued", &screen, kTapToContinue, "TAP TO CONTINUE",
               flowui::call(&UImanager::tabtabcontinued));
}

// The popup has no parent panel, so it does not hang on the results being active. Both answers go
// to the controller, which also gets the popup's root.
void buildRateUs(core::Scene& scene, UImanager& flow) {
    SceneObject& rate = ui::box(scene, "prateus", nullptr, kPopup, false);
    ui::backdrop(scene, "prateusbackdrop", &rate, palette::panelNavy);
    ui::text(scene, "prateustext", &rate, kPopupText, kFont, "ENJOYING THE RUN?");
    ui::button(scene, "btnrateus", &rate, kPopupYes, "RATE", flowui::call(&UImanager::gotourlrateus));
    ui::button(scene, "btncloserateus", &rate, kPopupNo, "LATER", flowui::call(&UImanager::closeprateus));
    flow.prateus = &rate;
}

void buildMysteryBox(core::Scene& scene, UImanager& flow) {
    // These parameters sit on the controller's own object rather than on panelbox, and start
    // disabled.
    flow.object().add<core::AnimParams>().setEnabled(false); // "box", "open"
    SceneObject& box = ui::panel(scene, "panelbox", nullptr, false);
    ui::backdrop(scene, "panelboxbackdrop", &box, palette::screenDim);
    flow.panelbox = &box;
    // Built before the box button so that it lies behind it; built after, it would cover the
    // question mark.
    flow.showieffcts = &ui::image(scene, "showieffcts", &box, kBoxGlow, palette::glowGold).object();
    flow.showieffcts->setActive(false);
    ui::button(scene, "btnopenbox", &box, kBox, "?", flowui::call(&UImanager::tabtothebox));
    flow.yourrandumitembox = &ui::text(scene, "yourrandumitembox", &box, kReward, kFont).object();
    // The glow, the reward and the note under it are switched off one by one, so activating
    // panelbox alone brings up the box without giving the reward away. Whatever reveals the reward
    // has to activate each of the three.
    flow.yourrandumitembox->setActive(false);
    flow.showtexbox = &ui::text(scene, "showtexbox", &box, kRewardNote, kFont, "IS YOURS!").object();
    flow.showtexbox->setActive(false);
    // Not switched off like the reward, so it comes up together with the panel.
    ui::button(scene, "btnclosebox", &box, kBoxClose, "CONTINUE", flowui::call(&UImanager::tabtoclosebox));
}

} // namespace

// Fills one controller from four builders. The order of the calls is the drawing order: the
// rate-us popup is built after the results because their full backdrop would otherwise hide it.
void buildResultsScreens(core::Scene& scene) {
    UImanager& flow = flowui::controller(scene);
    buildResults(scene, flow);
    buildNewHighScore(scene, flow);
    buildRateUs(scene, flow);
    // The black screen covers every screen above but the box, which shows over it.
    flow.waitblackscreen = &ui::backdrop(scene, "waitblackscreen", nullptr, palette::screenBlack, false).object();
    buildMysteryBox(scene, flow);
}

} // namespace app
