#pragma once
// The shop's carousel: the items (the children of its object) sit along a scroll view whose
// scrollbar runs 0..1, item i of n at i / (n - 1). Let go, the carousel snaps to the item nearest
// its target (the scrollbar moving 10 % of the way each frame) and makes that item the current one;
// the items near the target grow to full size and the others shrink to 0.8. Left alone, it browses
// by itself: an item on after 10 s without a touch, and on a timed round trip (one item every 13 s
// to the last, then back to the first, and so on, from each showing). A touch takes the target
// from where the finger holds the row and starts both over: the 10 s, and the round trip's wait.

#include <vector>

#include "core/routine/Routine.hpp"
#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class swipe_menu : public core::Behaviour {
public:
    // The approach and the scales, per frame.
    static constexpr float kApproach = 0.1f;
    static constexpr float kFullScale = 1.0f;
    static constexpr float kSideScale = 0.8f;
    // The timed round trip: a wait before each step and one after it.
    static constexpr float kStepWait = 3.0f;
    static constexpr float kStayWait = 10.0f;

    core::ObjectRef scrollbar; // the object with the scroll view's scrollbar
    float scroll_pos = 0.0f;   // the target, 0..1
    int posisi = 0;            // the current item
    std::vector<float> pos;    // the snap points, one per item
    bool islastitem = false;   // the automatic advance is going back
    float changeTime = 10.0f;  // seconds without a touch before the automatic advance
    float timeSinceLast = 1.0f;

    void OnEnable() override;
    void Update() override;

    void next();
    void prev();
    core::Routine nexta();
    core::Routine preva();

private:
    int items() const;
    // The round trip on from the current item, its wait started afresh.
    void startRoundTrip();
    void goTo(int item);
    void advanceByItself();

    core::RoutineHandle roundTrip_;
};
