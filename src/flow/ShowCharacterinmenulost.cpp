/*
 * Start gathers the models once and selects right away, since an earlier enable may find the list
 * still empty; later enables only select again.
 */
#include "flow/ShowCharacterinmenulost.hpp"

#include <string>

#include "core/ui/UiRefs.hpp"
#include "economy/managerdata.hpp"

void ShowCharacterinmenulost::Start() {
    uiref::gatherChildren(allplayer, Allplayer);
    selectCharacter();
}

void ShowCharacterinmenulost::OnEnable() { selectCharacter(); }

void ShowCharacterinmenulost::selectCharacter() const {
    const managerdata* data = managerdata::instance();
    uiref::showOnlyNamed(Allplayer, data ? data->Getnowcharacter() : std::string());
}
