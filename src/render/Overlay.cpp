/*
 * Draws the debugging picture over a frame: wire outlines of the scene's colliders, then a panel
 * of text figures. Each draw() empties the line list and fills it again, addCollider() breaking a
 * shape into pairs of world-space points through circle() and line(). The list goes into one
 * vertex buffer and is drawn in a single call, after which the panel goes through the widget
 * renderer's batch. Construction, drawing and destruction all make GL calls, so they need the
 * context current.
 */
#include "render/Overlay.hpp"

#include <cstdio>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "core/physics/Collider.hpp"
#include "core/scene/Scene.hpp"
#include "core/ui/Widget.hpp"
#include "render/GlFunctions.hpp"
#include "render/SceneRenderer.hpp"
#include "render/Viewport.hpp"
#include "render/WidgetRenderer.hpp"

namespace render {
namespace {

using core::Mat4;
using core::Vec3;

// Locations 0 and 1 must match the attributes the constructor sets up. Positions arrive in world
// space, so no model matrix is applied.
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProjection;
out vec4 vColour;
void main() {
    vColour = aColour;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kFragment = R"(
in vec4 vColour;
layout(location = 0) out vec4 oColour;
void main() { oColour = vColour; }
)";

// Half arcs use this many segments too, so each circle() call adds 32 vertices and a sphere 96.
constexpr int kCircleSegments = 16;
constexpr float kPi = 3.14159265358979f;
constexpr float kTriggerAlpha = 0.55f;
// The figures' corner, in reference units.
constexpr float kPanelWidth = 560.0f;
constexpr float kNotePanelWidth = 860.0f; // wide enough for the autopilot's aim
constexpr float kLineHeight = 44.0f;
constexpr float kMargin = 24.0f;

// Full-strength colour for a hue from 0 to 1: 0 gives (3, 1, 1) in p, hence red after the clamp,
// and 1/3 gives green.
Vec3 hueToRgb(float h) {
    const Vec3 k(0.0f, 2.0f / 3.0f, 1.0f / 3.0f);
    const Vec3 p = glm::abs(glm::fract(Vec3(h) + k) * 6.0f - 3.0f);
    return glm::clamp(p - 1.0f, 0.0f, 1.0f);
}

} // namespace

Overlay::Overlay(const ProgramSetup& programs) {
    if (!program_.build("overlay", kVertex, kFragment, programs, error_)) return;
    gl::GenVertexArrays(1, &vertexArray_);
    gl::GenBuffers(1, &buffer_);
    gl::BindVertexArray(vertexArray_);
    // The buffer must be bound before the attribute pointers are set, as each pointer records the
    // buffer bound at that moment.
    gl::BindBuffer(GL_ARRAY_BUFFER, buffer_);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(0));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(3 * sizeof(float)));
    gl::BindVertexArray(0);
    ready_ = true;
}

Overlay::~Overlay() {
    if (buffer_) gl::DeleteBuffers(1, &buffer_);
    if (vertexArray_) gl::DeleteVertexArrays(1, &vertexArray_);
}

core::Colour Overlay::tagColour(const std::string& tag) {
    // the golden ratio spreads neighbouring hashes around the colour wheel
    constexpr float kGolden = 0.618034f;
    // The remainder keeps the number small enough for a float to hold a useful fraction: 2 becomes
    // 1.236, a hue of 0.236. Different tags can share a colour.
    const auto h = static_cast<float>(std::hash<std::string>{}(tag) % 1024u) * kGolden;
    return core::Colour(hueToRgb(glm::fract(h)), 1.0f);
}

void Overlay::line(const Vec3& a, const Vec3& b, const core::Colour& c) {
    lines_.push_back({a.x, a.y, a.z, c.r, c.g, c.b, c.a});
    lines_.push_back({b.x, b.y, b.z, c.r, c.g, c.b, c.a});
}

void Overlay::circle(const Mat4& frame, const Vec3& centre, const Vec3& u, const Vec3& v, float radius,
                     const core::Colour& colour, float from, float to) {
    auto at = [&](int i) {
        // Points are placed in the collider's own frame and transformed afterwards, so an unevenly
        // scaled object shows an ellipse.
        const float a = from + (to - from) * static_cast<float>(i) / kCircleSegments;
        return Vec3(frame * core::Vec4(centre + (u * std::cos(a) + v * std::sin(a)) * radius, 1.0f));
    };
    for (int i = 0; i < kCircleSegments; ++i)
        line(at(i), at(i + 1), colour);
}

void Overlay::addCollider(const core::Collider& c) {
    const core::SceneObject& o = c.object();
    core::Colour colour = tagColour(o.tag());
    if (c.isTrigger()) colour.a = kTriggerAlpha;
    const Mat4& w = o.worldMatrix();
    const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    ++colliders_;
    switch (c.shape()) {
    case core::ColliderShape::Box: {
        const Vec3 h = c.size() * 0.5f;
        auto corner = [&](int i) {
            const Vec3 s((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
            return Vec3(w * core::Vec4(c.centre() + s * h, 1.0f));
        };
        // Corners are numbered by bits, one per axis. Joining each corner to those with one more
        // bit set gives every edge once, 12 in all: corner 0 leads to 1, 2 and 4, corner 7 to
        // none.
        for (int i = 0; i < 8; ++i)
            for (int bit = 1; bit < 8; bit <<= 1)
                if (!(i & bit)) line(corner(i), corner(i | bit), colour);
        break;
    }
    case core::ColliderShape::Sphere:
        circle(w, c.centre(), x, y, c.radius(), colour);
        circle(w, c.centre(), y, z, c.radius(), colour);
        circle(w, c.centre(), x, z, c.radius(), colour);
        break;
    case core::ColliderShape::Capsule: {
        // The height includes both caps: height 2 with radius 0.5 puts the cap centres 0.5 either
        // side of the middle. A height below the diameter gives 0, a sphere.
        const float r = c.radius(), half = std::max(c.height() * 0.5f - r, 0.0f);
        const Vec3 top = c.centre() + y * half, bottom = c.centre() - y * half;
        circle(w, top, x, z, r, colour);
        circle(w, bottom, x, z, r, colour);
        // With y as the second axis, 0 to pi is the upper half of the circle and pi to 2 pi the
        // lower.
        circle(w, top, x, y, r, colour, 0.0f, kPi);
        circle(w, bottom, x, y, r, colour, kPi, 2.0f * kPi);
        circle(w, top, z, y, r, colour, 0.0f, kPi);
        circle(w, bottom, z, y, r, colour, kPi, 2.0f * kPi);
        for (const Vec3& side : {x, -x, z, -z})
            line(Vec3(w * core::Vec4(top + side * r, 1.0f)), Vec3(w * core::Vec4(bottom + side * r, 1.0f)), colour);
        break;
    }
    }
}

int Overlay::draw(const core::Scene& scene, const View* view, const Viewport& viewport, WidgetRenderer& widgets,
                  const FrameFigures& figures) {
    int calls = 0;
    lines_.clear();
    colliders_ = 0;
    if (view) {
        scene.forEachObject([&](core::SceneObject& o) {
            if (!o.activeInHierarchy()) return;
            for (const auto& c : o.colliders())
                if (c->enabled() && glm::distance(o.position(), view->position) <= view->farClip) addCollider(*c);
        });
    }
    // Lines exist only if there was a view, so `view` can be dereferenced here; without one just
    // the panel is drawn.
    if (!lines_.empty()) {
        program_.use();
        gl::UniformMatrix4fv(program_.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view->viewProjection));
        gl::BindVertexArray(vertexArray_);
        gl::BindBuffer(GL_ARRAY_BUFFER, buffer_);
        // Capacity counts vertices, and doubling spares a reallocation on every small increase:
        // 100 vertices reserve 200.
        if (lines_.size() > capacity_) {
            capacity_ = lines_.size() * 2;
            gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(LineVertex)), nullptr,
                           GL_STREAM_DRAW);
        }
        gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(lines_.size() * sizeof(LineVertex)),
                          lines_.data());
        // Without the depth test, outlines show through whatever stands in front of them.
        gl::Disable(GL_DEPTH_TEST);
        gl::Enable(GL_BLEND);
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl::DrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines_.size()));
        gl::BindVertexArray(0);
        ++calls;
    }

    std::size_t active = 0;
    scene.forEachObject([&](core::SceneObject& o) { active += o.activeInHierarchy() ? 1 : 0; });
    const bool note = !figures.note.empty();
    char text[512];
    std::snprintf(
        text, sizeof text,
        "%.0f FPS   %.2f ms\ndraw calls: 3D %d, widgets %d\nobjects %zu (active %zu)\nlooks drawn %zu (%zu triangles)\n"
        "colliders %zu%s%s",
        static_cast<double>(figures.fps), static_cast<double>(figures.frameMilliseconds), figures.sceneDrawCalls,
        figures.widgetDrawCalls, scene.objectCount(), active, figures.looksDrawn, figures.trianglesDrawn, colliders_,
        note ? "\n" : "", figures.note.c_str());
    const float scale = static_cast<float>(viewport.height) / core::kReferenceHeight;
    constexpr int kFigureLines = 5;
    const int lines = kFigureLines + (note ? 1 : 0);
    // One line more than the text has leaves half a line above and below: five lines make 264
    // units, six make 308.
    const core::Rect panel{
        core::Vec2(kMargin * scale, static_cast<float>(viewport.height) -
                                        (kMargin + kLineHeight * static_cast<float>(lines + 1)) * scale),
        core::Vec2(note ? kNotePanelWidth : kPanelWidth, kLineHeight * static_cast<float>(lines + 1)) * scale};
    widgets.batch().begin(viewport);
    widgets.batch().roundedRect(panel, core::Colour(0.0f, 0.0f, 0.0f, 0.6f), kMargin * scale);
    core::Rect inner = panel;
    inner.min += core::Vec2(kMargin * scale, kLineHeight * 0.5f * scale);
    inner.size -= core::Vec2(2.0f * kMargin * scale, kLineHeight * scale);
    widgets.text(text, inner, kLineHeight * 0.8f * scale, core::Colour(0.7f, 1.0f, 0.7f, 1.0f), TextAlign::Left);
    calls += widgets.batch().end();
    return calls;
}

} // namespace render
