/*
 * Builds the reward calendar and the menu button that goes with it. One table of days fills both
 * the popup's setup and the cells the player sees, so the two agree. DailyRewardsPopup receives
 * the presses on the days and the lists of objects that belong to them; mDailyRewards sits on the
 * menu button, receives its press and points at the popup, which is why the popup is built first.
 */
#include "content/DailyRewardsContent.hpp"

#include <array>
#include <string>

#include "content/ScreenPictures.hpp"
#include "content/UiContent.hpp"
#include "content/UiLayout.hpp"
#include "content/Visuals.hpp"
#include "core/scene/Scene.hpp"
#include "core/ui/Widget.hpp"
#include "economy/DailyRewardsPopup.hpp"
#include "economy/mDailyRewards.hpp"

namespace content {
namespace {

using core::SceneObject;
using ui::Place;
namespace palette = visuals::palette;

// What each day gives, and how much: coins on days 1-4, 7 and 8, keys on 5 and 6, a hoverboard
// on 9, headstarts on 10 and a mystery box on 11 (its amount is not used); then day 1 again.
struct DayReward {
    int amount;
    core::Colour colour; // the reward's picture is tinted by what it is
};
// An entry's position is its day: entry 0 is day 1. The last entry is also picked out by position,
// since its cell reads BOX instead of a number, so a day added at the end would take that label
// over.
constexpr std::array<DayReward, 11> kDays = {{{50, palette::coinGold},
                                              {100, palette::coinGold},
                                              {150, palette::coinGold},
                                              {200, palette::coinGold},
                                              {1, palette::keyBlue},
                                              {2, palette::keyBlue},
                                              {300, palette::coinGold},
                                              {500, palette::coinGold},
                                              {1, palette::boardOrange},
                                              {2, palette::flameOrange},
                                              {1, palette::boxPink}}};

// The menu's button, at the left under the settings' button.
constexpr Place kMenuButton{ui::kTopLeft, {170.0f, -540.0f}, {300.0f, 110.0f}};
constexpr Place kMenuLabel{ui::kCentre, {0.0f, 0.0f}, {280.0f, 90.0f}};
// The popup: a window on the dimmed screen with four days a row, the notice across the bottom and
// the close button under it.
constexpr Place kWindow{ui::kCentre, {0.0f, 0.0f}, {980.0f, 1500.0f}};
constexpr Place kTitle{ui::kTop, {0.0f, -100.0f}, {800.0f, 110.0f}};
constexpr int kPerRow = 4;
// A full row is 4 * 220 + 3 * 20 = 940 wide, which leaves 20 at each side of the 980 wide window.
constexpr float kCellWidth = 220.0f, kCellHeight = 260.0f, kCellGap = 20.0f;
// The middle of the first row; the next two are 280 apart, at 110 and -170. A fourth row would
// land at -450, on top of the notice.
constexpr float kFirstRowY = 390.0f;
constexpr Place kDayCaption{ui::kTop, {0.0f, -30.0f}, {200.0f, 50.0f}};
constexpr Place kDayPicture{ui::kCentre, {0.0f, 10.0f}, {110.0f, 110.0f}};
constexpr Place kDayAmount{ui::kBottom, {0.0f, 40.0f}, {200.0f, 56.0f}};
constexpr Place kDayMark{ui::kCentre, {0.0f, 0.0f}, {kCellWidth, kCellHeight}};
constexpr Place kNotice{ui::kCentre, {0.0f, -440.0f}, {860.0f, 130.0f}};
constexpr Place kNoticeText{ui::kCentre, {0.0f, 0.0f}, {820.0f, 110.0f}};
constexpr Place kClose{ui::kBottom, {0.0f, 110.0f}, {360.0f, 130.0f}};
constexpr float kTitleFont = 80.0f, kFont = 48.0f, kSmallFont = 38.0f;
// A claimed day is dimmed; the day that can be claimed glows.
constexpr core::Colour kClaimedShade{0.0f, 0.0f, 0.05f, 0.55f};

// Gives the middle of a cell, from a zero-based index, relative to the window's centre. Index 5 is
// row 1, column 1: x = -470 + 110 + 240 = -120 and y = 390 - 280 = 110.
Place cellPlace(int index) {
    const int row = index / kPerRow, column = index % kPerRow;
    // A partly filled last row is centred by its own count: with 11 days, index 8 starts a row of
    // 3, 700 wide, so its cells are at -240, 0 and 240. If the days fill their rows exactly, the
    // remainder of 0 is not used for a valid index.
    const int inRow =
        row < static_cast<int>(kDays.size()) / kPerRow ? kPerRow : static_cast<int>(kDays.size()) % kPerRow;
    const float rowWidth = inRow * kCellWidth + (inRow - 1) * kCellGap;
    const float x = -rowWidth / 2.0f + kCellWidth / 2.0f + column * (kCellWidth + kCellGap);
    const float y = kFirstRowY - row * (kCellHeight + kCellGap);
    return {ui::kCentre, {x, y}, {kCellWidth, kCellHeight}};
}

DailyRewardsPopup& buildPopup(core::Scene& scene) {
    SceneObject& screen = ui::backdrop(scene, "dailyrewards", nullptr, palette::screenDim, false).object();
    auto& popup = screen.add<DailyRewardsPopup>();
    for (const DayReward& day : kDays)
        popup.setup.days.push_back({day.amount, pictures::disc()});
    SceneObject& window = ui::box(scene, "dailywindow", &screen, kWindow);
    ui::backdrop(scene, "dailywindowbg", &window, palette::panelNavy);
    popup.window = &window;
    ui::text(scene, "dailytitle", &window, kTitle, kTitleFont, "DAILY REWARDS");
    // Each pass adds one entry to ready, marks and days, so index i means day i + 1 in all three,
    // as it does in setup.days. Skipping a cell in one list would shift the later days.
    for (int i = 0; i < static_cast<int>(kDays.size()); ++i) {
        const int day = i + 1;
        const std::string name = "dailyday" + std::to_string(day);
        // The day is captured by value because it ends with this pass of the loop; the popup is
        // captured by reference and outlives the builder.
        SceneObject& cell =
            ui::button(scene, name, &window, cellPlace(i), {}, [&popup, day] { popup.pressDay(day); }).object();
        // The glow and the claimed shade both cover the whole cell. The glow is made before the
        // caption, picture and amount, and the shade after them, so keep this order for one to lie
        // behind and the other in front.
        popup.ready.push_back(&ui::image(scene, name + "glow", &cell, kDayMark, palette::glowGold).object());
        ui::text(scene, name + "caption", &cell, kDayCaption, kSmallFont, "DAY " + std::to_string(day));
        const DayReward& reward = kDays[static_cast<std::size_t>(i)];
        ui::image(scene, name + "picture", &cell, kDayPicture, reward.colour).picture = pictures::disc();
        const bool box = day == static_cast<int>(kDays.size());
        ui::text(scene, name + "amount", &cell, kDayAmount, kFont, box ? "BOX" : std::to_string(reward.amount));
        popup.marks.push_back(&ui::image(scene, name + "claimed", &cell, kDayMark, kClaimedShade).object());
        popup.days.push_back(&cell);
    }
    // Named apart from the ads' own notice (NotiInfo, Information), which is the screen's, not the
    // calendar's.
    SceneObject& notice = ui::box(scene, "calendarNotiInfo", &window, kNotice, false);
    ui::image(scene, "calendarNotiInfobg", &notice, {ui::kCentre, {0.0f, 0.0f}, kNotice.size}, palette::buttonGreen);
    popup.NotiInfo = &notice;
    // Made without words; the popup gets the text's object so that it can fill them in.
    popup.Information = &ui::text(scene, "calendarInformation", &notice, kNoticeText, kFont).object();
    ui::button(scene, "dailyclose", &window, kClose, "CLOSE", [&popup] { popup.close(); });
    return popup;
}

} // namespace

void buildDailyRewards(core::Scene& scene) {
    DailyRewardsPopup& popup = buildPopup(scene);
    SceneObject* menu = scene.findIncludingInactive("panelmain");
    // The handler starts empty because it needs mDailyRewards, which can only be added once the
    // button's object exists; onClick then supplies it.
    core::Button& button = ui::button(scene, "btndailyreward", menu, kMenuButton, {}, {});
    auto& rewards = button.object().add<mDailyRewards>();
    button.onClick([&rewards] { rewards.ShowDailyRewardsPanel(); });
    // This is the whole dimmed screen, not just the window inside it.
    rewards.calendarPopup = &popup.object();
    // White leaves a picture's own colours as they are, which suits the two handed over below,
    // each already made in its colour.
    core::Image& background =
        ui::image(scene, "bgtimer", &button.object(), {ui::kCentre, {0.0f, 0.0f}, kMenuButton.size}, palette::white);
    rewards.bgtimer = &background.object();
    rewards.timerbg = pictures::plate(palette::buttonGreen);
    rewards.climebg = pictures::glow(palette::glowGold);
    rewards.ButtontextTimer = &ui::text(scene, "ButtontextTimer", &button.object(), kMenuLabel, kSmallFont).object();
}

} // namespace content
