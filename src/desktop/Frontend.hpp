#pragma once
// The desktop front end of one scene: the window, the renderers, the sound device and the
// controls. The loop (DesktopLoop) and the render and input tests drive it a frame at a time:
// handle the window's events, feed the input, tick the scene, render, present.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "desktop/Controls.hpp"
#include "desktop/Screenshot.hpp"
#include "desktop/SoundDevice.hpp"
#include "desktop/Window.hpp"
#include "render/CacheFolder.hpp"
#include "render/FontAtlas.hpp"
#include "render/GameScreen.hpp"
#include "render/ProgramCache.hpp"

namespace core {
class Scene;
}

namespace desktop {

struct FrontendSettings {
    WindowSettings window;
    bool sound = true;
    // Where what the window can make again (the text atlas, the linked programs) is kept between
    // starts; empty keeps nothing.
    std::filesystem::path cacheFolder;
    // The game's data that ships with it (the font): the build's copy unless given.
    std::filesystem::path gameData = RAILYARD_GAME_DATA;

    // A window no one sees, its frames unpaced and silent: what the render tests, the render
    // benchmark and the picture tools draw into.
    static FrontendSettings unseen(int width = WindowSettings{}.width, int height = WindowSettings{}.height) {
        FrontendSettings settings;
        settings.window.width = width;
        settings.window.height = height;
        settings.window.offscreen = true;
        settings.window.vsync = false;
        settings.sound = false;
        return settings;
    }
};

class Frontend {
public:
    // Everything the first frame needs or nothing: on failure `error` says what is missing (a
    // display, OpenGL, the font). The 3D view's programs are built by the frame after the first
    // one shown (or by the first frame that shows the view), and render() fails if they cannot be;
    // the F1 overlay is made when first shown, and stays off if it cannot be.
    // `alongside` (the game's session being built, which touches neither SDL nor OpenGL) runs on a
    // thread of its own while the window, its context and the renderers are made, so the first
    // frame waits for the longer of the two rather than both; open returns once it is done too,
    // and what it threw is thrown here. The sound device opens after it: both may log.
    static std::unique_ptr<Frontend> open(const FrontendSettings& settings, std::string& error,
                                          const std::function<void()>& alongside = {});
    ~Frontend();
    Frontend(const Frontend&) = delete;
    Frontend& operator=(const Frontend&) = delete;

    // The scene this front end shows: its screen size, its sound.
    void attach(core::Scene& scene);
    // Takes every waiting window event; false once the player closed the window.
    bool handleEvents(core::Scene& scene);
    // Before a frame: the controls' share of input.
    void feed(core::Scene& scene);
    // Draws the scene, its widgets and (when on) the overlay into the back buffer; false when the
    // view cannot be drawn, with error() saying why.
    [[nodiscard]] bool render(core::Scene& scene);
    const std::string& error() const { return screen_->error(); }
    // Shows the back buffer.
    void present();
    // After a frame: its `seconds` of real time go to the sound device and the frame figures.
    void endFrame(float seconds);

    Pixels readPixels() const { return readBackBuffer(window_->drawableWidth(), window_->drawableHeight()); }
    const render::Viewport& viewport() const { return screen_->viewport(); }
    const render::FrameFigures& figures() const { return screen_->figures(); }
    const render::FontAtlas& font() const { return *font_; }
    const render::ProgramCache& programCache() const { return *programCache_; }
    Window& window() { return *window_; }
    bool overlayShown() const { return screen_->overlayShown(); }
    void showOverlay(bool on) { screen_->showOverlay(on); }
    // The overlay's last line (the autopilot's aim), or empty for none.
    void setOverlayNote(std::string note) { screen_->figures().note = std::move(note); }

    // The colour around the game's screen when the window has another shape.
    static constexpr core::Colour kBars = render::GameScreen::kBars;

private:
    Frontend() = default;
    // The font (its common letters baked on a thread of its own), the window with its context, and
    // the renderers.
    bool openView(const FrontendSettings& settings, std::string& error);
    void fitToWindow(core::Scene& scene);

    // What the first frame did without, readied by the next one.
    void readyAfterFirstFrame(core::Scene& scene);
    // Says once that nothing can be kept between starts, if so.
    void tellWhatCannotBeKept();

    render::CacheFolder cache_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<render::ProgramCache> programCache_;
    render::ProgramSetup programs_;
    std::unique_ptr<render::FontAtlas> font_;
    std::unique_ptr<render::GameScreen> screen_;
    std::unique_ptr<SoundDevice> sound_;
    Controls controls_;
    bool shown_ = false;   // a frame has been presented
    bool readied_ = false; // what the first frame did without
};

} // namespace desktop
