/*
 * The first object to wake puts itself in a static reference; a later one finds another object
 * there and is destroyed before it can replace it.
 */
#include "economy/testGPGMenu.hpp"

#include "core/scene/Scene.hpp"
#include "core/scene/SceneObject.hpp"
#include "core/scene/Statics.hpp"

core::ObjectRef testGPGMenu::_instance;

void testGPGMenu::registerStatics() { core::Statics::of("testGPGMenu").add("_instance", &_instance); }

void testGPGMenu::Awake() {
    object().surviveReload = true;
    if (_instance && _instance != object().ref()) {
        scene().destroy(object().ref());
        return;
    }
    _instance = object().ref();
}
