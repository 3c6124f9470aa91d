#pragma once
// A column of entries that unfold one at a time (the item store's): the column's children stand
// one under the other from its top, each folded to `foldedHeight`, and an entry whose animation
// controller has `openParameter` set stands `unfoldedHeight` tall and shows its child named
// `detailsName`, which a folded entry hides. The entries hang from the top of the column (their
// anchors and pivots at the top), so each is placed by how far down it starts.

#include <string>

#include "core/scene/Behaviour.hpp"

namespace core {

class Accordion : public Behaviour {
public:
    std::string openParameter;
    std::string detailsName;
    float foldedHeight = 140.0f;
    float unfoldedHeight = 300.0f;
    float spacing = 16.0f;

    void LateUpdate() override;
};

} // namespace core
