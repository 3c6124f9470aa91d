/*
 * Start gathers the models once and picks from them; each later enable picks again from that list,
 * rereading the current character from the save.
 */
#include "flow/ShowCharacterinmenulost.hpp"

#include <string>

#include "economy/managerdata.hpp"
#include "flow/UiRefs.hpp"

void ShowCharacterinmenulost::Start() {
    uiref::gatherChildren(allplayer, Allplayer);
    selectCharacter();
}

void ShowCharacterinmenulost::OnEnable() { selectCharacter(); }

void ShowCharacterinmenulost::selectCharacter() const {
    const managerdata* data = managerdata::instance();
    uiref::showOnlyNamed(Allplayer, data ? data->Getnowcharacter() : std::string());
}
