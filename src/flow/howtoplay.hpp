#pragma once
// The first run's tutorial. As the runner passes fixed distances a swipe hint (an arrow) slides
// across the screen, fading as it goes: right, left, up, then down, while the track lays the
// matching obstacles. It reads no input; it only shows. It lives on the tutorial overlay, which the
// flow controller shows at the start of a first run, and hides itself once the run stops; the
// last hint brings the slowed first run up to the usual pace.

#include "core/base/Math.hpp"
#include "core/routine/Routine.hpp"
#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class howtoplay : public core::Behaviour {
public:
    static core::ObjectRef Howtoplay; // the live tutorial

    static howtoplay* instance();
    static void registerStatics();
    // The "tutorial" section of the state dump: the overlay shown, each hint still to play, and
    // the arrow's opacity.
    static void registerStateDump();

    core::ObjectRef howtostyle;      // the hint group, the overlay's child "stylemuving"
    core::ObjectRef howtostylerotay; // the hint picture, the group's child "img"
    // Each hint not yet started.
    bool rightbol = true;
    bool Leftbol = true;
    bool upbol = true;
    bool downbol = true;

    void Start() override;
    void Update() override;

    // The hints' animations.
    core::Routine ringht();
    core::Routine left();
    core::Routine up();
    core::Routine down();

    struct Hint;

private:
    core::Routine slide(const Hint& hint);
    // Puts the group at the hint's start on the screen and turns the picture its way.
    void place(const Hint& hint);
    // Moves the group by screen pixels.
    void move(core::Vec2 pixels);
    void setOpacity(float opacity);
};
