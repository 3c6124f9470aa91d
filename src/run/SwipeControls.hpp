#pragma once
// Turns the player's touches into runner moves during a run: one swipe per touch, recognised as
// soon as the finger has moved far enough, dispatched as a roll, a jump or a lane change.

#include "core/scene/Behaviour.hpp"

enum class SwipeDirection { Null = 0, Duck = 1, Jump = 2, Right = 3, Left = 4 };

class SwipeControls : public core::Behaviour {
public:
    // The minimum swipe length is the screen width / fSensitivity pixels.
    float fSensitivity = 15.0f;

    float fInitialX = 0.0f, fInitialY = 0.0f;
    float fFinalX = 0.0f, fFinalY = 0.0f;
    float inputX = 0.0f, inputY = 0.0f;
    float slope = 0.0f;
    float fDistance = 0.0f;
    int iTouchStateFlag = 0; // 1 while a touch is being tracked
    SwipeDirection sSwipeDirection = SwipeDirection::Null;

    void Start() override;
    void Update() override;

    // Classifies the swipe from the initial to the final position (stores the vector, slope and
    // length in the fields); screenWidth sets the minimum length.
    SwipeDirection swipeDirection(int screenWidth);

private:
    void track();
    void dispatch(SwipeDirection direction) const;
};
