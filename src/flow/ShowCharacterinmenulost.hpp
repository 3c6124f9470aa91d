#pragma once
// A character display in a popup: of the models under `allplayer` (one per character, each named
// after it) only the player's current character is shown, whenever the display is shown.

#include <vector>

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class ShowCharacterinmenulost : public core::Behaviour {
public:
    core::ObjectRef allplayer;              // parent of the models
    std::vector<core::ObjectRef> Allplayer; // its children, gathered at start

    void Start() override;
    void OnEnable() override;

private:
    void selectCharacter() const;
};
