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
    core::Statics::add("Manageritem", "giay", &giay);
    core::Statics::add("Manageritem", "x2coin", &x2coin);
    core::Statics::add("Manageritem", "hutcoin", &hutcoin);
    core::Statics::add("Manageritem", "baycoin", &baycoin);
    core::Statics::add("Manageritem", "van", &van);
    core::Statics::add("Manageritem", "baylongcoin", &baylongcoin);
    core::Statics::add("Manageritem", "box", &box);
    core::Statics::add("Manageritem", "usingbayitembuy", &usingbayitembuy);
    core::Statics::add("Manageritem", "mngitem", &mngitem);
}

void Manageritem::resetFlags() { giay = x2coin = hutcoin = baycoin = van = baylongcoin = usingbayitembuy = false; }

void Manageritem::Awake() {
    mngitem = &object();
    resetFlags();
}

void Manageritem::DeleteAllItemWendie() { resetFlags(); }
