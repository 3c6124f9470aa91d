#pragma once
// The flat portraits of the shop's catalogue for the screens: each character standing on a
// sky-blue card in its colours (legs, body and arms as bars, a round head, and what tells each
// apart), and each board seen from above on a card.

#include <string_view>

#include "core/base/Math.hpp"

namespace core {
class Scene;
class SceneObject;
} // namespace core

namespace content::cards {

// A card's size in reference units; its object's scale shrinks or grows it.
inline constexpr core::Vec2 kCardSize{320.0f, 380.0f};

// The portrait of `character` (nothing on the card for an unknown name), as an object named
// `objectName` at `at` from the middle of `parent`.
core::SceneObject& character(core::Scene& scene, core::SceneObject& parent, std::string_view objectName,
                             std::string_view character, core::Vec2 at);
core::SceneObject& board(core::Scene& scene, core::SceneObject& parent, std::string_view objectName,
                         std::string_view board, core::Vec2 at);

} // namespace content::cards
