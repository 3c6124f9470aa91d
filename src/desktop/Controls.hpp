#pragma once
// The player's hands on the game: the mouse and the first finger drive the pointer; the arrow keys
// and WASD make the same swipes through the pointer (a press at the screen's centre that moves a
// quarter of its width), space is a double tap, Esc is the game's escape key, F1 the overlay; a
// game controller's stick and d-pad swipe, A taps twice, B and Start are Esc. Losing focus or
// being minimised sends the application to the background through the platform, getting it back
// brings it to the foreground.

#include <SDL2/SDL.h>

#include <vector>

#include "core/base/Math.hpp"
#include "core/scene/Input.hpp"
#include "core/scene/PointerQueue.hpp"
#include "render/Viewport.hpp"

namespace core {
class Scene;
}

namespace desktop {

class Controls {
public:
    Controls();
    ~Controls();
    Controls(const Controls&) = delete;
    Controls& operator=(const Controls&) = delete;

    // Starts listening for game controllers: each one present, and each plugged in later, is
    // announced by an event and opened as it arrives.
    void connectControllers();
    // The window's size in points and pixels and where the game's screen sits in it.
    void setGeometry(int pointWidth, int pointHeight, int drawableWidth, int drawableHeight,
                     const render::Viewport& viewport);
    // Takes one event; going to the background and coming back reach the scene at once.
    void handle(const SDL_Event& event, core::Scene& scene);
    // Before a frame: this frame's share of the pointer's events and the keys pressed.
    void feed(core::Input& input);

    bool quitRequested() const { return quit_; }
    // True once per F1.
    bool takeOverlayToggle();

    using Swipe = core::PointerQueue::Swipe;
    // The pointer path of one swipe and of a double tap, as the keys make them.
    void swipe(Swipe direction);
    void doubleTap();

private:
    core::Vec2 fromWindowPoint(float x, float y) const;
    core::Vec2 fromTouch(float x, float y) const;
    core::Vec2 screenSize() const;
    void key(SDL_Keycode key);
    void controllerButton(Uint8 button);
    void stick(Uint8 axis, Sint16 value);
    void applicationPause(core::Scene& scene, bool paused);

    core::PointerQueue pointer_;
    std::vector<core::Key> keys_;
    int pointWidth_ = 1, pointHeight_ = 1, drawableWidth_ = 1, drawableHeight_ = 1;
    render::Viewport viewport_;
    bool mouseHeld_ = false;
    SDL_FingerID finger_ = 0;
    bool fingerHeld_ = false;
    bool stickArmed_[2] = {true, true};
    bool quit_ = false;
    bool overlayToggle_ = false;
    std::vector<SDL_GameController*> controllers_;
};

} // namespace desktop
