// The controls through real SDL events pushed into SDL's queue, as the window's loop reads them:
// nothing is lost at a player's pace or faster than the frame rate, a press and a release inside
// one frame are a tap, keys swipe through the pointer and reach the runner on the next frame.

#include <cmath>
#include <functional>
#include <vector>

#include "DesktopFixture.hpp"
#include "core/ui/Widget.hpp"
#include "run/RunnerFixture.hpp"
#include "run/SwipeControls.hpp"
#include "support/ScriptedPlatform.hpp"

namespace desktoptest {
namespace {

using core::Vec2;

// Window points of the 540 x 960 window from screen pixels (origin bottom-left).
SDL_Event mouse(Uint32 type, Vec2 screen) {
    SDL_Event e{};
    e.type = type;
    const int x = static_cast<int>(screen.x), y = 960 - static_cast<int>(screen.y);
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}
void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
void pushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    push(e);
}

// What the game's input saw, touch by touch and frame by frame.
class PointerLog : public core::Behaviour {
public:
    struct Touch {
        Vec2 from, to;
    };
    std::vector<Touch> touches;
    std::vector<std::int64_t> pressFrames, releaseFrames, escapeFrames;
    std::vector<bool> pauses;

    void Update() override {
        const core::Input& in = scene().input();
        const auto frame = scene().time().frame;
        if (in.pointerDown()) {
            pressFrames.push_back(frame);
            touches.push_back({in.pointerPressPosition(), in.pointerPressPosition()});
        }
        if (in.pointerUp()) {
            releaseFrames.push_back(frame);
            if (!touches.empty()) touches.back().to = in.pointerPosition();
        }
        if (in.keyDown(core::Key::Escape)) escapeFrames.push_back(frame);
    }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

class Controls : public OffscreenWindow {
protected:
    void SetUp() override {
        ASSERT_TRUE(open()) << error();
        build([&] { log_ = &scene().create("log").add<PointerLog>(); });
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    PointerLog& log() { return *log_; }

private:
    PointerLog* log_ = nullptr;
};

TEST_F(Controls, AThousandSwipesAtTenASecondAreEachSeenWhole) {
    constexpr int kSwipes = 1000;
    constexpr int kFramesPerSwipe = 6; // 10 a second at 60 frames a second
    const Vec2 centre(270.0f, 480.0f);
    const Vec2 reach[] = {{135.0f, 0.0f}, {-135.0f, 0.0f}, {0.0f, 200.0f}, {0.0f, -200.0f}};
    for (int i = 0; i < kSwipes; ++i) {
        const Vec2 to = centre + reach[i % 4];
        // most swipes spread over three frames; every fifth is a flick inside one frame
        const bool flick = i % 5 == 0;
        push(mouse(SDL_MOUSEBUTTONDOWN, centre));
        push(mouse(SDL_MOUSEMOTION, glm::mix(centre, to, 0.3f)));
        if (!flick) step();
        push(mouse(SDL_MOUSEMOTION, glm::mix(centre, to, 0.7f)));
        if (!flick) step();
        push(mouse(SDL_MOUSEMOTION, to));
        push(mouse(SDL_MOUSEBUTTONUP, to));
        for (int f = flick ? 0 : 2; f < kFramesPerSwipe; ++f)
            step();
    }
    ASSERT_EQ(log().touches.size(), static_cast<std::size_t>(kSwipes));
    ASSERT_EQ(log().releaseFrames.size(), static_cast<std::size_t>(kSwipes));
    for (int i = 0; i < kSwipes; ++i) {
        const PointerLog::Touch& t = log().touches[static_cast<std::size_t>(i)];
        ASSERT_NEAR(t.from.x, centre.x, 1.0f) << i;
        ASSERT_NEAR(t.from.y, centre.y, 1.0f) << i;
        ASSERT_NEAR(t.to.x - t.from.x, reach[i % 4].x, 1.0f) << i;
        ASSERT_NEAR(t.to.y - t.from.y, reach[i % 4].y, 1.0f) << i;
    }
}

TEST_F(Controls, APressAndReleaseInsideOneFrameIsATapThatClicksAButton) {
    int clicks = 0;
    build([&] {
        core::Button& b = scene().create("btn").add<core::Button>();
        b.size = Vec2(300.0f, 200.0f);
        b.onClick([&clicks] { ++clicks; });
    });
    const Vec2 centre(270.0f, 480.0f);
    push(mouse(SDL_MOUSEBUTTONDOWN, centre));
    push(mouse(SDL_MOUSEBUTTONUP, centre));
    frame();
    ASSERT_EQ(log().pressFrames.size(), 1u);
    ASSERT_EQ(log().releaseFrames.size(), 1u);
    EXPECT_EQ(log().pressFrames[0], log().releaseFrames[0]) << "both edges in the same frame";
    EXPECT_EQ(clicks, 1);

    // two taps inside one frame: the second waits for the next frame, and both count
    for (int i = 0; i < 2; ++i) {
        push(mouse(SDL_MOUSEBUTTONDOWN, centre));
        push(mouse(SDL_MOUSEBUTTONUP, centre));
    }
    frame();
    frame();
    ASSERT_EQ(log().pressFrames.size(), 3u);
    EXPECT_EQ(log().pressFrames[2], log().pressFrames[1] + 1);
    EXPECT_EQ(clicks, 3);
}

TEST_F(Controls, SpaceIsADoubleTapAndEscapeReachesTheGameAsItsEscapeKey) {
    pushKey(SDLK_SPACE);
    pushKey(SDLK_ESCAPE);
    frame();
    frame();
    ASSERT_EQ(log().pressFrames.size(), 2u);
    EXPECT_EQ(log().pressFrames[1], log().pressFrames[0] + 1) << "two taps on consecutive frames";
    EXPECT_EQ(log().releaseFrames, log().pressFrames) << "each released in its frame";
    ASSERT_EQ(log().escapeFrames.size(), 1u);
    EXPECT_EQ(log().escapeFrames[0], log().pressFrames[0]);
}

// A game controller's d-pad and stick swipe as the keys do, A is the double tap, B and Start are
// the escape key; the stick swipes once per push and only again after it came back to rest.
TEST_F(Controls, AGameControllersStickAndButtonsSwipeTapTwiceAndGoBack) {
    const auto button = [](Uint8 which) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = which;
        push(e);
    };
    const auto stick = [](Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = axis;
        e.caxis.value = value;
        push(e);
    };
    constexpr float kReach = 540.0f / 4.0f; // a quarter of the screen's width
    const Vec2 left{-kReach, 0.0f}, right{kReach, 0.0f}, up{0.0f, kReach}, down{0.0f, -kReach};
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<Vec2> swipes; // what the game's input sees, touch by touch
        std::size_t escapes;
    };
    const std::vector<Case> cases = {
        {"d-pad",
         [&] {
             for (Uint8 b : {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                             SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN})
                 button(b);
         },
         {left, right, up, down},
         0},
        {"stick pushed right, held, pushed further: one swipe",
         [&] {
             stick(SDL_CONTROLLER_AXIS_LEFTX, 30000);
             stick(SDL_CONTROLLER_AXIS_LEFTX, 25000);
             stick(SDL_CONTROLLER_AXIS_LEFTX, 32767);
         },
         {right},
         0},
        {"back to rest, then left; down and up (the stick's y grows downwards)",
         [&] {
             stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
             stick(SDL_CONTROLLER_AXIS_LEFTX, -30000);
             stick(SDL_CONTROLLER_AXIS_LEFTY, 30000);
             stick(SDL_CONTROLLER_AXIS_LEFTY, 5000);
             stick(SDL_CONTROLLER_AXIS_LEFTY, -30000);
         },
         {left, down, up},
         0},
        {"a stick let go only part of the way is not at rest",
         [&] {
             stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
             stick(SDL_CONTROLLER_AXIS_LEFTX, 30000);
             stick(SDL_CONTROLLER_AXIS_LEFTX, 15000);
             stick(SDL_CONTROLLER_AXIS_LEFTX, 30000);
         },
         {right},
         0},
        {"A taps twice", [&] { button(SDL_CONTROLLER_BUTTON_A); }, {Vec2(0.0f), Vec2(0.0f)}, 0},
        {"B and Start go back",
         [&] {
             button(SDL_CONTROLLER_BUTTON_B);
             step(); // one escape key a frame
             button(SDL_CONTROLLER_BUTTON_START);
         },
         {},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t touchesBefore = log().touches.size(), escapesBefore = log().escapeFrames.size();
        c.act();
        for (int f = 0; f < 12; ++f)
            step();
        ASSERT_EQ(log().touches.size() - touchesBefore, c.swipes.size());
        for (std::size_t i = 0; i < c.swipes.size(); ++i) {
            const PointerLog::Touch& t = log().touches[touchesBefore + i];
            EXPECT_NEAR(t.from.x, 270.0f, 1.0f) << i;
            EXPECT_NEAR(t.from.y, 480.0f, 1.0f) << i;
            EXPECT_NEAR(t.to.x - t.from.x, c.swipes[i].x, 1.0f) << i;
            EXPECT_NEAR(t.to.y - t.from.y, c.swipes[i].y, 1.0f) << i;
        }
        EXPECT_EQ(log().escapeFrames.size() - escapesBefore, c.escapes);
    }
}

TEST_F(Controls, LosingFocusOrBeingMinimisedSendsTheApplicationToTheBackgroundOnce) {
    auto window = [](Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        push(e);
    };
    const testsupport::ScriptedPlatform& platform = testsupport::installScriptedPlatform();
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_MINIMIZED); // already paused
    frame();
    EXPECT_TRUE(platform.inBackground());
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_FOCUS_GAINED); // already resumed
    frame();
    EXPECT_FALSE(platform.inBackground());
    window(SDL_WINDOWEVENT_MINIMIZED);
    frame();
    EXPECT_TRUE(platform.inBackground());
    EXPECT_EQ(log().pauses, (std::vector<bool>{true, false, true}));
}

// The runner in a run, its scene shown in an offscreen window.
class KeySwipe : public runtest::RunnerScene {};

// The key's whole swipe reaches the runner's swipe reader in the first frame after the key; the
// runner's lane change then starts after its own one-frame wait.
TEST_F(KeySwipe, AnArrowKeySwipesInTheNextFrameAndTheRunnerIsMovingInTheOneAfter) {
    const desktop::FrontendSettings settings = desktop::FrontendSettings::unseen();
    std::string error;
    const auto frontend = desktop::Frontend::open(settings, error);
    ASSERT_TRUE(frontend) << error;
    frontend->attach(scene());
    startRun(0.0f);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    const struct {
        SDL_Keycode key;
        float lane;
    } keys[] = {{SDLK_RIGHT, 2.5f}, {SDLK_a, 0.0f}};
    const SwipeControls& reader = *runner().object().get<SwipeControls>();
    for (const auto& k : keys) {
        pushKey(k.key);
        frontend->handleEvents(scene());
        frontend->feed(scene());
        frames(1);
        EXPECT_FLOAT_EQ(std::fabs(reader.inputX), 540.0f / 4.0f) << "the whole swipe, in one frame";
        EXPECT_EQ(reader.iTouchStateFlag, 0) << "recognised and done";
        frames(1);
        EXPECT_GT(std::fabs(velocity().x), 1.0f) << "the lane change is under way";
        ASSERT_TRUE(until([&] { return position().x == k.lane && velocity().x == 0.0f; }));
    }
}

} // namespace
} // namespace desktoptest
