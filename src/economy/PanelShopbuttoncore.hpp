#pragma once
// The back button of a screen over the item store (the mystery box bought there): while the store
// is open (and no results are showing) it brings the store's counts up to date; otherwise it
// closes the store.

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class PanelShopbuttoncore : public core::Behaviour {
public:
    core::ObjectRef backbutton;
    core::ObjectRef uImanager;

    void Start() override;
};
