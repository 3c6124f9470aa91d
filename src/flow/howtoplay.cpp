/*
 * Plays the swipe hints of a first run from one table of distances. On each update the runner's z
 * is held against the table, and a hint that is due has its flag cleared and its routine started.
 * The routines share a single group and picture, which they place, move and fade step by step. The
 * flags also link the hints: the right and left ones stop early once the next has started. The
 * down hint has a routine of its own, which ends by setting the run's pace and hiding the overlay.
 */
#include "flow/howtoplay.hpp"

#include "core/scene/Scene.hpp"
#include "core/scene/StateDump.hpp"
#include "core/scene/Statics.hpp"
#include "core/ui/Widget.hpp"
#include "game/Vocabulary.hpp"
#include "run/Playermuving.hpp"
#include "track/Makesupway.hpp"

namespace {

// Where on the screen a hint starts, along one side: at 0, halfway (integer halves of the pixel
// size) or at the far edge.
enum class Along { Start, Half, End };

int pixelsAlong(Along along, int size) {
    switch (along) {
    case Along::Start: return 0;
    case Along::Half: return size / 2;
    case Along::End: return size;
    }
    // Reached only by a value outside the three enumerators.
    return 0;
}

// A hint's pace: a step a frame (the waits are shorter than a frame), fading a little each step.
constexpr float kPlaceWait = 0.001f;
constexpr float kStepWait = 0.004f;
// From an opacity of 1, the 70 steps of a side hint leave about 0.3, while the 100 steps of the up
// hint bring it to about 0.
constexpr float kFadePerStep = 0.01f;
// The down hint fades at half that rate and ends the first run's slow start.
constexpr float kDownStepWait = 0.0015f;
// Over its 100 steps the down hint fades from 1 to about 0.5, so it is still visible when the
// overlay is hidden.
constexpr float kDownFadePerStep = 0.005f;
constexpr float kPaceAfterTutorial = 0.8f;

} // namespace

// Member pointers let a table row name the flags and the routine it works with, so one loop and
// one slide routine can serve different hints.
struct howtoplay::Hint {
    float passZ; // starts once the runner is further than this
    bool howtoplay::*notStarted;
    core::Routine (howtoplay::*animation)();
    Along x, y;  // start of the hint group on the screen
    float angle; // of the picture about z
    core::Vec2 step;
    int maxSteps;
    bool howtoplay::*stopsOnceCleared; // null: runs its steps out
};

namespace {

using Hint = howtoplay::Hint;
// The right hint's stop flag is the left hint's start flag, and the left's is the up's. Clearing
// Leftbol past 28 therefore both starts the left hint and ends the right one, which would
// otherwise go on moving the same group.
constexpr Hint kHints[] = {
    {7.89f,
     &howtoplay::rightbol,
     &howtoplay::ringht,
     Along::Start,
     Along::Half,
     0.0f,
     {20.0f, 0.0f},
     70,
     &howtoplay::Leftbol},
    {28.0f,
     &howtoplay::Leftbol,
     &howtoplay::left,
     Along::End,
     Along::Half,
     180.0f,
     {-20.0f, 0.0f},
     70,
     &howtoplay::upbol},
    {40.0f, &howtoplay::upbol, &howtoplay::up, Along::Half, Along::Start, 90.0f, {0.0f, 20.0f}, 100, nullptr},
    {55.0f, &howtoplay::downbol, &howtoplay::down, Along::Half, Along::End, -90.0f, {0.0f, -20.0f}, 100, nullptr},
};
// These names are tied to table positions, so reordering the rows means changing the indices too.
const Hint& kRight = kHints[0];
const Hint& kLeft = kHints[1];
const Hint& kUp = kHints[2];
const Hint& kDown = kHints[3];

} // namespace

core::ObjectRef howtoplay::Howtoplay;

howtoplay* howtoplay::instance() { return Howtoplay.as<howtoplay>(); }

void howtoplay::registerStatics() { core::Statics::of("howtoplay").add("Howtoplay", &Howtoplay); }

void howtoplay::registerStateDump() {
    core::StateDump::addSection("tutorial", [](core::Scene&) {
        const howtoplay* tutorial = instance();
        if (!tutorial) return nlohmann::json::object();
        const core::SceneObject* arrow = tutorial->howtostylerotay.get();
        const auto* picture = arrow ? arrow->get<core::Image>() : nullptr;
        return nlohmann::json{{"shown", tutorial->object().activeInHierarchy()},
                              {"rightbol", tutorial->rightbol},
                              {"Leftbol", tutorial->Leftbol},
                              {"upbol", tutorial->upbol},
                              {"downbol", tutorial->downbol},
                              {"opacity", picture ? picture->opacity() : 0.0f}};
    });
}

void howtoplay::Start() {
    Howtoplay = &object();
    howtostyle = object().child(names::stylemuving);
    // The picture is looked up under the group; without a group its reference is not set here, and
    // the helpers below skip whatever is missing.
    if (core::SceneObject* group = howtostyle.get()) howtostylerotay = group->child(names::img);
}

void howtoplay::Update() {
    if (!Playermuving::isplay) {
        object().setActive(false);
        return;
    }
    const core::SceneObject* runner = Playermuving::player.get();
    if (!Makesupway::isnewgame || !runner) return;
    const float z = runner->position().z;
    // Rows are tested independently. If z is first seen at 30, the right and left hints both start
    // in this pass, and the right one then breaks off after a single step because Leftbol is
    // already false.
    for (const Hint& hint : kHints) {
        if (z <= hint.passZ || !(this->*hint.notStarted)) continue;
        // Cleared before the routine starts, since z stays past the mark and the next update would
        // start the hint again.
        this->*hint.notStarted = false;
        startRoutine((this->*hint.animation)());
    }
}

core::Routine howtoplay::ringht() { return slide(kRight); }
core::Routine howtoplay::left() { return slide(kLeft); }
core::Routine howtoplay::up() { return slide(kUp); }

// The hint is held by reference across the waits, so it must outlive the routine; the rows passed
// here are static constants.
core::Routine howtoplay::slide(const Hint& hint) {
    place(hint);
    co_await core::WaitSeconds{kPlaceWait};
    float opacity = 1.0f;
    for (int steps = 0; steps < hint.maxSteps; ++steps) {
        co_await core::WaitSeconds{kStepWait};
        move(hint.step);
        opacity -= kFadePerStep;
        setOpacity(opacity);
        // Tested after the move, so at least one step is taken. Breaking off leaves the group and
        // the opacity as they are, for the next hint to reset.
        if (hint.stopsOnceCleared && !(this->*hint.stopsOnceCleared)) break;
    }
}

// Unlike slide, this fades before each wait and has no early stop, so the closing lines follow the
// full 100 steps.
core::Routine howtoplay::down() {
    place(kDown);
    float opacity = 1.0f;
    for (int steps = 0; steps < kDown.maxSteps; ++steps) {
        opacity -= kDownFadePerStep;
        setOpacity(opacity);
        co_await core::WaitSeconds{kDownStepWait};
        move(kDown.step);
    }
    scene().time().timeScale = kPaceAfterTutorial;
    object().setActive(false);
}

void howtoplay::place(const Hint& hint) {
    const core::Input& input = scene().input();
    // On a 1080 by 1920 screen the right hint starts at pixel (0, 960) and the down hint at (540,
    // 1920), before conversion to the widgets' reference units.
    const core::Vec2 at(static_cast<float>(pixelsAlong(hint.x, input.screenWidth())),
                        static_cast<float>(pixelsAlong(hint.y, input.screenHeight())));
    if (core::SceneObject* group = howtostyle.get())
        group->setLocalPosition(core::Vec3(core::WidgetSystem::toReference(input, at), 0.0f));
    if (core::SceneObject* picture = howtostylerotay.get())
        picture->setLocalEulerAngles(core::Vec3(0.0f, 0.0f, hint.angle));
}

// The step is relative and adds up: 70 steps of 20 carry the right hint 1400 pixels, whatever the
// screen's width.
void howtoplay::move(core::Vec2 pixels) {
    if (core::SceneObject* group = howtostyle.get())
        group->translate(core::Vec3(core::WidgetSystem::toReference(scene().input(), pixels), 0.0f));
}

void howtoplay::setOpacity(float opacity) {
    if (core::SceneObject* picture = howtostylerotay.get())
        if (auto* image = picture->get<core::Image>()) image->setOpacity(opacity);
}
