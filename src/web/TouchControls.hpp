#pragma once
// The player's hands on the page: the first finger on the canvas and the mouse's left button drive
// the game's pointer (swipes, taps and double taps as on a phone); the arrow keys and WASD make the
// same swipes, space a double tap, Esc the game's escape key, F1 the overlay. The page hidden (a
// phone switching apps, the tab put behind another) is the application going to the background.

#include <functional>
#include <vector>

#include "core/scene/Input.hpp"
#include "core/scene/PointerQueue.hpp"
#include "render/Viewport.hpp"

namespace web {

class TouchControls {
public:
    // Listens on the canvas named by the CSS selector and on the page; `visibility` hears the page
    // hidden (true) and shown again (false) as it happens, for the page may get no frame in between.
    TouchControls(const char* canvas, std::function<void(bool hidden)> visibility);
    ~TouchControls();
    TouchControls(const TouchControls&) = delete;
    TouchControls& operator=(const TouchControls&) = delete;

    // How many drawable pixels a CSS pixel is, and where the game's screen sits in the canvas.
    void setGeometry(double pixelRatio, int drawableHeight, const render::Viewport& viewport);
    // Before a frame: this frame's share of the pointer's events and the keys pressed.
    void feed(core::Input& input);
    // True once per F1.
    bool takeOverlayToggle();

    // From the page's events (library callbacks).
    void press(double cssX, double cssY);
    void move(double cssX, double cssY);
    void release(double cssX, double cssY);
    bool key(const char* code);
    void visibilityChanged(bool hidden) { visibility_(hidden); }

    bool held() const { return held_; }
    long touchId() const { return touchId_; }
    void holdTouch(long id) { touchId_ = id; }

private:
    void hear(bool listening);
    core::Vec2 toScreen(double cssX, double cssY) const;
    core::Vec2 screenSize() const;

    const char* canvas_;
    std::function<void(bool)> visibility_;
    core::PointerQueue pointer_;
    std::vector<core::Key> keys_;
    double pixelRatio_ = 1.0;
    int drawableHeight_ = 1;
    render::Viewport viewport_;
    bool held_ = false;
    long touchId_ = -1; // the finger that is the pointer, or -1 for the mouse
    bool overlayToggle_ = false;
};

} // namespace web
