#include "flow/ShowCharacterinmenulost.hpp"

#include <string>

#include "core/scene/SceneObject.hpp"
#include "economy/managerdata.hpp"

void ShowCharacterinmenulost::Start() {
    Allplayer.clear();
    if (const core::SceneObject* models = allplayer.get())
        for (const core::SceneObject* model : models->children())
            Allplayer.push_back(model);
    selectCharacter();
}

void ShowCharacterinmenulost::OnEnable() { selectCharacter(); }

void ShowCharacterinmenulost::selectCharacter() const {
    const managerdata* data = managerdata::instance();
    const std::string character = data ? data->Getnowcharacter() : std::string();
    for (const core::ObjectRef& ref : Allplayer)
        if (core::SceneObject* model = ref.get()) model->setActive(model->name() == character);
}
