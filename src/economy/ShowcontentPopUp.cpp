/*
 * Switches the content on each time this behaviour is enabled.
 */
#include "economy/ShowcontentPopUp.hpp"

#include "core/ui/UiRefs.hpp"

void ShowcontentPopUp::OnEnable() { uiref::show(content, true); }
