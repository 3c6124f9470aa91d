/*
 * Swaps the menu and the shop's character view by showing one set of objects and hiding the other.
 * The two public methods mirror each other: each also sets the coin-and-key bar, tells the runner,
 * and changes the camera's projection together with its far clip.
 */
#include "flow/Showandhide.hpp"

#include "core/anim/AnimParams.hpp"
#include "core/scene/Camera.hpp"
#include "core/scene/SceneObject.hpp"
#include "core/ui/UiRefs.hpp"
#include "economy/MyNewJson.hpp"
#include "run/Playermuving.hpp"

namespace {

// Climbs until an object has no parent; a parentless object is its own root.
core::SceneObject& rootOf(core::SceneObject& o) {
    core::SceneObject* at = &o;
    while (at->parent())
        at = at->parent();
    return *at;
}

} // namespace

void Showandhide::setLens(bool orthographic, float farClip) {
    core::SceneObject* o = cam.get();
    core::Camera* lens = o ? o->get<core::Camera>() : nullptr;
    // Without a camera the lens step is skipped and the rest of the switch still happens.
    if (!lens) return;
    lens->orthographic = orthographic;
    lens->farClip = farClip;
}

void Showandhide::backcameratobehigh() {
    uiref::show(MEnubuy, true);
    MyNewJson* json = MyNewJson::instance();
    if (json && !json->CoinKeyBarVisible()) json->CoinKeyBarVisible(true);
    uiref::show(thismenu, false);
    uiref::show(player, true);
    if (Playermuving* runner = Playermuving::instance()) runner->OpenMenu3D();
    uiref::show(map, false);
    if (auto* own = object().get<core::AnimParams>()) own->setEnabled(false);
    setLens(true, kViewFarClip);
}

void Showandhide::gotothemain() {
    uiref::show(thismenu, true);
    uiref::show(player, false);
    if (Playermuving* runner = Playermuving::instance()) runner->loadinganimation();
    if (MyNewJson* json = MyNewJson::instance()) json->CoinKeyBarVisible(false);
    uiref::show(map, true);
    setLens(false, kMenuFarClip);
    if (auto* rig = rootOf(object()).get<core::AnimParams>()) rig->setEnabled(true);
}
