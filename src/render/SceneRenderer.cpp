#include "render/SceneRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "core/anim/AnimParams.hpp"
#include "core/scene/Camera.hpp"
#include "core/scene/Primitive.hpp"
#include "core/scene/Scene.hpp"
#include "render/FigureAnimator.hpp"
#include "render/GlFunctions.hpp"
#include "render/Viewport.hpp"

namespace render {
namespace {

using core::Mat4;
using core::Vec3;
using core::Vec4;

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aCap;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColour;
layout(location = 8) in vec4 aSize;
uniform mat4 uViewProjection;
uniform float uCapsule;
uniform vec3 uToSun;
uniform vec3 uCameraPosition;
uniform float uFogStart;
uniform float uFogEnd;
out vec4 vColour;
out float vFog;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec3 size = aSize.xyz;
    // a capsule keeps round ends: its sphere is scaled by the diameter and its middle stretched
    vec3 scale = vec3(size.x, mix(size.y, size.x, uCapsule), size.z);
    vec3 local = aPosition * scale + vec3(0.0, aCap * max(size.y - size.x, 0.0) * 0.5, 0.0);
    vec4 world = model * vec4(local, 1.0);
    vec3 n = normalize(mat3(model) * (aNormal / max(scale, vec3(0.0001))));
    // sky light from above, less from the ground, and the sun; lit per vertex, which the flat
    // faces of the primitives take exactly and the round ones nearly
    float ambient = mix(0.38, 0.62, n.y * 0.5 + 0.5);
    float sun = max(dot(n, uToSun), 0.0) * 0.55;
    vColour = vec4(aColour.rgb * (ambient + sun), aColour.a);
    // the fog by distance, left unclamped so that along a long slab of ground it runs on evenly
    // between its ends and fades it along its length
    vFog = (distance(world.xyz, uCameraPosition) - uFogStart) / (uFogEnd - uFogStart);
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kFragment = R"(
in vec4 vColour;
in float vFog;
uniform vec4 uHaze;
layout(location = 0) out vec4 oColour;
void main() {
    oColour = vec4(mix(vColour.rgb, uHaze.rgb, clamp(vFog, 0.0, 1.0)), vColour.a);
}
)";

// The sky's band of the screen, from its foot (a share of the height) to the top, as a strip of
// two triangles from the vertex number alone; below the foot the sky is the haze the screen is
// cleared to.
constexpr const char* kSkyVertex = R"(
uniform float uSkyFoot;
out float vHeight;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vHeight = corner.y;
    gl_Position = vec4(corner.x * 2.0 - 1.0, mix(uSkyFoot, 1.0, corner.y) * 2.0 - 1.0, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(
in float vHeight;
uniform vec4 uHaze;
uniform vec4 uSkyTop;
layout(location = 0) out vec4 oColour;
void main() {
    oColour = mix(uHaze, uSkyTop, smoothstep(0.0, 1.0, vHeight));
}
)";

// The sun stands behind the camera's shoulder, so the faces the runner runs at are lit.
const Vec3 kToSun = glm::normalize(Vec3(-0.35f, 0.8f, -0.5f));
// The sky turns from the haze to its top colour above this share of the screen's height.
constexpr float kSkyFoot = 0.35f;
// The fog starts at this share of the far clip and is whole at the far clip.
constexpr float kFogStartShare = 0.55f;
constexpr float kNoFogEnd = 1.0e9f;
constexpr float kSeeThrough = 0.999f; // alpha below this is drawn in the see-through pass

constexpr GLuint kInstanceAttribute = 3;
constexpr int kInstanceVectors = 6; // four matrix columns, colour, size

std::size_t groupOf(core::PrimitiveShape shape, bool seeThrough) {
    return static_cast<std::size_t>(shape) * 2 + (seeThrough ? 1 : 0);
}

float largestScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

std::array<Vec4, 6> frustumPlanes(const Mat4& m) {
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    std::array<Vec4, 6> planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (Vec4& p : planes)
        p /= glm::length(Vec3(p));
    return planes;
}

bool inFrustum(const std::array<Vec4, 6>& planes, const Vec3& centre, float radius) {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
}

} // namespace

std::optional<View> viewOf(const core::Camera& camera, float aspect) {
    if (!(aspect > 0.0f)) return std::nullopt;
    View v;
    v.viewProjection = camera.projectionMatrix(aspect) * camera.viewMatrix();
    v.position = camera.object().position();
    v.farClip = camera.farClip;
    v.fogged = !camera.orthographic;
    return v;
}

SceneRenderer::SceneRenderer(const ProgramSetup& programs) : programs_(programs) {}

bool SceneRenderer::prepare() {
    if (ready_ || !error_.empty()) return ready_;
    if (!program_.build("scene", kVertex, kFragment, programs_, error_) ||
        !skyProgram_.build("sky", kSkyVertex, kSkyFragment, programs_, error_))
        return false;
    gl::GenVertexArrays(1, &skyArray_);
    gl::GenVertexArrays(1, &vertexArray_);
    gl::BindVertexArray(vertexArray_);
    meshes_.bindAttributes();
    gl::GenBuffers(1, &instanceBuffer_);
    gl::BindVertexArray(0);
    ready_ = true;
    return true;
}

void SceneRenderer::prime() {
    if (!prepare()) return;
    // no view: each look's corners are shrunk to one point beyond the right edge of the screen
    View nowhere;
    view_ = nowhere;
    Instance instance{};
    instance.model[12] = 2.0f; // x
    instance.model[15] = 1.0f; // w
    for (const bool seeThrough : {false, true})
        groups_[groupOf(core::PrimitiveShape::Box, seeThrough)].push_back(instance);
    submit(groups_, true);
    for (auto& group : groups_)
        group.clear();
    view_.reset();
}

SceneRenderer::~SceneRenderer() {
    if (instanceBuffer_) gl::DeleteBuffers(1, &instanceBuffer_);
    if (vertexArray_) gl::DeleteVertexArrays(1, &vertexArray_);
    if (skyArray_) gl::DeleteVertexArrays(1, &skyArray_);
}

int SceneRenderer::draw(core::Scene& scene, const Viewport& viewport, bool shade) {
    instancesDrawn_ = 0;
    for (Groups* pass : {&groups_, &overScreens_})
        for (auto& group : *pass)
            group.clear();
    visible_.clear();
    if (shade && !prepare()) return 0;
    camera_ = core::Camera::active(scene);
    view_ = camera_ ? viewOf(*camera_, static_cast<float>(viewport.width) / static_cast<float>(viewport.height))
                    : std::nullopt;
    if (!view_) return shade ? drawSky() : 0;
    planes_ = frustumPlanes(view_->viewProjection);

    // what is in view is found even under a screen that hides it, so the parts' visibility does
    // not depend on the screens over them
    for (core::SceneObject* root : scene.roots())
        collect(*root, nullptr);
    const int calls = shade ? submit(groups_, true) : 0;
    notifyVisibility();
    return calls;
}

// At the far plane with the depth test on: drawn after the opaque looks, it fills only what they
// left uncovered, and only where it is not the haze the viewport was cleared to.
int SceneRenderer::drawSky() {
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_FALSE);
    skyProgram_.use();
    gl::Uniform4f(skyProgram_.uniform("uHaze"), kHaze.r, kHaze.g, kHaze.b, 1.0f);
    gl::Uniform4f(skyProgram_.uniform("uSkyTop"), kSkyTop.r, kSkyTop.g, kSkyTop.b, 1.0f);
    gl::Uniform1f(skyProgram_.uniform("uSkyFoot"), kSkyFoot);
    gl::BindVertexArray(skyArray_);
    gl::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl::Disable(GL_DEPTH_TEST);
    return 1;
}

// `figure` is the pose of the nearest animated model above or at this object: its parts swing
// their limbs and move with its body.
void SceneRenderer::collect(core::SceneObject& object, const Figure* figure) {
    if (!object.activeInHierarchy()) return;
    Figure own;
    if (const auto* params = object.get<core::AnimParams>(); params && params->isActiveAndEnabled()) {
        own.pose = poseFigure(static_cast<core::FigurePose>(params->pose()), params->poseTime());
        const Mat4& w = object.worldMatrix();
        own.shift = (figure ? figure->shift : Mat4(1.0f)) * w * own.pose.body * glm::inverse(w);
        figure = &own;
    }
    for (const auto& b : object.behaviours()) {
        const auto* look = dynamic_cast<const core::Primitive*>(b.get());
        if (!look || !look->enabled()) continue;
        Mat4 world = figure ? figure->shift * object.worldMatrix() : object.worldMatrix();
        if (figure && look->limb != core::Limb::None)
            world = world * limbSwing(look->centre, look->size, figure->pose.swing(look->limb));
        add(object, *look, glm::translate(world, look->centre));
    }
    for (core::SceneObject* child : object.children())
        collect(*child, figure);
}

void SceneRenderer::add(const core::SceneObject& object, const core::Primitive& look, const core::Mat4& model) {
    const Vec3 centre(model[3]);
    const float radius = 0.5f * glm::length(look.size) * largestScale(model);
    if (!inFrustum(planes_, centre, radius)) return;
    // a layer's culling distance is measured to the look's nearest side, so a long slab of ground
    // stays while any of it is near
    const float distance = std::max(glm::distance(view_->position, centre) - radius, 0.0f);
    if (!camera_->withinCullDistance(object.layer, distance)) return;
    if (look.colour.a <= 0.0f) return;
    Instance instance;
    std::memcpy(instance.model, glm::value_ptr(model), sizeof instance.model);
    std::memcpy(instance.colour, glm::value_ptr(look.colour), sizeof instance.colour);
    instance.size[0] = look.size.x;
    instance.size[1] = look.size.y;
    instance.size[2] = look.size.z;
    instance.size[3] = glm::distance(view_->position, centre); // the drawing order's key
    Groups& pass = look.overTheScreens() ? overScreens_ : groups_;
    pass[groupOf(look.shape, look.colour.a < kSeeThrough)].push_back(instance);
    if (visible_.empty() || visible_.back().first != &object) visible_.emplace_back(&object, object.ref());
}

int SceneRenderer::drawOverScreens() {
    bool any = false;
    for (const auto& group : overScreens_)
        any = any || !group.empty();
    if (!any || !view_ || !prepare()) return 0;
    // over what the screens drew, whatever depth the scene's own pass left
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    return submit(overScreens_, false);
}

int SceneRenderer::submit(Groups& groups, bool sky) {
    // the opaque looks nearest first, so the depth test turns away the pixels they hide before
    // they are shaded
    const auto nearer = [](const Instance& a, const Instance& b) { return a.size[3] < b.size[3]; };
    for (std::size_t g = 0; g < kGroups; g += 2)
        std::sort(groups[g].begin(), groups[g].end(), nearer);
    upload_.clear();
    for (const auto& group : groups)
        upload_.insert(upload_.end(), group.begin(), group.end());
    instancesDrawn_ += upload_.size();
    if (upload_.empty()) return sky ? drawSky() : 0;

    gl::BindVertexArray(vertexArray_);
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto bytes = static_cast<GLsizeiptr>(upload_.size() * sizeof(Instance));
    if (upload_.size() > instanceCapacity_) {
        instanceCapacity_ = upload_.size() * 2;
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)), nullptr,
                       GL_STREAM_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, bytes, upload_.data());

    program_.use();
    gl::UniformMatrix4fv(program_.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view_->viewProjection));
    gl::Uniform3f(program_.uniform("uToSun"), kToSun.x, kToSun.y, kToSun.z);
    gl::Uniform3f(program_.uniform("uCameraPosition"), view_->position.x, view_->position.y, view_->position.z);
    gl::Uniform4f(program_.uniform("uHaze"), kHaze.r, kHaze.g, kHaze.b, 1.0f);
    // without fog its start and end lie beyond anything the view holds
    const float fogEnd = view_->fogged ? view_->farClip : kNoFogEnd;
    gl::Uniform1f(program_.uniform("uFogStart"), fogEnd * kFogStartShare);
    gl::Uniform1f(program_.uniform("uFogEnd"), fogEnd);
    const GLint capsule = program_.uniform("uCapsule");

    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::Disable(GL_BLEND);
    std::array<std::size_t, kGroups> offsets{};
    for (std::size_t g = 1; g < kGroups; ++g)
        offsets[g] = offsets[g - 1] + groups[g - 1].size();
    int calls = 0;
    // the opaque looks, then the sky into what they left, then the see-through looks over both
    for (const bool seeThrough : {false, true}) {
        if (seeThrough) {
            if (sky) calls += drawSky();
            program_.use();
            gl::BindVertexArray(vertexArray_);
            gl::Enable(GL_BLEND);
            gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        gl::Enable(GL_DEPTH_TEST);
        gl::DepthFunc(GL_LEQUAL);
        gl::DepthMask(seeThrough ? GL_FALSE : GL_TRUE);
        for (std::size_t g = seeThrough ? 1 : 0; g < kGroups; g += 2)
            if (!groups[g].empty()) calls += drawGroup(g, offsets[g], groups[g].size(), capsule);
    }
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    gl::BindVertexArray(0);
    return calls;
}

int SceneRenderer::drawGroup(std::size_t group, std::size_t first, std::size_t count, GLint capsule) {
    const auto shape = static_cast<core::PrimitiveShape>(group / 2);
    for (int v = 0; v < kInstanceVectors; ++v) {
        const GLuint location = kInstanceAttribute + static_cast<GLuint>(v);
        gl::EnableVertexAttribArray(location);
        gl::VertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                reinterpret_cast<void*>(first * sizeof(Instance) + v * sizeof(Vec4)));
        gl::VertexAttribDivisor(location, 1);
    }
    gl::Uniform1f(capsule, shape == core::PrimitiveShape::Capsule ? 1.0f : 0.0f);
    const MeshRange& range = meshes_.range(shape);
    gl::DrawElementsInstanced(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                              reinterpret_cast<void*>(static_cast<std::size_t>(range.first) * sizeof(unsigned)),
                              static_cast<GLsizei>(count));
    return 1;
}

void SceneRenderer::notifyVisibility() {
    using Entry = std::pair<const core::SceneObject*, core::ObjectRef>;
    const auto byAddress = [](const Entry& a, const Entry& b) { return a.first < b.first; };
    // the same object: the same address and not a later object in reused storage
    const auto holds = [&byAddress](const std::vector<Entry>& list, const Entry& e) {
        const auto it = std::lower_bound(list.begin(), list.end(), e, byAddress);
        return it != list.end() && *it == e;
    };
    std::sort(visible_.begin(), visible_.end(), byAddress);
    // came into view
    for (const auto& [object, ref] : visible_)
        if (!holds(wasVisible_, Entry{object, ref}))
            for (const auto& b : object->behaviours())
                if (b->isActiveAndEnabled()) b->OnBecameVisible();
    // left it (and still there)
    for (const auto& [object, ref] : wasVisible_)
        if (!holds(visible_, Entry{object, ref}))
            if (core::SceneObject* still = ref.get())
                for (const auto& b : still->behaviours())
                    if (b->isActiveAndEnabled()) b->OnBecameInvisible();
    std::swap(visible_, wasVisible_);
}

} // namespace render
