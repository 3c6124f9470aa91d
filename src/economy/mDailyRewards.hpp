#pragma once
// The menu's daily-reward button: its label counts down to the next claim or reads "reward is
// ready" (refreshed every 0.3 s, with a background for each), it opens the reward calendar, and it
// turns a claimed day into items with a notice in the calendar's popup.
//
//   days 1-4, 7, 8: coins   5, 6: keys   9: hoverboards   10: headstarts   11: a mystery box

#include <string>

#include "core/media/Picture.hpp"
#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class DailyRewardsPopup;

class mDailyRewards : public core::Behaviour {
public:
    static constexpr float refreshTime = 0.3f;
    static constexpr const char* kRewardReady = "reward is ready";

    // "Get {0} Coins" and the like, with the amount in place of {0}.
    static std::string notice(const char* pattern, int amount);

    core::ObjectRef ButtontextTimer; // the button's label
    core::ObjectRef bgtimer;         // the button's background
    core::PicturePtr timerbg;        // while waiting
    core::PicturePtr climebg;        // while a reward can be claimed
    core::ObjectRef calendarPopup;   // the reward calendar's popup
    float currentTime = 0.0f;

    void Start() override;
    void Update() override;

    // Bound to the button: opens the calendar.
    void ShowDailyRewardsPanel();
    // The calendar's claim listener: the day claimed, its reward amount and picture.
    void RewardbuttonClicked(int day, int reward, const core::PicturePtr& picture);
    // The label and background for the calendar's state now.
    void refreshLabel();

private:
    DailyRewardsPopup* popup() const;
};
