/*
 * Keeps the power-up state in statics, so the camera and the runner read it without an instance;
 * the scene object clears it on waking and publishes itself in Start.
 */
#include "run/Manageritem.hpp"

#include "core/scene/SceneObject.hpp"
#include "core/scene/Statics.hpp"

bool Manageritem::giay = false;
bool Manageritem::x2coin = false;
bool Manageritem::hutcoin = false;
bool Manageritem::baycoin = false;
bool Manageritem::van = false;
bool Manageritem::baylongcoin = false;
bool Manageritem::box = false;
bool Manageritem::usingbayitembuy = false;
core::ObjectRef Manageritem::mngitem;

void Manageritem::registerStatics() {
    core::Statics::of("Manageritem")
        .add("giay", &giay)
        .add("x2coin", &x2coin)
        .add("hutcoin", &hutcoin)
        .add("baycoin", &baycoin)
        .add("van", &van)
        .add("baylongcoin", &baylongcoin)
        .add("box", &box)
        .add("usingbayitembuy", &usingbayitembuy)
        .add("mngitem", &mngitem);
}

// Statics outlive a scene reload, so a new flag missing from this chain would carry over.
void Manageritem::resetFlags() { giay = x2coin = hutcoin = baycoin = van = baylongcoin = usingbayitembuy = false; }

// A new scene starts without power-ups; a mystery box picked up before the reload stays owed.
void Manageritem::Awake() { resetFlags(); }

void Manageritem::Start() { mngitem = &object(); }

// Only flags change here; the hand weights in IKanimation keep their values.
void Manageritem::DeleteAllItemWendie() { resetFlags(); }
