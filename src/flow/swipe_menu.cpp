/*
 * Keeps one target, scroll_pos, from which Update moves the scrollbar, settles the current item
 * and scales the items each frame. A held pointer writes the target from the scrollbar; otherwise
 * the idle timer and the round trip move it through goTo, which sets posisi and scroll_pos
 * together. Update and the routines share these two fields, so each goes on from wherever the
 * other left the row.
 */
#include "flow/swipe_menu.hpp"

#include <cmath>

#include "core/scene/Scene.hpp"
#include "core/ui/Widget.hpp"

namespace {

core::Scrollbar* barOf(const core::ObjectRef& ref) {
    core::SceneObject* o = ref.get();
    return o ? o->get<core::Scrollbar>() : nullptr;
}

float approach(float from, float to) { return from + (to - from) * swipe_menu::kApproach; }

} // namespace

int swipe_menu::items() const { return static_cast<int>(object().children().size()); }

// Each showing of the carousel starts its round trip (a hidden one ends with its routines).
void swipe_menu::OnEnable() { startRoundTrip(); }

// The running routine is stopped first so that two never step the row at once. A single item gets
// no routine: nexta and preva would both find nothing to do and hand over to each other without a
// wait.
void swipe_menu::startRoundTrip() {
    stopRoutine(roundTrip_);
    if (items() > 1) roundTrip_ = startRoutine(islastitem || posisi >= items() - 1 ? preva() : nexta());
}

void swipe_menu::Update() {
    const int n = items();
    pos.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        pos[static_cast<std::size_t>(i)] = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
    if (n < 2) return;
    // Half the gap between snap points: with 5 items they lie 0.25 apart, so a target of 0.3 is
    // within 0.125 of 0.25 and picks item 1.
    const float half = 0.5f / static_cast<float>(n - 1);
    core::Scrollbar* bar = barOf(scrollbar);
    const core::Input& input = scene().input();
    if (input.pointerDown()) startRoundTrip();
    if (input.pointerHeld()) {
        if (bar) scroll_pos = bar->value();
        islastitem = false;
        timeSinceLast = 0.0f;
    } else {
        if (timeSinceLast > changeTime) advanceByItself();
        timeSinceLast += scene().time().deltaTime;
        for (int i = 0; i < n; ++i) {
            const float at = pos[static_cast<std::size_t>(i)];
            if (std::fabs(at - scroll_pos) >= half) continue;
            if (bar) bar->setValue(approach(bar->value(), at));
            posisi = i;
        }
    }
    for (int i = 0; i < n; ++i) {
        core::SceneObject& item = *object().children()[static_cast<std::size_t>(i)];
        const float target = std::fabs(pos[static_cast<std::size_t>(i)] - scroll_pos) < half ? kFullScale : kSideScale;
        const core::Vec3 s = item.localScale();
        item.setLocalScale(core::Vec3(approach(s.x, target), approach(s.y, target), 0.0f));
    }
}

// One item on, turning back at either end of the row.
void swipe_menu::advanceByItself() {
    // The end tests below see posisi as goTo left it. With 3 items, the step from 1 to 2 sets
    // islastitem, and the steps back to 1 and 0 clear it on reaching 0.
    const int last = items() - 1;
    if (posisi >= last || islastitem) {
        goTo(posisi - 1);
        if (posisi <= 0) islastitem = false;
    } else {
        goTo(posisi + 1);
        if (posisi >= last) islastitem = true;
    }
    timeSinceLast = 0.0f;
}

void swipe_menu::goTo(int item) {
    const int n = items();
    if (n < 1) return;
    posisi = item < 0 ? 0 : item >= n ? n - 1 : item;
    scroll_pos = n > 1 ? static_cast<float>(posisi) / static_cast<float>(n - 1) : 0.0f;
}

void swipe_menu::next() {
    if (posisi < items() - 1) goTo(posisi + 1);
}

void swipe_menu::prev() {
    if (posisi > 0) goTo(posisi - 1);
}

// The timed round trip hands over at each end, so one of the two runs at a time.
core::Routine swipe_menu::nexta() {
    while (posisi < items() - 1) {
        co_await core::WaitSeconds{kStepWait};
        next();
        co_await core::WaitSeconds{kStayWait};
    }
    roundTrip_ = startRoutine(preva());
}

core::Routine swipe_menu::preva() {
    while (posisi > 0) {
        co_await core::WaitSeconds{kStepWait};
        prev();
        co_await core::WaitSeconds{kStayWait};
    }
    roundTrip_ = startRoutine(nexta());
}
