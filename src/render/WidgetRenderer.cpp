/*
 * Draws a scene's widgets through a UiBatch, choosing the look from each widget's type.
 * findCover() must run before draw() with the same scene and viewport: it sets the scale and the
 * screen size that drawing reads, and finds the last opaque backdrop, by its index in the walk.
 * draw() makes the same walk, replaces that backdrop with a clear and skips what comes before it.
 * Pictures are uploaded when first drawn, and their textures are deleted once the pictures are
 * gone.
 */
#include "render/WidgetRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/scene/Scene.hpp"
#include "core/ui/Widget.hpp"
#include "core/ui/WidgetSystem.hpp"
#include "render/GlFunctions.hpp"
#include "render/Utf8.hpp"
#include "render/Viewport.hpp"

namespace render {
namespace {

using core::Colour;
using core::Rect;
using core::Vec2;

// The game's user-interface style: deep blue cards, green buttons, gold bars, all with round corners.
namespace style {
constexpr Colour kCard{0.07f, 0.09f, 0.17f, 0.80f};
constexpr Colour kCardRim{1.0f, 1.0f, 1.0f, 0.16f};
constexpr Colour kButton{0.16f, 0.70f, 0.33f, 1.0f};
constexpr Colour kButtonRim{0.04f, 0.30f, 0.12f, 1.0f};
constexpr Colour kButtonPressed{0.10f, 0.50f, 0.22f, 1.0f};
constexpr Colour kButtonDisabled{0.46f, 0.47f, 0.50f, 0.70f};
// Shared by bars, rings, sliders and scrollbars as the dim ground under their coloured part.
constexpr Colour kTrack{0.0f, 0.0f, 0.0f, 0.45f};
constexpr Colour kBar{1.0f, 0.78f, 0.16f, 1.0f};
constexpr Colour kHandle{1.0f, 1.0f, 1.0f, 0.85f};
// Lengths in reference units are multiplied by scale_ where they are used, so corners and rims
// grow with the viewport.
constexpr float kCorner = 28.0f; // reference units
constexpr float kRim = 4.0f;     // reference units
// Taken off each side of a pressed button, as a share of its shorter side.
constexpr float kPressedShrink = 0.04f;
constexpr float kRingInner = 0.72f; // a ring's hole, as a share of its radius
// For a full turn; a partly filled ring takes its share of them.
constexpr int kRingSegments = 96;
constexpr int kGlowRays = 12;
constexpr float kSquareShare = 0.1f; // sides within this share of each other make a square
} // namespace style

// A panel covering (nearly) the whole screen is a screen's container.
constexpr float kScreenShare = 0.98f;

constexpr float kPi = 3.14159265358979f;

// Multiplies the alpha rather than replacing it: a track of 0.45 at an opacity of 0.5 becomes
// 0.225.
Colour withAlpha(Colour c, float alpha) {
    c.a *= alpha;
    return c;
}

// Moves every side inwards, by at most half the shorter side, so the size never turns negative. A
// rect of 100 x 6 inset by 4 moves by 3 and becomes 94 x 0.
Rect inset(const Rect& r, float by) {
    const float d = std::min(by, std::min(r.size.x, r.size.y) * 0.5f);
    return Rect{r.min + Vec2(d), r.size - Vec2(2.0f * d)};
}

// Splits at line breaks. A break at the very end adds no empty line, while one in the middle keeps
// the empty line it makes.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    // At least one line comes back even for an empty text, so the number of rows can be divided
    // by.
    if (out.empty()) out.emplace_back();
    return out;
}

// The point where a ray from the rect's centre at `angle` leaves the rect.
Vec2 edgePoint(const Rect& r, float angle) {
    const Vec2 c = r.centre(), half = r.size * 0.5f;
    const Vec2 d(std::cos(angle), std::sin(angle));
    // How far the ray goes before it meets a vertical side, and below, a horizontal one; the
    // nearer one counts. A ray along an axis never meets the sides parallel to it, so the huge
    // value lets the other win. With a half size of 50 x 20 and angle 0, that is min(50, 1e9) =
    // 50.
    const float sx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e9f;
    const float sy = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e9f;
    return c + d * std::min(sx, sy);
}

// Screen y runs up and v runs down the picture, so the rect's top edge gets v = 0. The rect must
// have a size, which drawWidget() checks first.
Vec2 uvAt(const Rect& r, Vec2 p) { return {(p.x - r.min.x) / r.size.x, 1.0f - (p.y - r.min.y) / r.size.y}; }

} // namespace

WidgetRenderer::WidgetRenderer(const ProgramSetup& programs, FontAtlas& font) : batch_(programs, font), font_(font) {}

WidgetRenderer::~WidgetRenderer() {
    for (auto& [key, uploaded] : pictures_)
        gl::DeleteTextures(1, &uploaded.texture);
}

// Needed before each draw(), also for the scale and screen size it leaves behind. Returns whether
// the whole viewport will be covered by a clear.
bool WidgetRenderer::findCover(const core::Scene& scene, const Viewport& viewport) {
    scale_ = static_cast<float>(viewport.height) / core::kReferenceHeight;
    screen_ = Vec2(static_cast<float>(viewport.width), static_cast<float>(viewport.height));
    cover_.reset();
    int index = 0;
    forEachWidget(scene, [&](const core::Widget& widget, const Rect& rect, float spin) {
        // The walk goes on after a match so that the last cover wins, as it hides the earlier ones
        // too. A turned rect is left out because its corners could leave part of the viewport
        // bare.
        if (spin == 0.0f && hidesAllBelow(widget, rect))
            cover_ = Cover{index, static_cast<const core::Image&>(widget).colour};
        ++index;
    });
    return cover_.has_value();
}

// An opaque flat picture over the whole viewport: nothing drawn before it can show.
bool WidgetRenderer::hidesAllBelow(const core::Widget& widget, const Rect& rect) const {
    const auto* image = dynamic_cast<const core::Image*>(&widget);
    // A fill may cover only part of its rect, and a picture may have clear pixels, so neither
    // counts as a cover.
    if (!image || dynamic_cast<const core::FillImage*>(image) || image->picture) return false;
    if (image->colour.a * image->opacity() < 1.0f) return false;
    constexpr float kPixel = 1.0f; // a rect this close to the viewport's edges covers it
    return rect.min.x <= kPixel && rect.min.y <= kPixel && rect.max().x >= screen_.x - kPixel &&
           rect.max().y >= screen_.y - kPixel;
}

// Draws what findCover() left to draw and returns the number of draw calls; the clear is not among
// them.
int WidgetRenderer::draw(const core::Scene& scene, const Viewport& viewport) {
    batch_.begin(viewport);
    // the cover is a clear of the viewport, and what lies under it is not drawn at all
    const int first = cover_ ? cover_->index + 1 : 0;
    // The clear reaches the driver at once, while the widgets are only queued so far, so it lies
    // under all of them.
    if (cover_) clearViewport(viewport, cover_->colour);
    int index = 0;
    forEachWidget(scene, [&](const core::Widget& widget, const Rect& rect, float spin) {
        // The index goes up for skipped widgets as well, to keep step with the count in
        // findCover().
        if (index++ < first) return;
        // The pivot is a share of the rect: (0.5, 0.5) turns a widget about its centre.
        batch_.setSpin(spin, rect.min + widget.pivot * rect.size);
        drawWidget(scene, widget, rect);
    });
    batch_.setSpin(0.0f, Vec2(0.0f));
    // This can come before end() draws the last run, since a picture queued in this frame is still
    // held by its widget.
    forgetLostPictures();
    return batch_.end();
}

// Both passes walk through here, so a widget has the same index in each as long as the scene does
// not change between them.
template <class Visit> void WidgetRenderer::forEachWidget(const core::Scene& scene, Visit&& visit) const {
    for (const core::SceneObject* root : scene.roots())
        forEachWidgetIn(scene, *root, visit);
}

// In hierarchy order: a parent before its children, earlier siblings first.
template <class Visit>
void WidgetRenderer::forEachWidgetIn(const core::Scene& scene, const core::SceneObject& object, Visit& visit) const {
    // An inactive object hides its whole subtree, and none of it is counted in the index.
    if (!object.activeInHierarchy()) return;
    for (const auto& b : object.behaviours())
        if (const auto* w = dynamic_cast<const core::Widget*>(b.get()); w && w->enabled()) {
            // a widget turned about z (a glow that spins) turns about its pivot
            const float spin = glm::radians(core::eulerDegreesFromQuat(object.rotation()).z);
            visit(*w, core::WidgetSystem::screenRect(scene, *w), spin);
        }
    for (const core::SceneObject* child : object.children())
        forEachWidgetIn(scene, *child, visit);
}

// Picks the drawing by type. The order matters where one type derives from another, and a widget
// that matches none of them is drawn as a panel.
void WidgetRenderer::drawWidget(const core::Scene& scene, const core::Widget& widget, const Rect& rect) {
    // Later steps divide by the rect's size, so an empty rect must stop here.
    if (rect.size.x <= 0.0f || rect.size.y <= 0.0f) return;
    // A FillImage is an Image too, so it has to be tested first or it would be drawn whole.
    if (const auto* f = dynamic_cast<const core::FillImage*>(&widget)) return fill(*f, rect);
    if (const auto* i = dynamic_cast<const core::Image*>(&widget)) return image(*i, rect);
    if (const auto* t = dynamic_cast<const core::Text*>(&widget))
        return text(t->text, rect, t->fontSize * scale_, t->colour, TextAlign::Centre, t->wrap);
    if (const auto* b = dynamic_cast<const core::Button*>(&widget)) return button(scene, *b, rect);
    if (const auto* s = dynamic_cast<const core::Slider*>(&widget)) return slider(*s, rect);
    if (const auto* s = dynamic_cast<const core::Scrollbar*>(&widget)) return scrollbar(*s, rect);
    // a scroll view is a window onto its row: it shows the row, nothing of its own
    if (dynamic_cast<const core::ScrollView*>(&widget)) return;
    panel(widget, rect);
}

// Compares sizes only, not where the rect lies.
bool WidgetRenderer::coversScreen(const Rect& rect) const {
    return rect.size.x >= screen_.x * kScreenShare && rect.size.y >= screen_.y * kScreenShare;
}

// A plain widget stretched over its parent with no size of its own groups what is in it; one over
// the whole screen is a screen's container. Neither draws itself: only a panel of its own size is
// a card.
void WidgetRenderer::panel(const core::Widget& widget, const Rect& rect) {
    const bool stretched =
        widget.anchorMin == Vec2(0.0f) && widget.anchorMax == Vec2(1.0f) && widget.size == Vec2(0.0f);
    if (stretched || coversScreen(rect)) return;
    const float corner = style::kCorner * scale_;
    // The rim is a full rect in the rim's colour with the card laid over it. The card's radius is
    // smaller by the rim's width, 28 - 4 = 24 units, so both arcs share a centre and the rim is
    // equally wide around the corners.
    batch_.roundedRect(rect, style::kCardRim, corner);
    batch_.roundedRect(inset(rect, style::kRim * scale_), style::kCard, corner - style::kRim * scale_);
}

// Draws a picture if there is one, and otherwise a glow or a flat rounded rect, depending on
// opacity and shape.
void WidgetRenderer::image(const core::Image& image, const Rect& rect) {
    const Colour colour = withAlpha(image.colour, image.opacity());
    if (colour.a <= 0.0f) return;
    if (image.picture) {
        batch_.setTexture(pictureTexture(image.picture));
        batch_.picture(rect, Vec2(0.0f), Vec2(1.0f), colour);
    } else if (colour.a < 1.0f && std::fabs(rect.size.x - rect.size.y) < rect.size.x * style::kSquareShare) {
        // A rect of 300 x 280 differs by 20, less than a tenth of its width (30), and so counts as
        // a square.
        glow(rect, colour);
    } else {
        // a backdrop over the whole screen has no corners to round
        batch_.roundedRect(rect, colour, coversScreen(rect) ? 0.0f : style::kCorner * scale_);
    }
}

// A see-through square without a picture is a glow: rays around a soft centre, which read as
// turning when the widget spins.
void WidgetRenderer::glow(const Rect& rect, const Colour& colour) {
    const Vec2 c = rect.centre();
    const float reach = std::min(rect.size.x, rect.size.y) * 0.5f;
    // Rays and gaps are equally wide: 360 / 24 = 15 degrees each, so a ray starts every 30
    // degrees.
    const float ray = 2.0f * kPi / (2.0f * style::kGlowRays);
    for (int i = 0; i < style::kGlowRays; ++i) {
        const float a = static_cast<float>(2 * i) * ray;
        const Vec2 p0 = c + Vec2(std::cos(a), std::sin(a)) * reach;
        const Vec2 p1 = c + Vec2(std::cos(a + ray), std::sin(a + ray)) * reach;
        batch_.triangle({c, p0, p1}, withAlpha(colour, 0.6f));
    }
    // A rounded rect whose radius is half its side is a disc. It is drawn over the inner part of
    // the rays and hides the point where they meet.
    const float core = reach * 0.55f;
    batch_.roundedRect(Rect{c - Vec2(core), Vec2(2.0f * core)}, withAlpha(colour, 0.7f), core);
}

// Draws the filled share of an image. Without a picture, a straight fill is a bar on a track.
void WidgetRenderer::fill(const core::FillImage& image, const Rect& rect) {
    const float amount = image.fillAmount();
    const Colour colour = withAlpha(image.colour, image.opacity());
    if (colour.a <= 0.0f) return;
    if (image.fillMethod == core::FillMethod::Radial) return radial(image, rect, colour);
    const bool across = image.fillMethod == core::FillMethod::Horizontal;
    // The rect's min stays where it is, so the part grows from the left or from the bottom.
    Rect part = rect;
    (across ? part.size.x : part.size.y) *= amount;
    if (image.picture) {
        batch_.setTexture(pictureTexture(image.picture));
        // The texture is cut like the rect, so the picture is revealed and not squeezed. A
        // vertical fill of 0.25 shows v from 0.75 to 1, the picture's lowest quarter.
        const Vec2 uvMax = across ? Vec2(amount, 1.0f) : Vec2(1.0f);
        const Vec2 uvMin = across ? Vec2(0.0f) : Vec2(0.0f, 1.0f - amount);
        batch_.picture(part, uvMin, uvMax, colour);
        return;
    }
    const float corner = std::min(rect.size.x, rect.size.y) * 0.5f;
    batch_.roundedRect(rect, withAlpha(style::kTrack, image.opacity()), corner);
    // The inset leaves the track visible as a border. The corner is too large for a short part,
    // but roundedRect() cuts it down to what fits.
    if (amount > 0.0f) batch_.roundedRect(inset(part, style::kRim * scale_), colour, corner);
}

// Clockwise from the top, as a countdown ring empties.
void WidgetRenderer::radial(const core::FillImage& image, const Rect& rect, const Colour& colour) {
    const float amount = image.fillAmount();
    // A quarter fill takes 96 * 0.25 = 24 segments. At least one is kept because angle() divides
    // by the count.
    const int segments = std::max(1, static_cast<int>(std::ceil(style::kRingSegments * amount)));
    // Starts at 90 degrees, the top. With y running up, falling angles go clockwise, and the last
    // one is 2 pi * amount below the start.
    const float start = kPi * 0.5f;
    auto angle = [&](int i) { return start - 2.0f * kPi * amount * static_cast<float>(i) / segments; };
    const Vec2 c = rect.centre();
    if (image.picture) {
        batch_.setTexture(pictureTexture(image.picture));
        for (int i = 0; i < segments && amount > 0.0f; ++i) {
            // The wedges reach out to the rect's edge instead of a circle, so a filled picture
            // keeps its rectangular outline.
            const Vec2 a = edgePoint(rect, angle(i)), b = edgePoint(rect, angle(i + 1));
            batch_.texturedTriangle({c, a, b}, {uvAt(rect, c), uvAt(rect, a), uvAt(rect, b)}, colour);
        }
        return;
    }
    // without a picture: a ring on a dim track
    const float outer = std::min(rect.size.x, rect.size.y) * 0.5f, inner = outer * style::kRingInner;
    // Each step of the band is a four-sided piece between the inner and outer radius, made of two
    // triangles. It works in either direction, as `to` may be below `from`.
    auto ring = [&](float from, float to, int count, const Colour& col) {
        for (int i = 0; i < count; ++i) {
            const float a0 = from + (to - from) * static_cast<float>(i) / count;
            const float a1 = from + (to - from) * static_cast<float>(i + 1) / count;
            const Vec2 d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
            batch_.triangle({c + d0 * inner, c + d0 * outer, c + d1 * outer}, col);
            batch_.triangle({c + d0 * inner, c + d1 * outer, c + d1 * inner}, col);
        }
    };
    // The track goes all the way round and is queued first, so the coloured part lies on top of
    // it.
    ring(0.0f, 2.0f * kPi, style::kRingSegments, withAlpha(style::kTrack, image.opacity()));
    if (amount > 0.0f) ring(start, angle(segments), segments, colour);
}

// Draws the button's picture with a tint, or else a rim, a face and a highlight stacked in that
// order.
void WidgetRenderer::button(const core::Scene& scene, const core::Button& button, const Rect& rect) {
    const core::Input& input = scene.input();
    // Being under the pointer is not enough: where buttons overlap, only the one that buttonAt()
    // names looks pressed. The cheaper tests come first, so that search runs only for a button
    // being held.
    const bool pressed = button.interactable && input.pointerHeld() && rect.contains(input.pointerPosition()) &&
                         core::WidgetSystem::buttonAt(scene, input.pointerPosition()) == &button;
    // The rect shrinks towards its centre. One of 400 x 100 loses 4 on every side and is shown as
    // 392 x 92.
    const Rect shown = pressed ? inset(rect, std::min(rect.size.x, rect.size.y) * style::kPressedShrink) : rect;
    if (button.image) {
        batch_.setTexture(pictureTexture(button.image));
        // Multiplied with the picture: white leaves it as it is, a light grey darkens it while it
        // is pressed, and the disabled colour also makes it partly see-through.
        const Colour tint = !button.interactable ? style::kButtonDisabled
                            : pressed            ? Colour(0.8f, 0.8f, 0.8f, 1.0f)
                                                 : Colour(1.0f);
        batch_.picture(shown, Vec2(0.0f), Vec2(1.0f), tint);
        return;
    }
    // At most half the height, so a low button gets round ends instead of the full 42 units.
    const float corner = std::min(shown.size.y * 0.5f, style::kCorner * 1.5f * scale_);
    const Colour face = !button.interactable ? style::kButtonDisabled
                        : pressed            ? style::kButtonPressed
                                             : style::kButton;
    batch_.roundedRect(shown, button.interactable ? style::kButtonRim : withAlpha(style::kButtonRim, 0.5f), corner);
    batch_.roundedRect(inset(shown, style::kRim * 1.5f * scale_), face, corner - style::kRim * scale_);
    // a soft highlight along the top half
    Rect shine = inset(shown, style::kRim * 3.0f * scale_);
    // Screen y runs up, so moving min up by half the height and halving the size leaves the top
    // half.
    shine.min.y += shine.size.y * 0.5f;
    shine.size.y *= 0.5f;
    batch_.roundedRect(shine, Colour(1.0f, 1.0f, 1.0f, button.interactable ? 0.14f : 0.05f), corner * 0.6f);
}

void WidgetRenderer::slider(const core::Slider& slider, const Rect& rect) {
    const float range = slider.maxValue() - slider.minValue();
    // A slider whose limits are equal shows as empty instead of dividing by zero. From 0 to 200, a
    // value of 50 gives a share of 0.25.
    const float share = range != 0.0f ? (slider.value() - slider.minValue()) / range : 0.0f;
    const float corner = std::min(rect.size.x, rect.size.y) * 0.5f;
    batch_.roundedRect(rect, style::kTrack, corner);
    Rect part = inset(rect, style::kRim * scale_);
    // The inset is taken before the width is scaled, so a full bar still ends inside the track's
    // rim. A value beyond the limits cannot push the bar out of it.
    part.size.x *= std::clamp(share, 0.0f, 1.0f);
    if (share > 0.0f) batch_.roundedRect(part, style::kBar, corner);
}

void WidgetRenderer::scrollbar(const core::Scrollbar& bar, const Rect& rect) {
    // the handle takes a fifth of the track and travels along its long side
    constexpr float kHandleShare = 0.2f;
    // The longer side decides the direction; a square track runs across.
    const bool across = rect.size.x >= rect.size.y;
    const float corner = std::min(rect.size.x, rect.size.y) * 0.5f;
    batch_.roundedRect(rect, style::kTrack, corner);
    Rect handle = rect;
    if (across) {
        handle.size.x *= kHandleShare;
        // The handle travels over what it leaves free of the track. On a track of 500 it is 100
        // long, and a value of 0.5 moves it by 400 * 0.5 = 200.
        handle.min.x += (rect.size.x - handle.size.x) * bar.value();
    } else {
        handle.size.y *= kHandleShare;
        // Counted from the top: with y running up, a value of 0 must put the handle at the high
        // end.
        handle.min.y += (rect.size.y - handle.size.y) * (1.0f - bar.value());
    }
    batch_.roundedRect(inset(handle, style::kRim * scale_), style::kHandle, corner);
}

// Lays text out in three steps: split it into rows, choose a scale at which the whole block fits,
// then place the glyphs row by row. The block is centred vertically whatever the alignment.
void WidgetRenderer::text(const std::string& text, const Rect& rect, float pixelHeight, const Colour& colour,
                          TextAlign align, bool wrap) {
    if (text.empty() || colour.a <= 0.0f || pixelHeight <= 0.0f) return;
    // Screen pixels per unit of the baked font. Measuring is done in baked units, so the rect's
    // width is divided by this scale for the comparison.
    float s = pixelHeight / FontAtlas::kBakeHeight;
    // Each line as it is, or broken before the word that would take it past the rect's width.
    const float widthAtSize = rect.size.x / s;
    std::vector<std::u32string> rows;
    for (const std::string& line : lines(text)) {
        const std::u32string whole = decodeUtf8(line);
        if (!wrap) {
            rows.push_back(whole);
            continue;
        }
        std::u32string row;
        // Running up to and including the size lets an empty line yield one empty row, which keeps
        // its height in the block. Repeated spaces give empty words, so they are kept within a
        // row.
        for (std::size_t at = 0; at <= whole.size();) {
            const std::size_t space = std::min(whole.find(U' ', at), whole.size());
            const std::u32string word = whole.substr(at, space - at);
            const std::u32string longer = row.empty() ? word : row + U' ' + word;
            // A row always takes its first word, even one wider than the rect. Such a word stays
            // whole, and the scale below shrinks to fit it.
            if (!row.empty() && font_.measure(longer) > widthAtSize) {
                rows.push_back(row);
                row = word;
            } else {
                row = longer;
            }
            at = space + 1;
        }
        rows.push_back(row);
    }
    float widest = 0.0f;
    for (const std::u32string& row : rows)
        widest = std::max(widest, font_.measure(row));
    const float lineHeight = font_.lineHeight();
    const float blockHeight = lineHeight * static_cast<float>(rows.size());
    // shrink to fit the rect, as a label must never spill out of its box
    s = std::min({s, widest > 0.0f ? rect.size.x / widest : s, rect.size.y / blockHeight});
    // The top of the centred block less the ascent. With the centre at 300, a scaled block of 80
    // and a scaled ascent of 30, the first baseline is 300 + 40 - 30 = 310.
    float baseline = rect.centre().y + blockHeight * s * 0.5f - font_.ascent() * s;
    for (const std::u32string& row : rows) {
        float x = align == TextAlign::Left ? rect.min.x : rect.centre().x - font_.measure(row) * s * 0.5f;
        for (std::size_t i = 0; i < row.size(); ++i) {
            const FontAtlas::Glyph& g = font_.glyph(row[i]);
            // A glyph without width queues nothing but still moves x on by its advance.
            if (g.x1 > g.x0) {
                // Glyph boxes count y downwards from the baseline, so y1 is the lower edge and
                // becomes the rect's min. With y0 = -30, y1 = 5 and a scale of 1, the quad reaches
                // from 5 below the baseline to 30 above it.
                const Rect quad{Vec2(x + g.x0 * s, baseline - g.y1 * s), Vec2((g.x1 - g.x0) * s, (g.y1 - g.y0) * s)};
                batch_.glyph(quad, Vec2(g.u0, g.v0), Vec2(g.u1, g.v1), colour);
            }
            x += g.advance * s;
            if (i + 1 < row.size()) x += font_.kerning(row[i], row[i + 1]) * s;
        }
        baseline -= lineHeight * s;
    }
}

// Returns the picture's texture, uploading it on first use. The pixels are read only then, so
// changing them later in the same picture object does not change the texture.
GLuint WidgetRenderer::pictureTexture(const core::PicturePtr& picture) {
    auto& entry = pictures_[picture.get()];
    // The map is keyed by address, and a new picture may be given the address of one that is gone.
    // The weak pointer tells them apart, and in that case the old texture is filled again with the
    // new pixels.
    if (entry.texture && entry.picture.lock() == picture) return entry.texture;
    if (!entry.texture) gl::GenTextures(1, &entry.texture);
    entry.picture = picture;
    // This binding may replace another in the middle of a frame, which does no harm to queued
    // pictures, as flush() binds the run's texture just before drawing.
    gl::BindTexture(GL_TEXTURE_2D, entry.texture);
    // Only level 0 is uploaded, and GL's default filter would need the smaller levels as well for
    // the texture to be usable.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The upload reads width * height * 4 bytes, so a picture with fewer, or without a size, is
    // replaced by a single clear pixel and draws nothing visible.
    const bool whole = picture->width > 0 && picture->height > 0 &&
                       picture->rgba.size() >= static_cast<std::size_t>(picture->width) * picture->height * 4;
    const unsigned char blank[4] = {0, 0, 0, 0};
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, whole ? picture->width : 1, whole ? picture->height : 1, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, whole ? picture->rgba.data() : blank);
    return entry.texture;
}

// Pictures no widget holds any more give their textures back.
void WidgetRenderer::forgetLostPictures() {
    // The map holds its pictures weakly and so never keeps one alive. The texture is deleted
    // before its entry, which holds the only copy of the name, and erase() hands back the next
    // position.
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->second.picture.expired()) {
            gl::DeleteTextures(1, &it->second.texture);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace render
