/*
 * Enabling does nothing until Start has set `intshow`; later enables show the results' character
 * display.
 */
#include "flow/ShowCcterlost.hpp"

#include "core/ui/UiRefs.hpp"
#include "flow/UImanager.hpp"

void ShowCcterlost::Start() { intshow = true; }

void ShowCcterlost::OnEnable() {
    if (!intshow) return;
    if (const UImanager* flow = UImanager::instance()) uiref::show(flow->showPlayeronlost, true);
}
