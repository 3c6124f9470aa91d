#include "render/SceneRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "core/anim/AnimParams.hpp"
#include "core/scene/Camera.hpp"
#include "core/scene/Model.hpp"
#include "core/scene/Scene.hpp"
#include "render/GlFunctions.hpp"
#include "render/SceneShaders.hpp"
#include "render/TextureSet.hpp"
#include "render/Viewport.hpp"

namespace render {
namespace {

using core::Mat4;
using core::Vec3;
using core::Vec4;

// The key light stands behind the camera's shoulder, high, so the faces the runner runs at are lit
// and the tops brightest; it is warm, the sky's light cool and the ground's dim and brown.
const Vec3 kToSun = glm::normalize(Vec3(-0.45f, 0.85f, -0.4f));
constexpr Vec3 kSunLight{0.62f, 0.58f, 0.5f};
constexpr Vec3 kSkyLight{0.5f, 0.55f, 0.64f};
constexpr Vec3 kGroundLight{0.32f, 0.29f, 0.27f};
// The fog starts at this share of the far clip and is whole at the far clip.
constexpr float kFogStartShare = 0.45f;
constexpr float kNoFogEnd = 1.0e9f;
// Beyond this many metres a mesh is drawn in its lighter look.
constexpr float kDetailDistance = 35.0f;
// A mesh this large or larger is culled chunk by chunk (a section of track, a long wall).
constexpr float kChunkCulling = 6.0f;
// A look nearer to the camera than this many times its near clip is left out, and one nearer than
// kFadeDistance (or across the line from the camera to what it follows) is faded.
constexpr float kLeftOutNearClips = 1.5f;
constexpr float kFadeDistance = 1.2f;
// What the camera follows is seen along lines to its middle and this far above and below it (a
// figure's head and feet, from the middle of its capsule).
constexpr float kFocusReach = 0.7f;
// A figure's box reaches this far beyond its joints (its feet, its head, its hands).
constexpr Vec3 kFigureMargin{0.35f, 0.5f, 0.35f};
// A model not packed yet (a screen hides the view) counts as in view within this far of its place.
constexpr float kUnpackedRadius = 5.0f;
// Contact shadows: found on a solid up to this far above the caster's place (a runner's spot a
// rule keeps below its feet), lifted off it against flicker, smaller and fainter with height.
constexpr float kShadowReach = 1.0f;
constexpr float kShadowLift = 0.02f;
constexpr float kShadowFadeHeight = 4.0f;
// A burst grows from this share of its size to this share over its seconds.
constexpr float kBurstFrom = 0.5f, kBurstTo = 2.0f;

constexpr GLuint kRows = shaders::kRowAttribute;
constexpr GLuint kTint = shaders::kTintAttribute;
constexpr GLuint kFirst = shaders::kFirstAttribute;

using Entry = std::pair<const core::SceneObject*, core::ObjectRef>;
bool byAddress(const Entry& a, const Entry& b) { return a.first < b.first; }
// Whether a list sorted by address holds the same object: the same address and not a later object
// in reused storage.
bool holds(const std::vector<Entry>& list, const Entry& e) {
    const auto it = std::lower_bound(list.begin(), list.end(), e, byAddress);
    return it != list.end() && *it == e;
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

// The nearest distance between a point and a segment.
float distanceToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::distance(p, a + ab * t);
}

// Whether the segment from `a` to `b` crosses the box.
bool segmentCrossesBox(const Vec3& a, const Vec3& b, const core::Bounds& box) {
    float enter = 0.0f, leave = 1.0f;
    const Vec3 d = b - a;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-7f) {
            if (a[i] < box.low[i] || a[i] > box.high[i]) return false;
            continue;
        }
        float t0 = (box.low[i] - a[i]) / d[i], t1 = (box.high[i] - a[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

// How high on the screen (-1 the bottom, 1 the top) the horizon straight ahead lies, a little
// lower to be sure: the sky is drawn from there up. A camera looking straight down or up has no
// horizon ahead: the sky covers the whole screen.
float horizonOnScreen(const View& view) {
    constexpr float kMargin = 0.05f;
    const Mat4 inverse = glm::inverse(view.viewProjection);
    const Vec4 centreFar = inverse * Vec4(0.0f, 0.0f, 1.0f, 1.0f);
    Vec3 ahead = Vec3(centreFar) / centreFar.w - view.position;
    ahead.y = 0.0f;
    if (glm::dot(ahead, ahead) < 1e-8f) return -1.0f;
    const Vec4 clip = view.viewProjection * Vec4(glm::normalize(ahead), 0.0f);
    if (clip.w <= 1e-6f) return -1.0f;
    return std::clamp(clip.y / clip.w - kMargin, -1.0f, 1.0f);
}

void rowsOf(const Mat4& m, float* rows) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            rows[r * 4 + c] = m[c][r];
}

} // namespace

std::optional<View> viewOf(const core::Camera& camera, float aspect) {
    if (!(aspect > 0.0f)) return std::nullopt;
    View v;
    v.viewProjection = camera.projectionMatrix(aspect) * camera.viewMatrix();
    v.position = camera.object().position();
    v.nearClip = camera.nearClip;
    v.farClip = camera.farClip;
    v.fogged = !camera.orthographic;
    return v;
}

SceneRenderer::SceneRenderer(const ProgramSetup& programs, CacheFolder& kept) : programs_(programs), kept_(kept) {}

SceneRenderer::~SceneRenderer() {
    if (instanceBuffer_) gl::DeleteBuffers(1, &instanceBuffer_);
    if (vertexArray_) gl::DeleteVertexArrays(1, &vertexArray_);
    if (skyArray_) gl::DeleteVertexArrays(1, &skyArray_);
}

bool SceneRenderer::prepare() {
    if (ready_ || !error_.empty()) return ready_;
    const std::string texturedVertex = std::string(shaders::kTexturedDefine) + shaders::kSceneVertex;
    if (!plain_.build("scene", shaders::kSceneVertex, shaders::kPlainFragment, programs_, error_) ||
        !textured_.build("textured scene", texturedVertex, shaders::kTexturedFragment, programs_, error_) ||
        !sky_.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, programs_, error_))
        return false;
    textures_ = std::make_unique<TextureSet>(kept_);
    for (const ShaderProgram* p : {&plain_, &textured_}) {
        p->use();
        gl::Uniform1i(p->uniform("uVertices"), 0);
    }
    gl::Uniform1i(textured_.uniform("uTextures"), 1);
    gl::GenVertexArrays(1, &skyArray_);
    gl::GenVertexArrays(1, &vertexArray_);
    gl::GenBuffers(1, &instanceBuffer_);
    ready_ = true;
    return true;
}

void SceneRenderer::prime(core::Scene& scene) {
    if (!prepare()) return;
    scene.forEachObject([this](const core::SceneObject& o) {
        for (const auto& b : o.behaviours())
            if (const auto* model = dynamic_cast<const core::Model*>(b.get()); model && model->mesh)
                atlas_.entry(*model->mesh);
    });
    atlas_.upload();
    if (atlas_.vertices() == 0) return;
    // no view: the instance squeezes its chunk into one point beyond the right edge of the screen
    View nowhere;
    view_ = nowhere;
    Item item{};
    item.instance.rows[3] = 2.0f; // x
    item.instance.tint[3] = 1.0f;
    for (auto* items : {&scene_.plain, &scene_.textured, &scene_.blendedTextured, &scene_.blended})
        items->assign(1, item);
    submit(scene_, true);
    scene_.clear();
    view_.reset();
}

int SceneRenderer::draw(core::Scene& scene, const Viewport& viewport, bool shade) {
    modelsDrawn_ = chunksDrawn_ = 0;
    scene_.clear();
    overScreens_.clear();
    floors_.clear();
    shadows_.clear();
    visible_.clear();
    if (shade && !prepare()) return 0;
    shading_ = shade;
    camera_ = core::Camera::active(scene);
    view_ = camera_ ? viewOf(*camera_, static_cast<float>(viewport.width) / static_cast<float>(viewport.height))
                    : std::nullopt;
    if (!view_) return shade ? drawSky() : 0;
    planes_ = frustumPlanes(view_->viewProjection);
    time_ = scene.time().time;
    const core::SceneObject* focus = camera_->focus.get();
    hasFocus_ = focus && focus->activeInHierarchy();
    if (hasFocus_) focus_ = focus->position();

    // what is in view is found even under a screen that hides it, so the models' visibility does
    // not depend on the screens over them
    for (core::SceneObject* root : scene.roots())
        collect(*root, nullptr, false);
    int calls = 0;
    if (shade) {
        castShadows();
        atlas_.upload();
        calls = submit(scene_, true);
        animator_.forgetGone();
    }
    notifyVisibility();
    // a burst that was not in view this frame plays from its start when it shows again
    std::erase_if(bursts_, [this](const Burst& b) { return !holds(wasVisible_, {b.object, b.ref}); });
    return calls;
}

// The bones of the nearest figure above or at this object pose its models.
void SceneRenderer::collect(core::SceneObject& object, const Figure* figure, bool inFocus) {
    if (!object.activeInHierarchy()) return;
    inFocus = inFocus || (hasFocus_ && &object == camera_->focus.get());
    if (shading_) addFloors(object);
    Figure own;
    // posed even under a screen that hides the view: a figure drawn over the screens needs its pose
    if (const auto* controller = object.get<core::AnimParams>(); controller && controller->isActiveAndEnabled()) {
        const Posture posture = animator_.pose(*controller, object.position(), time_, object.scene().time().deltaTime);
        const Mat4& w = object.worldMatrix();
        const Mat4 toModel = glm::inverse(w);
        Joints joints;
        findJoints(object, toModel, joints);
        const std::array<Mat4, kBones> bones = bonesOf(posture, joints);
        for (std::size_t i = 0; i < kBones; ++i)
            own.bones[i] = w * bones[i] * toModel;
        // a figure in the way is seen through whole: its box about its joints, a hand's breadth wider
        if (!inFocus) {
            core::Bounds box{joints.at[0], joints.at[0]};
            for (const Vec3& j : joints.at) {
                box.low = glm::min(box.low, j);
                box.high = glm::max(box.high, j);
            }
            box.low -= kFigureMargin;
            box.high += kFigureMargin;
            own.fade = fadeOf(w, Vec3(w * Vec4(box.centre(), 1.0f)), glm::length(box.size()) * 0.5f,
                              std::span<const core::Bounds>(&box, 1));
        }
        figure = &own;
    }
    for (const auto& b : object.behaviours()) {
        const auto* model = dynamic_cast<const core::Model*>(b.get());
        if (!model || !model->enabled()) continue;
        const Mat4 w =
            model->stretch == Vec3(1.0f) ? object.worldMatrix() : glm::scale(object.worldMatrix(), model->stretch);
        add(object, *model, figure ? figure->bones[static_cast<std::size_t>(model->limb)] * w : w, figure, inFocus);
    }
    for (core::SceneObject* child : object.children())
        collect(*child, figure, inFocus);
}

// Each bone turns about the place of its part, wherever the part is in the figure.
void SceneRenderer::findJoints(const core::SceneObject& object, const Mat4& toFigure, Joints& joints) {
    for (const core::SceneObject* part : object.children()) {
        if (!part->activeInHierarchy() || part->get<core::AnimParams>()) continue;
        if (const auto* m = part->get<core::Model>(); m && m->limb != core::Limb::None)
            joints.at[static_cast<std::size_t>(m->limb)] = Vec3(toFigure * Vec4(part->position(), 1.0f));
        findJoints(*part, toFigure, joints);
    }
}

void SceneRenderer::addFloors(const core::SceneObject& object) {
    for (const auto& c : object.colliders()) {
        if (!c->enabled() || c->isTrigger() || c->shape() != core::ColliderShape::Box) continue;
        const Mat4 box = glm::translate(object.worldMatrix(), c->centre());
        const Vec3 half = c->size() * 0.5f;
        const Vec3 centre(box[3]);
        Vec3 reach(0.0f);
        for (int axis = 0; axis < 3; ++axis)
            reach += glm::abs(Vec3(box[axis])) * half[axis];
        // only what the camera can see
        if (glm::distance(Vec3(centre.x, 0.0f, centre.z), Vec3(view_->position.x, 0.0f, view_->position.z)) -
                glm::length(Vec3(reach.x, 0.0f, reach.z)) >
            view_->farClip)
            continue;
        floors_.push_back({glm::inverse(box), half, centre - reach, centre + reach});
    }
}

void SceneRenderer::add(const core::SceneObject& object, const core::Model& model, const Mat4& world,
                        const Figure* figure, bool inFocus) {
    if (!model.mesh) return;
    // a look over the screens is drawn even where a screen hides the view
    const bool drawn = shading_ || model.overTheScreens();
    const AtlasEntry* entry = drawn ? &atlas_.entry(*model.mesh) : atlas_.find(*model.mesh);
    const auto seen = [&] {
        if (visible_.empty() || visible_.back().first != &object) visible_.emplace_back(&object, object.ref());
    };
    if (!entry) {
        if (inFrustum(planes_, Vec3(world[3]), kUnpackedRadius)) seen();
        return;
    }
    const float scale = largestScale(world);
    const Vec3 centre(world * Vec4(entry->near.centre, 1.0f));
    const float radius = entry->near.radius * scale;
    if (!inFrustum(planes_, centre, radius)) return;
    // a layer's culling distance is measured to the model's nearest side, so a long slab of ground
    // stays while any of it is near
    const float distance = std::max(glm::distance(view_->position, centre) - radius, 0.0f);
    if (!camera_->withinCullDistance(object.layer, distance)) return;
    seen();
    if (!drawn) return;
    if (model.onFloor) {
        shadows_.push_back({&model, world});
        return;
    }
    const MeshLevel& level = distance > kDetailDistance ? entry->far : entry->near;
    core::Colour tint(1.0f);
    Mat4 placed = world;
    bool seeThrough = false;
    if (model.burstSeconds > 0.0f) {
        const float t = burstAge(object) / model.burstSeconds;
        if (t >= 1.0f) return;
        placed = glm::scale(world, Vec3(kBurstFrom + (kBurstTo - kBurstFrom) * t));
        tint.a = 1.0f - t * t;
        seeThrough = true;
    } else if (!inFocus && model.clearsTheView && !model.overTheScreens()) {
        const float fade = figure ? figure->fade : fadeOf(world, centre, radius, level.boxes);
        if (fade <= 0.0f) return;
        tint.a = fade;
        seeThrough = fade < 1.0f;
    }
    place(model.overTheScreens() ? overScreens_ : scene_, level, placed, tint, seeThrough);
    ++modelsDrawn_;
}

void SceneRenderer::Pass::clear() {
    plain.clear();
    textured.clear();
    blendedTextured.clear();
    blended.clear();
}

void SceneRenderer::place(Pass& pass, const MeshLevel& level, const Mat4& world, const core::Colour& tint,
                          bool seeThrough) {
    Instance instance;
    rowsOf(world, instance.rows);
    std::memcpy(instance.tint, glm::value_ptr(tint), sizeof instance.tint);
    const float scale = largestScale(world);
    const bool byChunk = level.radius * scale >= kChunkCulling;
    for (std::size_t m = 0; m < kMaterials; ++m) {
        const auto material = static_cast<Material>(m);
        const bool textured = material == Material::Textured || material == Material::SeeThroughTextured;
        const bool blended = seeThrough || material == Material::SeeThrough || material == Material::SeeThroughTextured;
        std::vector<Item>& items =
            blended ? (textured ? pass.blendedTextured : pass.blended) : (textured ? pass.textured : pass.plain);
        for (const Chunk& chunk : level.chunks[m]) {
            const Vec3 centre(world * Vec4(chunk.centre, 1.0f));
            if (byChunk && !inFrustum(planes_, centre, chunk.radius * scale)) continue;
            instance.first = static_cast<std::int32_t>(chunk.first);
            items.push_back({glm::distance(view_->position, centre), instance});
        }
    }
}

// How much of its colour a model keeps: none when any of it is nearer to the camera than the
// camera can show, a little when it is near or any of it stands between the camera and what the
// camera follows, all otherwise. Each chunk's box is tested, so a bridge's deck over the line of
// sight leaves the bridge as it is.
float SceneRenderer::fadeOf(const Mat4& world, const Vec3& centre, float radius,
                            std::span<const core::Bounds> boxes) const {
    const Vec3 camera = view_->position;
    const bool maybeNear = glm::distance(camera, centre) - radius < kFadeDistance;
    // the lines of sight to what the camera follows: to its middle, and up and down its height
    std::array<Vec3, 3> sights{};
    bool maybeBetween = false;
    for (std::size_t i = 0; hasFocus_ && i < sights.size(); ++i) {
        sights[i] = focus_ + Vec3(0.0f, kFocusReach * (static_cast<float>(i) - 1.0f), 0.0f);
        maybeBetween = maybeBetween || distanceToSegment(centre, camera, sights[i]) < radius;
    }
    if (!maybeNear && !maybeBetween) return 1.0f;
    const Mat4 toLocal = glm::inverse(world);
    const Vec3 localCamera(toLocal * Vec4(camera, 1.0f));
    std::array<Vec3, 3> localSights{};
    for (std::size_t i = 0; i < sights.size(); ++i)
        localSights[i] = Vec3(toLocal * Vec4(sights[i], 1.0f));
    float fade = 1.0f;
    for (const core::Bounds& box : boxes) {
        const Vec3 nearest = glm::clamp(localCamera, box.low, box.high);
        const float gap = glm::distance(camera, Vec3(world * Vec4(nearest, 1.0f)));
        if (gap < view_->nearClip * kLeftOutNearClips) return 0.0f;
        if (gap < kFadeDistance) fade = kFadedAlpha;
        for (const Vec3& sight : localSights)
            if (maybeBetween && segmentCrossesBox(localCamera, sight, box)) fade = kFadedAlpha;
    }
    return fade;
}

float SceneRenderer::burstAge(const core::SceneObject& object) {
    const core::ObjectRef ref = object.ref();
    for (const Burst& b : bursts_)
        if (b.object == &object && b.ref == ref) return static_cast<float>(time_ - b.since);
    bursts_.push_back({&object, ref, time_});
    return 0.0f;
}

// Each contact shadow lies on the highest solid under its place (and a little above it), smaller
// and fainter the higher its caster is; one over nothing is not drawn.
void SceneRenderer::castShadows() {
    for (const Shadow& s : shadows_) {
        const Vec3 at(s.world[3]);
        float floor = -1e30f;
        for (const Floor& f : floors_) {
            if (at.x < f.low.x || at.x > f.high.x || at.z < f.low.z || at.z > f.high.z) continue;
            if (f.low.y > at.y + kShadowReach) continue;
            // where the vertical line through the place meets the box's top face
            const Vec3 local(f.toLocal * Vec4(at, 1.0f));
            const Vec3 up(f.toLocal * Vec4(0.0f, 1.0f, 0.0f, 0.0f));
            if (std::fabs(up.y) < 1e-4f) continue;
            const float t = (f.half.y - local.y) / up.y;
            const Vec3 hit = local + up * t;
            if (std::fabs(hit.x) > f.half.x || std::fabs(hit.z) > f.half.z) continue;
            const float y = at.y + t;
            if (y <= at.y + kShadowReach) floor = std::max(floor, y);
        }
        if (floor < -1e29f) continue;
        const AtlasEntry& entry = atlas_.entry(*s.model->mesh);
        const float height = std::max(at.y - floor, 0.0f);
        const float share = 1.0f - std::min(height / kShadowFadeHeight, 0.7f);
        const float size = largestScale(s.world) * (0.6f + 0.4f * share);
        const Mat4 placed = glm::scale(glm::translate(Mat4(1.0f), Vec3(at.x, floor + kShadowLift, at.z)), Vec3(size));
        place(s.model->overTheScreens() ? overScreens_ : scene_, entry.near, placed,
              core::Colour(1.0f, 1.0f, 1.0f, share), true);
    }
}

void SceneRenderer::setSceneUniforms(const ShaderProgram& p) const {
    gl::UniformMatrix4fv(p.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view_->viewProjection));
    gl::Uniform3f(p.uniform("uCamera"), view_->position.x, view_->position.y, view_->position.z);
    gl::Uniform3f(p.uniform("uToSun"), kToSun.x, kToSun.y, kToSun.z);
    gl::Uniform3f(p.uniform("uSunLight"), kSunLight.x, kSunLight.y, kSunLight.z);
    gl::Uniform3f(p.uniform("uSkyLight"), kSkyLight.x, kSkyLight.y, kSkyLight.z);
    gl::Uniform3f(p.uniform("uGroundLight"), kGroundLight.x, kGroundLight.y, kGroundLight.z);
    gl::Uniform3f(p.uniform("uHaze"), kHaze.r, kHaze.g, kHaze.b);
    // without fog its start and end lie beyond anything the view holds
    const float fogEnd = view_->fogged ? view_->farClip : kNoFogEnd;
    gl::Uniform2f(p.uniform("uFog"), fogEnd * kFogStartShare, fogEnd);
    gl::Uniform1f(p.uniform("uTime"), static_cast<float>(std::fmod(time_, 1000.0)));
}

// On the far plane with the depth test on: drawn after the solid looks, it fills only what they
// left uncovered.
int SceneRenderer::drawSky() {
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_FALSE);
    sky_.use();
    const Mat4 inverse = view_ ? glm::inverse(view_->viewProjection) : Mat4(1.0f);
    gl::UniformMatrix4fv(sky_.uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
    gl::Uniform3f(sky_.uniform("uHaze"), kHaze.r, kHaze.g, kHaze.b);
    gl::Uniform3f(sky_.uniform("uSkyLow"), kSkyLow.r, kSkyLow.g, kSkyLow.b);
    gl::Uniform3f(sky_.uniform("uSkyTop"), kSkyTop.r, kSkyTop.g, kSkyTop.b);
    gl::Uniform1f(sky_.uniform("uBands"), static_cast<float>(shaders::kSkyBands));
    gl::Uniform1f(sky_.uniform("uFoot"), view_ ? horizonOnScreen(*view_) : -1.0f);
    gl::BindVertexArray(skyArray_);
    gl::DrawArrays(GL_TRIANGLE_STRIP, 0, (shaders::kSkyBands + 1) * 2);
    gl::Disable(GL_DEPTH_TEST);
    gl::DepthMask(GL_TRUE);
    return 1;
}

int SceneRenderer::drawOverScreens() {
    if (overScreens_.empty() || !view_ || !prepare()) return 0;
    atlas_.upload(); // the view's own pass may have been spared
    // over what the screens drew, whatever depth the scene's own pass left
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    return submit(overScreens_, false);
}

int SceneRenderer::submit(Pass& pass, bool sky) {
    // the solid chunks nearest first, so the depth test turns away the pixels they hide before
    // they are shaded; the see-through ones farthest first, so each blends over what is behind it
    // (those over a texture, most of them shadows on the ground, before the others)
    const auto nearer = [](const Item& a, const Item& b) { return a.distance < b.distance; };
    const auto farther = [](const Item& a, const Item& b) { return a.distance > b.distance; };
    std::sort(pass.plain.begin(), pass.plain.end(), nearer);
    std::sort(pass.textured.begin(), pass.textured.end(), nearer);
    std::sort(pass.blendedTextured.begin(), pass.blendedTextured.end(), farther);
    std::sort(pass.blended.begin(), pass.blended.end(), farther);
    upload_.clear();
    for (const auto* items : {&pass.plain, &pass.textured, &pass.blendedTextured, &pass.blended})
        for (const Item& item : *items)
            upload_.push_back(item.instance);
    chunksDrawn_ += upload_.size();
    if (upload_.empty()) return sky ? drawSky() : 0;

    gl::BindVertexArray(vertexArray_);
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    if (upload_.size() > instanceCapacity_) {
        instanceCapacity_ = upload_.size() * 2;
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)), nullptr,
                       GL_STREAM_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(upload_.size() * sizeof(Instance)), upload_.data());
    atlas_.bind(GL_TEXTURE0);
    textures_->bind(GL_TEXTURE1);
    // the camera's view mirrors its z (the game's +x is to the right as it looks along +z), so the
    // sides of the meshes that face it turn clockwise on the screen
    gl::Enable(GL_CULL_FACE);
    gl::FrontFace(GL_CW);
    gl::CullFace(GL_BACK);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::Disable(GL_BLEND);
    int calls = 0;
    std::size_t first = 0;
    calls += drawItems(pass.plain, first, plain_);
    first += pass.plain.size();
    calls += drawItems(pass.textured, first, textured_);
    first += pass.textured.size();
    if (sky) calls += drawSky();
    if (!pass.blendedTextured.empty() || !pass.blended.empty()) {
        gl::Enable(GL_DEPTH_TEST);
        gl::DepthMask(GL_FALSE);
        gl::Enable(GL_BLEND);
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        calls += drawItems(pass.blendedTextured, first, textured_);
        first += pass.blendedTextured.size();
        calls += drawItems(pass.blended, first, plain_);
        gl::DepthMask(GL_TRUE);
        gl::Disable(GL_BLEND);
        gl::Disable(GL_DEPTH_TEST);
    }
    gl::Disable(GL_CULL_FACE);
    gl::FrontFace(GL_CCW);
    gl::BindVertexArray(0);
    gl::ActiveTexture(GL_TEXTURE0);
    return calls;
}

int SceneRenderer::drawItems(const std::vector<Item>& items, std::size_t first, const ShaderProgram& program) {
    if (items.empty()) return 0;
    program.use();
    setSceneUniforms(program);
    gl::BindVertexArray(vertexArray_);
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    const std::size_t base = first * sizeof(Instance);
    for (GLuint row = 0; row < 3; ++row) {
        gl::EnableVertexAttribArray(kRows + row);
        gl::VertexAttribPointer(kRows + row, 4, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<void*>(base + offsetof(Instance, rows) + row * sizeof(Vec4)));
        gl::VertexAttribDivisor(kRows + row, 1);
    }
    gl::EnableVertexAttribArray(kTint);
    gl::VertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(base + offsetof(Instance, tint)));
    gl::VertexAttribDivisor(kTint, 1);
    gl::EnableVertexAttribArray(kFirst);
    gl::VertexAttribIPointer(kFirst, 1, GL_INT, stride, reinterpret_cast<void*>(base + offsetof(Instance, first)));
    gl::VertexAttribDivisor(kFirst, 1);
    gl::DrawArraysInstanced(GL_TRIANGLES, 0, MeshAtlas::kChunkVertices, static_cast<GLsizei>(items.size()));
    return 1;
}

void SceneRenderer::notifyVisibility() {
    std::sort(visible_.begin(), visible_.end(), byAddress);
    visible_.erase(std::unique(visible_.begin(), visible_.end()), visible_.end());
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
