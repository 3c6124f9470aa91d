#pragma once
// The 3D models of the shop's catalogue, shared by the runner and the shop's display figure: the
// four characters (a lad in an orange jacket and jeans with a yellow backpack, a slimmer girl in yellow
// and pink with a purple ponytail, a stocky brown bear, and santa in his red suit with a white
// beard and a bobbled hat; their looks are in FigureLooks) and the three boards (an orange one with
// a stripe, a round cyan one, a grey shark with a fin). Each is built on the object given, named
// after it.

#include <string_view>

#include "game/Vocabulary.hpp"

namespace core {
class SceneObject;
}

namespace content::models {

inline constexpr std::string_view kCharacters[] = {names::nvchinh, names::nvgirl, names::nvgau, names::santa};
inline constexpr std::string_view kBoards[] = {names::vanchinh, names::vantron, names::vancamap};

// The character's figure, feet at the object's origin, facing +z; nothing for an unknown name.
void addCharacter(core::SceneObject& model, std::string_view name);
// The board's deck in the frame of a standing figure: just under its feet, pointing +z.
void addBoard(core::SceneObject& board, std::string_view name);

} // namespace content::models
