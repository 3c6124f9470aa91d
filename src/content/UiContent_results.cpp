// The end of a run: the results with their count-up and play-again and home buttons, the
// new-high-score screen with the character, the rate-us popup, the black transition screen and
// the mystery box, which shows above the black screen.

#include <span>
#include <string_view>

#include "content/CharacterCards.hpp"
#include "content/CharacterModels.hpp"
#include "content/ScreenPictures.hpp"
#include "content/UiContent.hpp"
#include "content/UiLayout.hpp"
#include "content/Visuals.hpp"
#include "core/anim/AnimParams.hpp"
#include "core/scene/Scene.hpp"
#include "core/ui/UiRefs.hpp"
#include "core/ui/Widget.hpp"
#include "flow/BollEffcts.hpp"
#include "flow/NewHighscore.hpp"
#include "flow/ShowCcterlost.hpp"
#include "flow/ShowCharacterinmenulost.hpp"
#include "flow/UImanager.hpp"
#include "flow/UiBoxEffct.hpp"
#include "game/Vocabulary.hpp"

namespace content {
namespace {

using core::SceneObject;
using ui::Place;
namespace palette = visuals::palette;

// The results: score and coins in the upper half, the character in the middle, the two buttons low.
constexpr Place kResultScoreCaption{ui::kCentre, {0.0f, 640.0f}, {500.0f, 56.0f}};
constexpr Place kResultScore{ui::kCentre, {0.0f, 560.0f}, {700.0f, 110.0f}};
constexpr Place kResultCoinsCaption{ui::kCentre, {0.0f, 450.0f}, {500.0f, 56.0f}};
constexpr Place kResultCoins{ui::kCentre, {0.0f, 385.0f}, {700.0f, 90.0f}};
constexpr Place kCharacter{ui::kCentre, {0.0f, 60.0f}, {360.0f, 420.0f}};
constexpr Place kPlayAgain{ui::kCentre, {0.0f, -400.0f}, {460.0f, 160.0f}};
constexpr Place kHome{ui::kCentre, {0.0f, -600.0f}, {360.0f, 130.0f}};
// The new high score: the score big at the top, the character, a tap to continue low.
constexpr Place kNewScoreCaption{ui::kCentre, {0.0f, 680.0f}, {800.0f, 70.0f}};
constexpr Place kNewScore{ui::kCentre, {0.0f, 560.0f}, {800.0f, 140.0f}};
constexpr Place kTapToContinue{ui::kCentre, {0.0f, -520.0f}, {600.0f, 160.0f}};
// The trophy's marks only hold places: of no size, they draw nothing.
constexpr Place kTrophyRest{ui::kCentre, {0.0f, 300.0f}, {0.0f, 0.0f}};
// Popups: the rate-us request and the mystery box with the reward under it.
constexpr Place kPopup{ui::kCentre, {0.0f, 0.0f}, {860.0f, 700.0f}};
constexpr Place kPopupText{ui::kCentre, {0.0f, 180.0f}, {760.0f, 100.0f}};
constexpr Place kPopupYes{ui::kCentre, {0.0f, -60.0f}, {360.0f, 130.0f}};
constexpr Place kPopupNo{ui::kCentre, {0.0f, -230.0f}, {360.0f, 130.0f}};
constexpr Place kBox{ui::kCentre, {0.0f, 200.0f}, {420.0f, 420.0f}};
constexpr Place kBoxGlow{ui::kCentre, {0.0f, 200.0f}, {640.0f, 640.0f}};
constexpr Place kBoxCaption{ui::kCentre, {0.0f, 500.0f}, {600.0f, 70.0f}};
constexpr float kBoxMarkFont = 260.0f; // the box's question mark fills it
constexpr float kGlowTurn = 360.0f;    // degrees a second
constexpr float kWobbleSeconds = 0.6f; // one way of the closed box's mark's wobble
// The sparks: one every 0.1 s living 1.5 s, so 15 at once; the ring round each swells by one and
// a half its size a second.
constexpr std::string_view kSparkPrefab = "bum";
constexpr core::Vec2 kSparkSize{36.0f, 36.0f};
constexpr float kSparkleGrowth = 1.5f;
constexpr int kMostSparks = 16;
constexpr Place kReward{ui::kCentre, {0.0f, -120.0f}, {760.0f, 100.0f}};
constexpr Place kRewardNote{ui::kCentre, {0.0f, -220.0f}, {760.0f, 80.0f}};
constexpr Place kBoxClose{ui::kCentre, {0.0f, -520.0f}, {400.0f, 140.0f}};
constexpr float kBigFont = 80.0f;
constexpr float kFont = 48.0f;

// One card per character of the shop, named after it.
SceneObject& characterCards(core::Scene& scene, std::string_view name, SceneObject& parent) {
    SceneObject& cards = ui::box(scene, name, &parent, Place{ui::kCentre, {}, kCharacter.size});
    for (const std::string_view character : models::kCharacters)
        cards::character(scene, cards, character, character, {});
    return cards;
}

void buildResults(core::Scene& scene, UImanager& flow) {
    SceneObject& results = ui::panel(scene, "panellost", nullptr, false);
    ui::backdrop(scene, "resultsbackdrop", &results, palette::panelNavy);
    results.add<ShowCcterlost>();
    flow.panellost = &results;
    ui::caption(scene, "scorecaption", &results, kResultScoreCaption, "SCORE");
    flow.yourcoinmuvingnow = &ui::text(scene, "yourcoinmuvingnow", &results, kResultScore, kBigFont, "0").object();
    ui::caption(scene, "coinscaption", &results, kResultCoinsCaption, "COINS");
    flow.yourcoinnow = &ui::text(scene, "yourcoinnow", &results, kResultCoins, kFont, "0").object();

    SceneObject& shown = ui::box(scene, "showPlayeronlost", &results, kCharacter, false);
    auto& display = shown.add<ShowCharacterinmenulost>();
    display.allplayer = &characterCards(scene, "allplayer", shown);
    // Gathered as they are built too, so that the display's first showing allocates nothing.
    uiref::gatherChildren(display.allplayer, display.Allplayer);
    flow.showPlayeronlost = &shown;

    flow.Playagainshowhide = &ui::button(scene, "Playagainshowhide", &results, kPlayAgain, "PLAY AGAIN",
                                         flowui::call(&UImanager::playAgain), false)
                                  .object();
    ui::button(scene, "btnhome", &results, kHome, "HOME", flowui::call(&UImanager::gotohome));
}

void buildNewHighScore(core::Scene& scene, UImanager& flow) {
    SceneObject& screen = ui::panel(scene, "newcoinmaxmung", nullptr, false);
    ui::backdrop(scene, "newhighscorebackdrop", &screen, palette::panelNavy);
    flow.newcoinmaxmung = &screen;
    ui::caption(scene, "newscorecaption", &screen, kNewScoreCaption, "NEW HIGH SCORE");
    flow.newsoccoretxt = &ui::text(scene, "newsoccoretxt", &screen, kNewScore, kBigFont).object();
    SceneObject& character = ui::box(scene, "opennewHideSocore", &screen, kCharacter, false);
    flow.opennewHideSocore = &character;
    flow.Lischaracter = &characterCards(scene, "Lischaracter", character);
    SceneObject& rest = ui::box(scene, "getnewPosition", &screen, kTrophyRest);
    SceneObject& trophy = ui::box(scene, "NewHighscore", &screen, kTrophyRest);
    trophy.add<NewHighscore>().getnewPosition = &rest;
    ui::button(scene, "btntaptocontinued", &screen, kTapToContinue, "TAP TO CONTINUE",
               flowui::call(&UImanager::tabtabcontinued));
}

void buildRateUs(core::Scene& scene, UImanager& flow) {
    SceneObject& rate = ui::box(scene, "prateus", nullptr, kPopup, false);
    ui::popup(rate, {PopupUI::Animation::SLIDEDOWN, core::Ease::OutBack}, nullptr);
    ui::backdrop(scene, "prateusbackdrop", &rate, palette::panelNavy);
    ui::text(scene, "prateustext", &rate, kPopupText, kFont, "ENJOYING THE RUN?");
    ui::button(scene, "btnrateus", &rate, kPopupYes, "RATE", flowui::call(&UImanager::gotourlrateus));
    ui::button(scene, "btncloserateus", &rate, kPopupNo, "LATER", flowui::call(&UImanager::closeprateus));
    flow.prateus = &rate;
}

// A spark of the opened box: a gold dot flying off with a ring that swells round it.
void registerSparkPrefab(core::Scene& scene) {
    scene.registerPrefab(kSparkPrefab, [&scene](SceneObject& root) {
        root.setTag(tags::bum);
        core::Image& dot = root.add<core::Image>();
        dot.size = kSparkSize;
        dot.colour = palette::coinGold;
        dot.picture = pictures::disc();
        dot.raycastTarget = false;
        root.add<UiBoxEffct>();
        core::Image& ring = ui::image(scene, "sparkle", &root, Place{ui::kCentre, {}, kSparkSize}, palette::glowGold);
        ring.picture = pictures::disc();
        ring.object().add<BollEffcts>().speed = kSparkleGrowth;
    });
}

void buildMysteryBox(core::Scene& scene, UImanager& flow) {
    registerSparkPrefab(scene);
    flow.object().add<core::AnimParams>().setEnabled(false); // "box", "open"
    SceneObject& panel = ui::panel(scene, "panelbox", nullptr, false);
    SceneObject& dim = ui::backdrop(scene, "panelboxbackdrop", &panel, palette::screenDim).object();
    ui::popup(panel, {PopupUI::Animation::FADEIN}, &dim);
    flow.panelbox = &panel;
    SceneObject& box = ui::panel(scene, names::Window, &panel);
    // The opened box's glow turns round once a second; the closed box's mark wobbles to be tapped.
    SceneObject& glow = ui::image(scene, "showieffcts", &box, kBoxGlow, palette::glowGold).object();
    ui::popup(glow, {PopupUI::Animation::ROTATION, core::Ease::Linear, core::LoopMode::Loop}, nullptr).speedrotation =
        kGlowTurn;
    flow.showieffcts = &glow;
    SceneObject& spring = ui::box(scene, names::imgshow, &glow, Place{ui::kCentre, {}, {0.0f, 0.0f}});
    spring.add<UiBoxEffct>().intance = std::string(kSparkPrefab);
    glow.setActive(false);
    // The sparks alive at once take storage set aside now, so an opening late in a session takes
    // nothing new.
    scene.setAside(kSparkPrefab, kMostSparks, spring);
    ui::caption(scene, "boxcaption", &box, kBoxCaption, "MYSTERY BOX");
    core::Button& open = ui::button(scene, names::btnopenbox, &box, kBox, "?", flowui::call(&UImanager::tabtothebox));
    SceneObject& mark = *open.object().child(names::label);
    mark.get<core::Text>()->fontSize = kBoxMarkFont;
    PopupUI& wobble =
        ui::popup(mark, {PopupUI::Animation::TAPTOPLAY, core::Ease::InOutSine, core::LoopMode::PingPong}, nullptr);
    wobble.mtime = kWobbleSeconds;
    flow.yourrandumitembox = &ui::text(scene, "yourrandumitembox", &box, kReward, kFont).object();
    flow.yourrandumitembox->setActive(false);
    flow.showtexbox = &ui::text(scene, "showtexbox", &box, kRewardNote, kFont, "IS YOURS!").object();
    flow.showtexbox->setActive(false);
    ui::button(scene, "btnclosebox", &box, kBoxClose, "CONTINUE", flowui::call(&UImanager::tabtoclosebox));
}

} // namespace

void buildResultsScreens(core::Scene& scene) {
    UImanager& flow = flowui::controller(scene);
    buildResults(scene, flow);
    buildNewHighScore(scene, flow);
    buildRateUs(scene, flow);
    // The black screen covers every screen above but the box, which shows over it.
    flow.waitblackscreen = &ui::backdrop(scene, "waitblackscreen", nullptr, palette::screenBlack, false).object();
    buildMysteryBox(scene, flow);
}

} // namespace content
