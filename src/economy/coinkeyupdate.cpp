/*
 * Copies the saved coin and key totals into their texts on enabling; without a live managerdata
 * both stay as they were.
 */
#include "economy/coinkeyupdate.hpp"

#include "core/ui/UiRefs.hpp"
#include "economy/managerdata.hpp"

void coinkeyupdate::OnEnable() {
    const managerdata* data = managerdata::instance();
    if (!data) return;
    uiref::setNumber(Coin, data->Getcoin());
    uiref::setNumber(Key, data->getkey());
}
