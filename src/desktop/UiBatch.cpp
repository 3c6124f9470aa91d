/*
 * Gathers shapes, pictures and letters as triangles in screen pixels and draws them in the order
 * they came, with as few draw calls as that order allows. Between begin and end, each piece is
 * turned by the current spin and appended to one vertex list. The list is flushed when the next
 * piece needs another program or picture texture, and once more at the end. Spin and texture are
 * state that holds for the pieces queued after it is set.
 */
#include "desktop/UiBatch.hpp"

#include <cmath>
#include <cstddef>

#include "desktop/FontAtlas.hpp"
#include "desktop/GlFunctions.hpp"
#include "desktop/Viewport.hpp"

namespace desktop {
namespace {

// Maps pixels, counted from the bottom-left, to clip space: in a viewport 800 wide, x = 0 gives
// -1, 400 gives 0 and 800 gives 1.
constexpr const char* kVertex = R"(
layout(location = 0) in vec4 aPositionUv;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec3 aShape;
layout(location = 3) in vec2 aLocal;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColour;
out vec3 vShape;
out vec2 vLocal;
void main() {
    vUv = aPositionUv.zw;
    vColour = aColour;
    vShape = aShape;
    vLocal = aLocal;
    gl_Position = vec4(aPositionUv.xy / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Each kind of fill has a program of its own: a software rasterizer runs every branch of a shader
// for every pixel, so one shader for all kinds would read textures under every card.
constexpr const char* kShapeFragment = R"(
in vec4 vColour;
in vec3 vShape;
in vec2 vLocal;
layout(location = 0) out vec4 oColour;
void main() {
    // distance to the rounded rect's edge; a flat fill's huge half size keeps it far inside
    vec2 q = abs(vLocal) - (vShape.xy - vec2(vShape.z));
    float distance = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    oColour = vec4(vColour.rgb, vColour.a * clamp(0.5 - distance, 0.0, 1.0));
}
)";

constexpr const char* kPictureFragment = R"(
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
layout(location = 0) out vec4 oColour;
void main() {
    oColour = texture(uTexture, vUv) * vColour;
}
)";

// The stored distance is cut twice, at the glyph's edge (about 0.71) and at the outline's (about
// 0.35). A distance of 0.5 on large text is past the outline but not the edge, so it shows dark
// ink at 0.85 of the colour's alpha. fwidth keeps the soft band about a pixel wide at any text
// size, and the floor of 0.004 keeps smoothstep's two limits apart where the distance is flat.
constexpr const char* kTextFragment = R"(
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
uniform vec2 uTexelSize; // the atlas's, as glyphs come in atlas pixels
uniform float uEdge;
uniform float uOutlineEdge;
layout(location = 0) out vec4 oColour;
void main() {
    float d = texture(uTexture, vUv * uTexelSize).r;
    float w = max(fwidth(d), 0.004);
    float fill = smoothstep(uEdge - w, uEdge + w, d);
    float outline = smoothstep(uOutlineEdge - w, uOutlineEdge + w, d);
    vec3 ink = vec3(0.06, 0.05, 0.12);
    oColour = vec4(mix(ink, vColour.rgb, fill), vColour.a * max(outline * 0.85, fill));
}
)";

// A flat fill is a rounded rect of no corner this far inside its edge everywhere.
constexpr float kFlatHalfSize = 1.0e6f;

} // namespace

// If a program fails to build, error_ is filled and ready_ stays unset. The buffer and vertex
// array are then not made, which the destructor allows for.
UiBatch::UiBatch(GlslDialect dialect, FontAtlas& font) : font_(font) {
    if (!programs_[kShape].build("widget shapes", kVertex, kShapeFragment, dialect, error_) ||
        !programs_[kPicture].build("widget pictures", kVertex, kPictureFragment, dialect, error_) ||
        !programs_[kText].build("widget text", kVertex, kTextFragment, dialect, error_))
        return;
    gl::GenVertexArrays(1, &vertexArray_);
    gl::GenBuffers(1, &buffer_);
    gl::BindVertexArray(vertexArray_);
    gl::BindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    gl::EnableVertexAttribArray(0);
    // With a buffer bound, the pointer argument is a byte offset into it. The four attributes must
    // match Vertex's fields and the locations in kVertex.
    gl::VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, halfWidth)));
    gl::EnableVertexAttribArray(3);
    gl::VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, localX)));
    gl::BindVertexArray(0);
    ready_ = true;
}

UiBatch::~UiBatch() {
    if (buffer_) gl::DeleteBuffers(1, &buffer_);
    if (vertexArray_) gl::DeleteVertexArrays(1, &vertexArray_);
}

void UiBatch::begin(const Viewport& viewport) {
    calls_ = 0;
    setSpin(0.0f, core::Vec2(0.0f));
    vertices_.clear();
    texture_ = runTexture_ = 0;
    for (const ShaderProgram& program : programs_) {
        program.use();
        gl::Uniform2f(program.uniform("uViewport"), static_cast<float>(viewport.width),
                      static_cast<float>(viewport.height));
    }
    // A uniform goes to the program in use, so each is selected first. kText has to come last
    // here: the two edge uniforms after the loop are meant for it.
    for (const Kind textured : {kPicture, kText}) {
        programs_[textured].use();
        gl::Uniform1i(programs_[textured].uniform("uTexture"), 0);
    }
    gl::Uniform1f(programs_[kText].uniform("uEdge"), FontAtlas::kEdge);
    gl::Uniform1f(programs_[kText].uniform("uOutlineEdge"), FontAtlas::kOutlineEdge);
    gl::Disable(GL_DEPTH_TEST);
    gl::Enable(GL_BLEND);
    // Alpha has its own factors so that see-through pieces do not thin an opaque target: 0.5 drawn
    // over 1 leaves 1, where the colour's factors would leave 0.75.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void UiBatch::setSpin(float radians, core::Vec2 pivot) {
    spinCos_ = std::cos(radians);
    spinSin_ = std::sin(radians);
    spinPivot_ = pivot;
}

// Turns a point about the pivot, anticlockwise for positive angles as y runs up: a quarter turn
// takes (10, 0) from the pivot to (0, 10). Done as pieces are queued, so a new spin needs no
// flush.
core::Vec2 UiBatch::spun(core::Vec2 p) const {
    if (spinSin_ == 0.0f) return p;
    const core::Vec2 d = p - spinPivot_;
    return spinPivot_ + core::Vec2(d.x * spinCos_ - d.y * spinSin_, d.x * spinSin_ + d.y * spinCos_);
}

void UiBatch::setTexture(GLuint texture) { texture_ = texture; }

// What is queued is drawn first when the next piece needs another program or texture (shapes
// need none, text always has the font's).
void UiBatch::startRun(Kind kind) {
    // runTexture_ belongs to the pictures already queued, texture_ to the next one. Comparing them
    // only here means that changing the texture and back between two pictures costs no draw call.
    const bool sameTexture = kind != kPicture || runTexture_ == texture_;
    // Must precede the assignments below, as flush draws with the old kind_ and runTexture_.
    if (!vertices_.empty() && (kind != kind_ || !sameTexture)) flush();
    kind_ = kind;
    if (kind == kPicture) runTexture_ = texture_;
}

// Only the positions are spun. The local coordinates stay in the rect's own axes, so the shader's
// rounded corners turn with the rect.
void UiBatch::quad(const core::Rect& rect, core::Vec2 uvMin, core::Vec2 uvMax, const core::Colour& c, Kind kind,
                   float radius) {
    startRun(kind);
    const core::Vec2 lo = rect.min, hi = rect.max(), half = rect.size * 0.5f;
    auto v = [&](float x, float y, float u, float w, float lx, float ly) {
        const core::Vec2 p = spun(core::Vec2(x, y));
        return Vertex{p.x, p.y, u, w, c.r, c.g, c.b, c.a, half.x, half.y, radius, lx, ly};
    };
    // texture v runs down the picture, screen y up
    const Vertex a = v(lo.x, lo.y, uvMin.x, uvMax.y, -half.x, -half.y);
    const Vertex b = v(hi.x, lo.y, uvMax.x, uvMax.y, half.x, -half.y);
    const Vertex d = v(hi.x, hi.y, uvMax.x, uvMin.y, half.x, half.y);
    const Vertex e = v(lo.x, hi.y, uvMin.x, uvMin.y, -half.x, half.y);
    // Two triangles sharing the diagonal from bottom-left to top-right.
    vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
}

void UiBatch::roundedRect(const core::Rect& rect, const core::Colour& colour, float radius) {
    // A corner can take at most half the shorter side: a 100 by 20 rect asked for radius 30 gets
    // 10, making its ends half circles. A negative radius becomes 0, a square corner.
    const float r = std::min(radius, std::min(rect.size.x, rect.size.y) * 0.5f);
    quad(rect, core::Vec2(0.0f), core::Vec2(0.0f), colour, kShape, std::max(r, 0.0f));
}

void UiBatch::picture(const core::Rect& rect, core::Vec2 uvMin, core::Vec2 uvMax, const core::Colour& colour) {
    quad(rect, uvMin, uvMax, colour, kPicture, 0.0f);
}

// The texture coordinates are in atlas pixels; flush supplies the scale to 0..1 from the atlas's
// size at that time.
void UiBatch::glyph(const core::Rect& rect, core::Vec2 uvMin, core::Vec2 uvMax, const core::Colour& colour) {
    quad(rect, uvMin, uvMax, colour, kText, 0.0f);
}

void UiBatch::triangle(const core::Vec2 (&p)[3], const core::Colour& c) {
    startRun(kShape);
    for (const core::Vec2& q : p) {
        const core::Vec2 s = spun(q);
        // Local position 0 with the huge half size gives full coverage everywhere, so the shader
        // adds no softening at a triangle's edges.
        vertices_.push_back(Vertex{s.x, s.y, 0, 0, c.r, c.g, c.b, c.a, kFlatHalfSize, kFlatHalfSize, 0, 0, 0});
    }
}

// Unlike quad, takes each corner's texture coordinates as given, with no vertical flip. The shape
// fields stay 0, as the picture program does not read them.
void UiBatch::texturedTriangle(const core::Vec2 (&p)[3], const core::Vec2 (&uv)[3], const core::Colour& c) {
    startRun(kPicture);
    for (int i = 0; i < 3; ++i) {
        const core::Vec2 s = spun(p[i]);
        vertices_.push_back(Vertex{s.x, s.y, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a, 0, 0, 0, 0, 0});
    }
}

void UiBatch::flush() {
    if (vertices_.empty()) return;
    programs_[kind_].use();
    gl::BindVertexArray(vertexArray_);
    gl::BindBuffer(GL_ARRAY_BUFFER, buffer_);
    // capacity_ counts vertices and grows to twice the need: a first run of 600 reserves 1200, and
    // the buffer is remade only when a run exceeds that.
    if (vertices_.size() > capacity_) {
        capacity_ = vertices_.size() * 2;
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
    gl::ActiveTexture(GL_TEXTURE0);
    if (kind_ == kPicture) gl::BindTexture(GL_TEXTURE_2D, runTexture_);
    if (kind_ == kText) {
        // Asked for at draw time, so that letters baked while this run was being queued reach the
        // texture before they are drawn.
        font_.texture();
        gl::Uniform2f(programs_[kText].uniform("uTexelSize"), 1.0f / static_cast<float>(font_.width()),
                      1.0f / static_cast<float>(font_.height()));
    }
    gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++calls_;
    vertices_.clear();
}

// Draws the last run and returns the number of draw calls since begin. Blending is turned off
// again, but the depth test stays disabled.
int UiBatch::end() {
    flush();
    gl::BindVertexArray(0);
    gl::Disable(GL_BLEND);
    return calls_;
}

} // namespace desktop
