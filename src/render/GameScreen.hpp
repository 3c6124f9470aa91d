#pragma once
// One frame of the game as any front end shows it: the 3D view and the widgets in the letterboxed
// portrait viewport of the drawable area, bars around it where the area has another shape, and the
// overlay over them when it is on. The front end owns the context, the font, the programs' cache
// and the folder things are kept in; this owns the renderers drawn with them.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "render/CacheFolder.hpp"
#include "render/FontAtlas.hpp"
#include "render/Overlay.hpp"
#include "render/SceneRenderer.hpp"
#include "render/ShaderProgram.hpp"
#include "render/Viewport.hpp"
#include "render/WidgetRenderer.hpp"

namespace core {
class Scene;
}

namespace render {

class GameScreen {
public:
    // Needs the context current; error() says why the widgets cannot be drawn, if so. The 3D view's
    // textures are kept in `kept`.
    GameScreen(const ProgramSetup& programs, FontAtlas& font, CacheFolder& kept);
    ~GameScreen();
    GameScreen(const GameScreen&) = delete;
    GameScreen& operator=(const GameScreen&) = delete;

    // Empty when every frame can be drawn; otherwise why the last one could not.
    const std::string& error() const { return error_; }

    // Fits the game's screen into a drawable area of this many pixels (the game's input sees the
    // viewport as its screen).
    void fit(int drawableWidth, int drawableHeight);
    const Viewport& viewport() const { return viewport_; }
    // While the session may still be building: what the driver makes at the widgets' first draw.
    void primeWidgets() { widgets_->prime(viewport_); }
    // After the first frame is shown: the 3D view's programs, textures and meshes and their first
    // draws (the game's first screen hides the view, so the first frame does without them).
    void primeView(core::Scene& scene) { scene_->prime(scene); }

    // Draws the frame into the bound framebuffer; false when the view cannot be drawn (error()).
    [[nodiscard]] bool draw(core::Scene& scene);

    bool overlayShown() const { return overlayOn_; }
    void showOverlay(bool on) { overlayOn_ = on; }
    // After a frame: its `seconds` of real time go to the overlay's frame figures.
    void endFrame(float seconds);
    // The overlay's frame figures: draw() and endFrame() fill them, the front end adds the note.
    FrameFigures& figures() { return figures_; }
    const FrameFigures& figures() const { return figures_; }
    // The overlay's program is built the first time it is shown (most sessions never show it).
    bool overlayMade() const { return overlay_ != nullptr; }

    // The colour around the game's screen when the drawable area has another shape.
    static constexpr core::Colour kBars{0.03f, 0.03f, 0.05f, 1.0f};

private:
    bool overlayReady();

    ProgramSetup programs_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<WidgetRenderer> widgets_;
    std::unique_ptr<Overlay> overlay_;
    FrameFigures figures_;
    Viewport viewport_;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    float averageFrame_ = 0.0f;
    bool overlayOn_ = false;
    std::string error_;
};

} // namespace render
