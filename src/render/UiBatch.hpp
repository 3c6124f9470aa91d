#pragma once
// Widgets as batched quads and triangles in viewport pixels: rounded rects drawn from their distance
// to the edge (crisp at any size), pictures, distance-field text with its outline, and flat
// triangles (fills, rings, wireframes' backgrounds). One draw call per run of the same kind of
// fill and texture; text always reads the font's atlas, sent to its texture as a run is drawn, so
// letters baked while a frame is laid out show in that frame.

#include <array>
#include <vector>

#include "render/Gl.hpp"

#include "core/base/Math.hpp"
#include "core/base/Rect.hpp"
#include "render/ShaderProgram.hpp"

namespace render {

class FontAtlas;
struct Viewport;

class UiBatch {
public:
    UiBatch(const ProgramSetup& programs, FontAtlas& font);
    ~UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;

    bool ready() const { return ready_; }
    const std::string& error() const { return error_; }

    void begin(const Viewport& viewport);
    // What is added next turns by `radians` (counter-clockwise) about `pivot`, as a widget whose
    // object is rotated about z; 0 draws upright.
    void setSpin(float radians, core::Vec2 pivot);
    // The texture the pictures added next are drawn from.
    void setTexture(GLuint texture);
    void roundedRect(const core::Rect& rect, const core::Colour& colour, float radius);
    // A picture's part [uvMin, uvMax] (v down the picture) over the rect.
    void picture(const core::Rect& rect, core::Vec2 uvMin, core::Vec2 uvMax, const core::Colour& colour);
    // A glyph of the distance-field text, its part of the font's atlas in atlas pixels: fill colour
    // inside, the outline colour around it.
    void glyph(const core::Rect& rect, core::Vec2 uvMin, core::Vec2 uvMax, const core::Colour& colour);
    // A triangle of one colour, or of the bound picture where `uv` is given.
    void triangle(const core::Vec2 (&points)[3], const core::Colour& colour);
    void texturedTriangle(const core::Vec2 (&points)[3], const core::Vec2 (&uv)[3], const core::Colour& colour);
    // Draws what is queued; returns the draw calls made since begin().
    int end();
    // Draws one triangle that covers no pixel: the software rasterizer makes the code that sets up
    // the triangles of shapes and text at their first draw (6 ms, most of the first frame's), so
    // that made beforehand, while the game's session is still being built, the first frame finds
    // it ready. Draws nothing that shows.
    void prime(const Viewport& viewport);

private:
    // A shape's half size and corner radius; a letter's edges and its outline's opacity.
    using Shape = std::array<float, 3>;
    struct Vertex {
        float x, y;
        float pointX, pointY; // what the fill reads: a shape's point from its centre, or a texture's
        float r, g, b, a;
        Shape shape;
    };
    enum Kind { kShape, kPicture, kText, kKinds };
    void startRun(Kind kind);
    void quad(const core::Rect& rect, core::Vec2 uvMin, core::Vec2 uvMax, const core::Colour& colour, Kind kind,
              const Shape& shape);
    void flush();
    core::Vec2 spun(core::Vec2 p) const;

    std::array<ShaderProgram, kKinds> programs_;
    FontAtlas& font_;
    GLuint vertexArray_ = 0;
    GLuint buffer_ = 0;
    std::size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
    GLuint texture_ = 0;    // for what is added next
    GLuint runTexture_ = 0; // for what is queued
    Kind kind_ = kShape;
    int calls_ = 0;
    float spinCos_ = 1.0f, spinSin_ = 0.0f;
    core::Vec2 spinPivot_{0.0f};
    bool ready_ = false;
    std::string error_;
};

} // namespace render
