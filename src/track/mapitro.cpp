#include "track/mapitro.hpp"

#include "core/scene/SceneObject.hpp"
#include "core/scene/Statics.hpp"

core::ObjectRef mapitro::instance;

mapitro* mapitro::live() {
    core::SceneObject* o = instance.get();
    return o ? o->get<mapitro>() : nullptr;
}

void mapitro::registerStatics() { core::Statics::of("mapitro").add("instance", &instance); }

void mapitro::Start() { instance = &object(); }

void mapitro::HidemapItro() {
    if (core::SceneObject* root = mapitroativer.get()) root->setActive(false);
}
