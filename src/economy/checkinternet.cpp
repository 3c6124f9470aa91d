/*
 * Serves several message popups with one class and tells the hoverboard offer apart by its scene
 * object's name, so renaming that object would stop its glow.
 */
#include "economy/checkinternet.hpp"

#include "core/anim/TweenSystem.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/SceneObject.hpp"
#include "economy/MyNewJson.hpp"

namespace {
constexpr float kFullTurn = 360.0f;
} // namespace

void checkinternet::OnEnable() {
    if (object().name() == kBuyBoardPopup)
        if (core::SceneObject* glow = boardbghover.get()) {
            core::TweenOptions endless;
            // A full turn ends at the angle it began, so the loop shows no jump; 360 degrees in 10
            // seconds is 36 a second.
            endless.loop = core::LoopMode::Loop;
            core::TweenSystem::of(scene()).rotateByZ(*glow, kFullTurn, kGlowTurnSeconds, endless);
        }
    PopupUI::OnEnable();
}

void checkinternet::hideUi() {
    if (MyNewJson* json = MyNewJson::instance(); json && json->CoinKeyBarVisible()) json->CoinKeyBarVisible(false);
    close(object().ref());
}
