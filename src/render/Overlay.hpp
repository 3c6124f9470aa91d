#pragma once
// The F1 overlay a level designer tunes obstacle sets with: frame rate, frame time, draw calls and
// object counts in a corner, and every enabled collider of the scene drawn as a wireframe in the
// colour of its tag (triggers dimmer than solids), seen through whatever stands in front.

#include <cstddef>
#include <string>
#include <vector>

#include "core/base/Math.hpp"
#include "render/ShaderProgram.hpp"

namespace core {
class Collider;
class Scene;
} // namespace core

namespace render {

struct View;
struct Viewport;
class WidgetRenderer;

struct FrameFigures {
    float fps = 0.0f;
    float frameMilliseconds = 0.0f;
    int sceneDrawCalls = 0;
    int widgetDrawCalls = 0;
    std::size_t looksDrawn = 0;
    std::size_t trianglesDrawn = 0; // of the 3D view, in whole chunks
    std::string note;               // a last line from whoever plays (the autopilot's aim), or empty
};

class Overlay {
public:
    explicit Overlay(const ProgramSetup& programs);
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    bool ready() const { return ready_; }
    const std::string& error() const { return error_; }

    // Returns the draw calls made.
    int draw(const core::Scene& scene, const View* view, const Viewport& viewport, WidgetRenderer& widgets,
             const FrameFigures& figures);

    // The colour a tag's colliders are drawn in: the same for the same tag, apart for different ones.
    static core::Colour tagColour(const std::string& tag);

private:
    struct LineVertex {
        float x, y, z;
        float r, g, b, a;
    };
    void addCollider(const core::Collider& collider);
    void line(const core::Vec3& a, const core::Vec3& b, const core::Colour& colour);
    void circle(const core::Mat4& frame, const core::Vec3& centre, const core::Vec3& u, const core::Vec3& v,
                float radius, const core::Colour& colour, float from = 0.0f, float to = 6.2831853f);

    ShaderProgram program_;
    GLuint vertexArray_ = 0;
    GLuint buffer_ = 0;
    std::size_t capacity_ = 0;
    std::vector<LineVertex> lines_;
    std::size_t colliders_ = 0;
    bool ready_ = false;
    std::string error_;
};

} // namespace render
