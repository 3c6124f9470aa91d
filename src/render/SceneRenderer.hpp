#pragma once
// Draws the 3D scene as the active camera sees it: every active primitive look, posed by the
// figure animator where it belongs to an animated model, culled by the camera's frustum and its
// per-layer distances, grouped by mesh and material (opaque, see-through) into one instanced draw
// per group, lit by one sun and ambient light and faded into the sky by fog that ends at the
// camera's far clip. Parts that come into or leave the view hear OnBecameVisible / Invisible.

#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "core/base/Math.hpp"
#include "core/scene/ObjectRef.hpp"
#include "render/FigureAnimator.hpp"
#include "render/PrimitiveMeshes.hpp"
#include "render/ShaderProgram.hpp"

namespace core {
class Camera;
class Primitive;
class Scene;
class SceneObject;
} // namespace core

namespace render {

struct Viewport;

// The camera's view of one frame.
struct View {
    core::Mat4 viewProjection{1.0f};
    core::Vec3 position{0.0f};
    float farClip = 1000.0f;
    // Fog fades what is far off into the haze; an orthographic view (a figure seen close up, the
    // shop's character view) looks into no distance and has none.
    bool fogged = true;
};

std::optional<View> viewOf(const core::Camera& camera, float aspect);

class SceneRenderer {
public:
    // The sky behind everything and the haze the fog fades into.
    static constexpr core::Colour kSkyTop{0.42f, 0.66f, 0.93f, 1.0f};
    static constexpr core::Colour kHaze{0.78f, 0.87f, 0.96f, 1.0f};

    // Builds nothing yet: the programs are built by prepare(), or by the first draw that shades.
    explicit SceneRenderer(const ProgramSetup& programs);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Builds the programs and the buffers once; false (with error() saying why) if they cannot be.
    // The game's first screen hides the view, so the front end calls this after showing it.
    bool prepare();
    // prepare(), then draws a solid and a see-through look where no pixel shows them, and the sky:
    // the software rasterizer makes the code that sets up the view's triangles, and finds each
    // state's shader code, at their first draw (10-15 ms), so the first frame that shows the view
    // finds them ready. The sky covers the viewport: call it before the frame's clear.
    void prime();
    const std::string& error() const { return error_; }

    // Draws into the current viewport, whose colour (to the haze) and depth the caller has cleared;
    // returns the draw calls made. Without `shade` (a screen hides the view) it only finds what is
    // in view and needs no program; with it, nothing is drawn if the programs cannot be built.
    int draw(core::Scene& scene, const Viewport& viewport, bool shade = true);
    // Draws the looks the last draw found in view that go over the screens (drawn after the
    // widgets), on a cleared depth; returns the draw calls made.
    int drawOverScreens();
    std::size_t instancesDrawn() const { return instancesDrawn_; }
    // The view of the last frame drawn (for the overlay's colliders).
    const std::optional<View>& lastView() const { return view_; }

private:
    struct Instance {
        float model[16];
        float colour[4];
        float size[4]; // the look's size, and its distance from the camera
    };
    static constexpr std::size_t kGroups = kShapeCount * 2; // opaque and see-through per mesh
    using Groups = std::array<std::vector<Instance>, kGroups>;

    struct Figure {
        Posture pose;
        core::Mat4 shift{1.0f};
    };
    void collect(core::SceneObject& object, const Figure* figure);
    void add(const core::SceneObject& object, const core::Primitive& look, const core::Mat4& model);
    void notifyVisibility();
    // Draws the groups, with the sky behind them for the scene's own pass.
    int submit(Groups& groups, bool sky);
    int drawGroup(std::size_t group, std::size_t first, std::size_t count, GLint capsule);
    int drawSky();

    ProgramSetup programs_;
    ShaderProgram program_;
    ShaderProgram skyProgram_;
    PrimitiveMeshes meshes_;
    GLuint vertexArray_ = 0;
    GLuint skyArray_ = 0;
    GLuint instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;
    bool ready_ = false;
    std::string error_;

    std::optional<View> view_;
    std::array<core::Vec4, 6> planes_{};
    const core::Camera* camera_ = nullptr;
    Groups groups_;
    Groups overScreens_; // the looks drawn after the screens
    std::vector<Instance> upload_;
    std::size_t instancesDrawn_ = 0;
    // Parts in view this frame and the last, by address with the handle that tells reuse apart.
    std::vector<std::pair<const core::SceneObject*, core::ObjectRef>> visible_, wasVisible_;
};

} // namespace render
