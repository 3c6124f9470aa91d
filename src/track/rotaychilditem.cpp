/*
 * Start looks the model up and clears the flag, so the flag has to be set after it; Update then
 * adds a fixed step per call while both are there.
 */
#include "track/rotaychilditem.hpp"

#include "core/scene/SceneObject.hpp"
#include "economy/CanvatbuyshopNew.hpp"
#include "game/Vocabulary.hpp"
#include "track/Spin.hpp"

void rotaychilditem::Start() {
    istrue = false;
    child = object().child(names::item);
}

void rotaychilditem::Update() {
    core::SceneObject* model = child.get();
    if (!istrue || !model) return;
    spin::turnAboutOwnAxis(*model, spin::kOwnZ, CanvatbuyshopNew::openshopcharacter ? kCharacterStep : kBoardStep);
}
