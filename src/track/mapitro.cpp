/*
 * Switches the intro from standing still to driving off, and later hides it.
 */
#include "track/mapitro.hpp"

#include "core/scene/SceneObject.hpp"
#include "core/scene/Statics.hpp"
#include "core/ui/UiRefs.hpp"
#include "track/ShipMuvinginItro.hpp"

namespace {

// Walks the whole tree, `o` included, so a train may sit at any depth; objects without the
// behaviour are passed over, but their children are still visited.
void switchOnTrains(core::SceneObject& o) {
    if (auto* train = o.get<ShipMuvinginItro>()) train->setEnabled(true);
    for (core::SceneObject* child : o.children())
        switchOnTrains(*child);
}

} // namespace

core::ObjectRef mapitro::instance;

mapitro* mapitro::live() { return instance.as<mapitro>(); }

void mapitro::registerStatics() { core::Statics::of("mapitro").add("instance", &instance); }

void mapitro::Start() { instance = &object(); }

void mapitro::Muvingship() {
    uiref::show(CSSidie, false);
    if (core::SceneObject* trains = muvingship.get()) switchOnTrains(*trains);
}

void mapitro::HidemapItro() { uiref::show(mapitroativer, false); }
