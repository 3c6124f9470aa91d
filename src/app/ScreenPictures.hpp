#pragma once
// Pictures of the screens drawn by code (the game ships no picture files): the tutorial's swipe
// arrow and the settings' sound-on and sound-off badges. White where a widget's colour tints them.

#include "core/media/Picture.hpp"

namespace app::pictures {

// An arrow pointing right (+x): turned by its widget for the other swipes.
core::PicturePtr swipeArrow();
// A round badge with a speaker, and the same struck through.
core::PicturePtr soundOn();
core::PicturePtr soundOff();

} // namespace app::pictures
