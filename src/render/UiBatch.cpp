/*
 * Queues vertices for widgets and draws them with as few draw calls as the order of pieces allows.
 * begin() sets the uniforms and blending, each adding call appends triangles, startRun() flushes
 * the queue when the next piece needs another program or picture, and end() draws the rest. Spin
 * and texture are state that applies to what is added after they are set. Depth testing is off, so
 * pieces cover each other in the order they were added.
 */
#include "render/UiBatch.hpp"

#include <cmath>
#include <cstddef>

#include "render/FontAtlas.hpp"
#include "render/GlFunctions.hpp"
#include "render/Viewport.hpp"

namespace render {
namespace {

// Takes positions in viewport pixels with the origin bottom-left and maps them to clip space. In a
// viewport 1080 wide, x = 270 gives 270 / 1080 * 2 - 1 = -0.5.
constexpr const char* kVertex = R"(
layout(location = 0) in vec4 aPositionPoint;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec3 aShape;
uniform vec2 uViewport;
out vec2 vPoint;
out vec4 vColour;
out vec3 vShape;
void main() {
    vPoint = aPositionPoint.zw;
    vColour = aColour;
    vShape = aShape;
    gl_Position = vec4(aPositionPoint.xy / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Each kind of fill has a program of its own: a software rasterizer runs every branch of a shader
// for every pixel, so one shader for all kinds would read textures under every card. Shapes and
// text read the same inputs (a point, a colour, three figures of their shape), so the rasterizer
// sets up their triangles with the same code, which it generates afresh at every start (unlike
// the shaders' own): once for the first screen instead of once for each kind.
constexpr const char* kShapeFragment = R"(
in vec2 vPoint; // from the rect's centre
in vec4 vColour;
in vec3 vShape; // the rect's half size and its corners' radius
layout(location = 0) out vec4 oColour;
void main() {
    // distance to the rounded rect's edge; a flat fill's huge half size keeps it far inside
    vec2 q = abs(vPoint) - (vShape.xy - vec2(vShape.z));
    float distance = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    oColour = vec4(vColour.rgb, vColour.a * clamp(0.5 - distance, 0.0, 1.0));
}
)";

// The texture is multiplied by the vertex colour, so white shows a picture unchanged and a lower
// alpha fades it.
constexpr const char* kPictureFragment = R"(
in vec2 vPoint; // in the picture
in vec4 vColour;
uniform sampler2D uTexture;
layout(location = 0) out vec4 oColour;
void main() {
    oColour = texture(uTexture, vPoint) * vColour;
}
)";

// The edge is softened over about one screen pixel, measured by how fast the distance changes
// there. The floor of 0.004 keeps smoothstep's two limits apart where the distance is constant. In
// the outline zone fill is 0 and outline is 1, which gives the dark ink at the outline's opacity;
// inside the letter fill is 1 and the vertex colour shows at its own alpha.
constexpr const char* kTextFragment = R"(
in vec2 vPoint; // in the atlas, in atlas pixels
in vec4 vColour;
in vec3 vShape; // the distance at the letter's edge and at its outline's, the outline's opacity
uniform sampler2D uTexture;
uniform vec2 uTexelSize; // the atlas's
layout(location = 0) out vec4 oColour;
void main() {
    float d = texture(uTexture, vPoint * uTexelSize).r;
    float w = max(fwidth(d), 0.004);
    float fill = smoothstep(vShape.x - w, vShape.x + w, d);
    float outline = smoothstep(vShape.y - w, vShape.y + w, d);
    vec3 ink = vec3(0.06, 0.05, 0.12);
    oColour = vec4(mix(ink, vColour.rgb, fill), vColour.a * max(outline * vShape.z, fill));
}
)";

// A flat fill is a rounded rect of no corner this far inside its edge everywhere.
constexpr float kFlatHalfSize = 1.0e6f;
// How strongly a letter's dark outline shows.
constexpr float kOutlineOpacity = 0.85f;

} // namespace

// The first program that fails to build ends the constructor with ready_ still false and no GL
// buffer made, so ready() has to be checked before drawing.
UiBatch::UiBatch(const ProgramSetup& programs, FontAtlas& font) : font_(font) {
    if (!programs_[kShape].build("widget shapes", kVertex, kShapeFragment, programs, error_)) return;
    if (!programs_[kPicture].build("widget pictures", kVertex, kPictureFragment, programs, error_)) return;
    if (!programs_[kText].build("widget text", kVertex, kTextFragment, programs, error_)) return;
    gl::GenVertexArrays(1, &vertexArray_);
    gl::GenBuffers(1, &buffer_);
    gl::BindVertexArray(vertexArray_);
    gl::BindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    gl::EnableVertexAttribArray(0);
    // Location 0 reads four floats starting at x, so x, y, pointX and pointY must stay next to
    // each other in Vertex. The same holds for r to a and for the three figures of the shape.
    gl::VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, shape)));
    gl::BindVertexArray(0);
    ready_ = true;
}

// The handles are still 0 when the constructor stopped early, and are then skipped. The GL context
// must be current here.
UiBatch::~UiBatch() {
    if (buffer_) gl::DeleteBuffers(1, &buffer_);
    if (vertexArray_) gl::DeleteVertexArrays(1, &vertexArray_);
}

// Starts a frame: drops anything still queued, stands the spin upright and forgets the texture, so
// nothing carries over from the frame before.
void UiBatch::begin(const Viewport& viewport) {
    calls_ = 0;
    setSpin(0.0f, core::Vec2(0.0f));
    vertices_.clear();
    texture_ = runTexture_ = 0;
    // Uniforms belong to one program, so the viewport's size has to be given to each of them while
    // it is in use.
    for (const ShaderProgram& program : programs_) {
        program.use();
        gl::Uniform2f(program.uniform("uViewport"), static_cast<float>(viewport.width),
                      static_cast<float>(viewport.height));
    }
    // Unit 0 is the one flush() makes active before it binds a texture.
    for (const Kind textured : {kPicture, kText}) {
        programs_[textured].use();
        gl::Uniform1i(programs_[textured].uniform("uTexture"), 0);
    }
    gl::Disable(GL_DEPTH_TEST);
    gl::Enable(GL_BLEND);
    // Alpha has factors of its own so that the target's alpha adds up as coverage. Half-clear
    // paint over an opaque pixel gives 0.5 + 1 * 0.5 = 1; with the colour's factors it would fall
    // to 0.5 * 0.5 + 0.5 = 0.75.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// The sine and cosine are worked out once here, so turning a vertex takes only multiplications and
// additions.
void UiBatch::setSpin(float radians, core::Vec2 pivot) {
    spinCos_ = std::cos(radians);
    spinSin_ = std::sin(radians);
    spinPivot_ = pivot;
}

// Points are turned before they are queued, not in the shader, so widgets with different spins can
// share a draw call.
core::Vec2 UiBatch::spun(core::Vec2 p) const {
    // The sine of 0 is exactly 0, so upright widgets keep their coordinates untouched by rounding.
    if (spinSin_ == 0.0f) return p;
    const core::Vec2 d = p - spinPivot_;
    return spinPivot_ + core::Vec2(d.x * spinCos_ - d.y * spinSin_, d.x * spinSin_ + d.y * spinCos_);
}

// Only noted here. Pictures already queued keep runTexture_, and startRun() compares the two when
// the next picture is added.
void UiBatch::setTexture(GLuint texture) { texture_ = texture; }

// What is queued is drawn first when the next piece needs another program or texture (shapes
// need none, text always has the font's).
void UiBatch::startRun(Kind kind) {
    const bool sameTexture = kind != kPicture || runTexture_ == texture_;
    // The flush must come before kind_ and runTexture_ change, because it draws the queue with
    // both.
    if (!vertices_.empty() && (kind != kind_ || !sameTexture)) flush();
    kind_ = kind;
    if (kind == kPicture) runTexture_ = texture_;
}

// Turns a rect into two triangles. A shape of 100 x 40 gets points from (-50, -20) to (50, 20),
// which the shader measures against its half size.
void UiBatch::quad(const core::Rect& rect, core::Vec2 uvMin, core::Vec2 uvMax, const core::Colour& c, Kind kind,
                   const Shape& shape) {
    startRun(kind);
    const core::Vec2 lo = rect.min, hi = rect.max(), half = rect.size * 0.5f;
    // a shape reads its point from its centre, a picture or a letter its place in the texture
    auto v = [&](float x, float y, core::Vec2 uv, core::Vec2 side) {
        // Only the position is spun. The point stays in the rect's own upright axes, so the
        // distance to the edge is right at any angle.
        const core::Vec2 p = spun(core::Vec2(x, y));
        const core::Vec2 point = kind == kShape ? side * half : uv;
        return Vertex{p.x, p.y, point.x, point.y, c.r, c.g, c.b, c.a, shape};
    };
    // texture v runs down the picture, screen y up
    const Vertex a = v(lo.x, lo.y, {uvMin.x, uvMax.y}, {-1.0f, -1.0f});
    const Vertex b = v(hi.x, lo.y, {uvMax.x, uvMax.y}, {1.0f, -1.0f});
    const Vertex d = v(hi.x, hi.y, {uvMax.x, uvMin.y}, {1.0f, 1.0f});
    const Vertex e = v(lo.x, hi.y, {uvMin.x, uvMin.y}, {-1.0f, 1.0f});
    // There is no index buffer, so corners a and d, which both triangles share, are stored twice.
    vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
}

// The radius is held between 0 and half the shorter side. A rect of 100 x 40 asked for 28 gets 20,
// which makes its ends half circles, and a negative radius gives square corners.
void UiBatch::roundedRect(const core::Rect& rect, const core::Colour& colour, float radius) {
    const float r = std::min(radius, std::min(rect.size.x, rect.size.y) * 0.5f);
    quad(rect, core::Vec2(0.0f), core::Vec2(0.0f), colour, kShape,
         {rect.size.x * 0.5f, rect.size.y * 0.5f, std::max(r, 0.0f)});
}

void UiBatch::picture(const core::Rect& rect, core::Vec2 uvMin, core::Vec2 uvMax, const core::Colour& colour) {
    quad(rect, uvMin, uvMax, colour, kPicture, {});
}

// The atlas coordinates stay in pixels here and are scaled in the shader by uTexelSize, which is
// set when the run is drawn. An atlas that changes size in between therefore does not spoil queued
// letters.
void UiBatch::glyph(const core::Rect& rect, core::Vec2 uvMin, core::Vec2 uvMax, const core::Colour& colour) {
    quad(rect, uvMin, uvMax, colour, kText, {FontAtlas::kEdge, FontAtlas::kOutlineEdge, kOutlineOpacity});
}

// Uses the shape program so that flat triangles and rounded rects stay in one run. With the point
// at 0 and a half size of a million, the distance is far below zero and every pixel gets full
// coverage.
void UiBatch::triangle(const core::Vec2 (&p)[3], const core::Colour& c) {
    startRun(kShape);
    for (const core::Vec2& q : p) {
        const core::Vec2 s = spun(q);
        vertices_.push_back(Vertex{s.x, s.y, 0, 0, c.r, c.g, c.b, c.a, {kFlatHalfSize, kFlatHalfSize, 0}});
    }
}

// The texture is the one given to setTexture(), with uv in 0 to 1 over the picture.
void UiBatch::texturedTriangle(const core::Vec2 (&p)[3], const core::Vec2 (&uv)[3], const core::Colour& c) {
    startRun(kPicture);
    for (int i = 0; i < 3; ++i) {
        const core::Vec2 s = spun(p[i]);
        vertices_.push_back(Vertex{s.x, s.y, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a, {0, 0, 0}});
    }
}

// Draws the queue as one call with the current kind's program, then empties it. An empty queue
// costs nothing and is not counted.
void UiBatch::flush() {
    if (vertices_.empty()) return;
    programs_[kind_].use();
    gl::BindVertexArray(vertexArray_);
    gl::BindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Grows to twice what is needed so that a slowly growing frame does not reallocate each time:
    // 600 vertices make room for 1200. Capacity counts vertices, not bytes, and never shrinks.
    if (vertices_.size() > capacity_) {
        capacity_ = vertices_.size() * 2;
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
    gl::ActiveTexture(GL_TEXTURE0);
    if (kind_ == kPicture) gl::BindTexture(GL_TEXTURE_2D, runTexture_);
    if (kind_ == kText) {
        // This comes after unit 0 is made active, and the atlas's size is read after it, for each
        // text run.
        font_.texture();
        gl::Uniform2f(programs_[kText].uniform("uTexelSize"), 1.0f / static_cast<float>(font_.width()),
                      1.0f / static_cast<float>(font_.height()));
    }
    gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++calls_;
    vertices_.clear();
}

// All three corners coincide, so the triangle has no area, and its alpha is 0 as well. It goes
// through begin() and end() so that the draw uses the same state as a real frame.
void UiBatch::prime(const Viewport& viewport) {
    begin(viewport);
    triangle({core::Vec2(0.0f), core::Vec2(0.0f), core::Vec2(0.0f)}, core::Colour(0.0f, 0.0f, 0.0f, 0.0f));
    end();
}

// Blending is turned off again, but depth testing stays off, so a later pass that needs it must
// enable it.
int UiBatch::end() {
    flush();
    gl::BindVertexArray(0);
    gl::Disable(GL_BLEND);
    return calls_;
}

} // namespace render
