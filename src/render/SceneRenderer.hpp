#pragma once
// Draws the 3D scene as the active camera sees it: every active model, posed by the figure
// animator where it belongs to a figure, culled by the camera's frustum and its per-layer
// distances, each mesh seen from afar in its lighter look, cut into chunks (MeshAtlas) drawn by one
// instanced call per material: the solid looks nearest first, those over textures, the sky into
// what they left, then what is seen through (contact shadows, glows, effects, faded looks) farthest
// first. A look between the camera and what it follows (Camera::focus), or nearer to the camera
// than it can show, is faded or left out, so that it never fills the view. Models that come into
// or leave the view hear OnBecameVisible / Invisible.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/base/Math.hpp"
#include "core/scene/ObjectRef.hpp"
#include "render/FigureAnimator.hpp"
#include "render/MeshAtlas.hpp"
#include "render/ShaderProgram.hpp"

namespace core {
class Camera;
class Model;
class Scene;
class SceneObject;
} // namespace core

namespace render {

class CacheFolder;
class TextureSet;
struct Viewport;

// The camera's view of one frame.
struct View {
    core::Mat4 viewProjection{1.0f};
    core::Vec3 position{0.0f};
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    // Fog fades what is far off into the haze; an orthographic view (a figure seen close up, the
    // shop's character view) looks into no distance and has none.
    bool fogged = true;
};

std::optional<View> viewOf(const core::Camera& camera, float aspect);

class SceneRenderer {
public:
    // The haze at the horizon, which the fog fades into and the sky rises from, and the sky.
    static constexpr core::Colour kHaze{0.8f, 0.86f, 0.92f, 1.0f};
    static constexpr core::Colour kSkyLow{0.56f, 0.74f, 0.93f, 1.0f};
    static constexpr core::Colour kSkyTop{0.26f, 0.5f, 0.86f, 1.0f};

    // Builds nothing yet: the programs, textures and meshes are made by prime(), or by the first
    // draw that shades. The textures are kept in `kept`.
    SceneRenderer(const ProgramSetup& programs, CacheFolder& kept);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Builds the programs, the textures and the buffers once; false (with error() saying why) if
    // they cannot be.
    bool prepare();
    // prepare(), packs the mesh of every model the scene holds (shown or not), and draws a look of
    // each material where no pixel shows it, and the sky: the software rasterizer makes the code
    // that sets up a state's triangles, and finds its shader code, at its first draw (10-15 ms), so
    // the first frame that shows the view finds them ready. The sky covers the viewport: call it
    // before the frame's clear. The game's first screen hides the view, so the front end calls
    // this after showing it.
    void prime(core::Scene& scene);
    const std::string& error() const { return error_; }

    // Draws into the current viewport, whose colour and depth the caller has cleared; returns the
    // draw calls made. Without `shade` (a screen hides the view) it only finds what is in view and
    // needs no program; with it, nothing is drawn if the programs cannot be built.
    int draw(core::Scene& scene, const Viewport& viewport, bool shade = true);
    // Draws the looks the last draw found in view that go over the screens (drawn after the
    // widgets), on a cleared depth; returns the draw calls made.
    int drawOverScreens();
    // The models and the triangles (of whole chunks) drawn by the last frame.
    std::size_t modelsDrawn() const { return modelsDrawn_; }
    std::size_t trianglesDrawn() const { return chunksDrawn_ * MeshAtlas::kChunkTriangles; }
    // The view of the last frame drawn (for the overlay's colliders).
    const std::optional<View>& lastView() const { return view_; }

    // The share of its colour a faded look keeps.
    static constexpr float kFadedAlpha = 0.3f;

private:
    struct Instance {
        float rows[12]; // the model's matrix, row by row
        float tint[4];
        std::int32_t first; // the chunk's first vertex in the atlas
    };
    // A chunk to draw and the distance it is sorted by.
    struct Item {
        float distance;
        Instance instance;
    };
    // The chunks to draw by how: solid (with and without a texture), seen through (the same).
    struct Pass {
        std::vector<Item> plain, textured, blendedTextured, blended;
        bool empty() const { return plain.empty() && textured.empty() && blendedTextured.empty() && blended.empty(); }
        void clear();
    };
    // A solid box that contact shadows can fall on.
    struct Floor {
        core::Mat4 toLocal; // world to the box's own frame, about its centre
        core::Vec3 half;
        core::Vec3 low, high; // its box in the world
    };
    struct Shadow {
        const core::Model* model;
        core::Mat4 world;
    };
    // A figure's bones this frame, in the world.
    struct Figure {
        std::array<core::Mat4, kBones> bones;
        float fade = 1.0f; // seen through as a whole, or not at all
    };

    void collect(core::SceneObject& object, const Figure* figure, bool inFocus);
    static void findJoints(const core::SceneObject& object, const core::Mat4& toFigure, Joints& joints);
    void addFloors(const core::SceneObject& object);
    void add(const core::SceneObject& object, const core::Model& model, const core::Mat4& world, const Figure* figure,
             bool inFocus);
    void place(Pass& pass, const MeshLevel& level, const core::Mat4& world, const core::Colour& tint, bool seeThrough);
    void castShadows();
    float burstAge(const core::SceneObject& object);
    float fadeOf(const core::Mat4& world, const core::Vec3& centre, float radius,
                 std::span<const core::Bounds> boxes) const;
    void notifyVisibility();
    int submit(Pass& pass, bool sky);
    int drawItems(const std::vector<Item>& items, std::size_t first, const ShaderProgram& program);
    int drawSky();
    void setSceneUniforms(const ShaderProgram& program) const;

    ProgramSetup programs_;
    CacheFolder& kept_;
    ShaderProgram plain_, textured_, sky_;
    MeshAtlas atlas_;
    std::unique_ptr<TextureSet> textures_;
    GLuint vertexArray_ = 0;
    GLuint skyArray_ = 0;
    GLuint instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;
    bool ready_ = false;
    std::string error_;

    std::optional<View> view_;
    std::array<core::Vec4, 6> planes_{};
    const core::Camera* camera_ = nullptr;
    core::Vec3 focus_{0.0f};
    bool hasFocus_ = false;
    double time_ = 0.0;
    bool shading_ = false;
    FigureAnimator animator_;

    Pass scene_;       // the yard, before the screens
    Pass overScreens_; // after them
    std::vector<Instance> upload_;
    std::vector<Floor> floors_;
    std::vector<Shadow> shadows_;
    std::size_t modelsDrawn_ = 0;
    std::size_t chunksDrawn_ = 0;
    // When each burst on screen first showed.
    struct Burst {
        const core::SceneObject* object;
        core::ObjectRef ref;
        double since;
    };
    std::vector<Burst> bursts_;
    // Models in view this frame and the last, by address with the handle that tells reuse apart.
    std::vector<std::pair<const core::SceneObject*, core::ObjectRef>> visible_, wasVisible_;
};

} // namespace render
