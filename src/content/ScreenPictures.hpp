#pragma once
// Pictures of the screens drawn by code (the game ships no picture files): the tutorial's swipe
// arrow, the settings' sound-on and sound-off badges and the round parts of the characters'
// portraits. White where a widget's colour tints them.

#include "core/base/Math.hpp"
#include "core/media/Picture.hpp"

namespace content::pictures {

// An arrow pointing right (+x): turned by its widget for the other swipes.
core::PicturePtr swipeArrow();
// A round badge with a speaker, and the same struck through.
core::PicturePtr soundOn();
core::PicturePtr soundOff();
// A round spot filling the picture (a head, an ear, an eye).
core::PicturePtr disc();
// The shop's currency marks: a coin, and a video screen with a play sign (a price paid by watching).
core::PicturePtr coin();
core::PicturePtr video();
// A button's plate in a colour: a rectangle with rounded corners.
core::PicturePtr plate(const core::Colour& colour);
// A glow in a colour: strongest in the middle, fading to nothing at the edges.
core::PicturePtr glow(const core::Colour& colour);

} // namespace content::pictures
