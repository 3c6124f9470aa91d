#pragma once
// Draws the scene's widgets over the 3D view, in hierarchy order (a parent before its children,
// earlier siblings first), each from its own state: panels as cards, images with their opacity,
// fill images as bars or rings, sliders, scrollbars, buttons with their pressed and disabled
// looks, and text in the game's typeface fitted into its rect. Screens are whatever the scene
// holds, so every screen the game builds is drawn in the same style.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/base/Math.hpp"
#include "core/base/Rect.hpp"
#include "core/media/Picture.hpp"
#include "render/FontAtlas.hpp"
#include "render/UiBatch.hpp"

namespace core {
class Button;
class FillImage;
class Image;
class Scene;
class SceneObject;
class Slider;
class Scrollbar;
class Text;
class Widget;
} // namespace core

namespace render {

struct Viewport;

enum class TextAlign { Centre, Left };

class WidgetRenderer {
public:
    WidgetRenderer(const ProgramSetup& programs, FontAtlas& font);
    ~WidgetRenderer();
    WidgetRenderer(const WidgetRenderer&) = delete;
    WidgetRenderer& operator=(const WidgetRenderer&) = delete;

    const std::string& error() const { return batch_.error(); }

    // Whether an opaque widget covers the whole viewport this frame (then the 3D view under it
    // need not be drawn).
    bool findCover(const core::Scene& scene, const Viewport& viewport);
    // Draws every active widget that can show, after findCover() for this frame; returns the draw
    // calls made.
    int draw(const core::Scene& scene, const Viewport& viewport);
    // Before the first frame: readies what the driver makes at the first draw of the widgets (see
    // UiBatch::prime).
    void prime(const Viewport& viewport) { batch_.prime(viewport); }

    // Text in a screen rect (pixels), centred in its height, shrunk to fit (after breaking lines
    // between words to the rect's width, when `wrap`); also used by the overlay.
    void text(const std::string& text, const core::Rect& rect, float pixelHeight, const core::Colour& colour,
              TextAlign align = TextAlign::Centre, bool wrap = false);
    UiBatch& batch() { return batch_; }

private:
    template <class Visit> void forEachWidget(const core::Scene& scene, Visit&& visit) const;
    template <class Visit>
    void forEachWidgetIn(const core::Scene& scene, const core::SceneObject& object, Visit& visit) const;
    bool hidesAllBelow(const core::Widget& widget, const core::Rect& rect) const;
    void drawWidget(const core::Scene& scene, const core::Widget& widget, const core::Rect& rect);
    void panel(const core::Widget& widget, const core::Rect& rect);
    bool coversScreen(const core::Rect& rect) const;
    void image(const core::Image& image, const core::Rect& rect);
    void glow(const core::Rect& rect, const core::Colour& colour);
    void fill(const core::FillImage& image, const core::Rect& rect);
    void radial(const core::FillImage& image, const core::Rect& rect, const core::Colour& colour);
    void button(const core::Scene& scene, const core::Button& button, const core::Rect& rect);
    void slider(const core::Slider& slider, const core::Rect& rect);
    void scrollbar(const core::Scrollbar& bar, const core::Rect& rect);
    GLuint pictureTexture(const core::PicturePtr& picture);
    void forgetLostPictures();

    UiBatch batch_;
    FontAtlas& font_;
    float scale_ = 1.0f; // screen pixels per reference unit
    core::Vec2 screen_{0.0f};
    // the last widget in drawing order that hides all before it: its place in that order, its colour
    struct Cover {
        int index = 0;
        core::Colour colour;
    };
    std::optional<Cover> cover_;
    struct Uploaded {
        std::weak_ptr<const core::Picture> picture;
        GLuint texture = 0;
    };
    std::unordered_map<const core::Picture*, Uploaded> pictures_;
};

} // namespace render
