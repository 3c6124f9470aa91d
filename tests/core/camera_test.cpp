// Camera matrices and culling distances as the renderer uses them; the camera the scene is seen
// through, and the dump's view of it.

#include <gtest/gtest.h>

#include "core/scene/Camera.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/StateDump.hpp"

namespace {

using core::Camera;
using core::Vec3;
using core::Vec4;

// Normalised device coordinates of a world point.
Vec3 ndc(const Camera& camera, const Vec3& world, float aspect) {
    const Vec4 clip = camera.projectionMatrix(aspect) * camera.viewMatrix() * Vec4(world, 1.0f);
    return Vec3(clip) / clip.w;
}

TEST(Camera, LooksAlongItsForwardWithPlusXOnTheRight) {
    core::Scene scene;
    core::SceneObject& o = scene.create("Main Camera");
    o.setPosition(Vec3(0.0f, 3.0f, -5.0f));
    auto& camera = o.add<Camera>();
    camera.farClip = 100.0f;
    const float aspect = 1080.0f / 1920.0f;
    for (const bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        camera.orthographic = orthographic;
        const Vec3 ahead = ndc(camera, Vec3(0.0f, 3.0f, 5.0f), aspect);
        EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
        EXPECT_NEAR(ahead.y, 0.0f, 1e-5f);
        EXPECT_GT(ahead.z, -1.0f);
        EXPECT_LT(ahead.z, 1.0f);
        EXPECT_GT(ndc(camera, Vec3(1.0f, 3.0f, 5.0f), aspect).x, 0.0f) << "+x is the player's right";
        EXPECT_GT(ndc(camera, Vec3(0.0f, 4.0f, 5.0f), aspect).y, 0.0f);
        EXPECT_GT(std::abs(ndc(camera, Vec3(0.0f, 3.0f, 200.0f), aspect).z), 1.0f) << "beyond the far clip";
    }
    // The shop's character view: orthographic, 1.81 deep.
    camera.farClip = 1.81f;
    EXPECT_LT(ndc(camera, Vec3(0.0f, 3.0f, -3.5f), aspect).z, 1.0f);
    EXPECT_GT(ndc(camera, Vec3(0.0f, 3.0f, -3.0f), aspect).z, 1.0f);
    // Turned to face +x, the camera sees a point on +x ahead of it.
    o.setEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
    camera.farClip = 100.0f;
    const Vec3 side = ndc(camera, Vec3(10.0f, 3.0f, -5.0f), aspect);
    EXPECT_NEAR(side.x, 0.0f, 1e-4f);
    EXPECT_LT(std::abs(side.z), 1.0f);
}

TEST(Camera, PerLayerCullingDistancesFallBackToTheFarClip) {
    core::Scene scene;
    auto& camera = scene.create("Main Camera").add<Camera>();
    camera.farClip = 100.0f;
    camera.layerCullDistances[10] = 15.0f;
    EXPECT_EQ(camera.cullDistance(0), 100.0f);
    EXPECT_EQ(camera.cullDistance(10), 15.0f);
    EXPECT_EQ(camera.cullDistance(31), 100.0f);
    EXPECT_EQ(camera.cullDistance(32), 100.0f);
    EXPECT_TRUE(camera.withinCullDistance(10, 15.0f));
    EXPECT_FALSE(camera.withinCullDistance(10, 15.5f));
    EXPECT_TRUE(camera.withinCullDistance(3, 99.0f));
}

// The scene is seen through the first camera in scene order that is on, its object and every
// parent active; the dump shows that one, and null when there is none.
TEST(Camera, TheSceneIsSeenThroughTheFirstCameraThatIsOn) {
    core::Scene scene;
    EXPECT_TRUE(core::StateDump::build(scene).at("camera").is_null());

    core::SceneObject& hiddenParent = scene.create("hidden rig");
    hiddenParent.add<Camera>();
    scene.create("hidden camera", &hiddenParent).add<Camera>();
    hiddenParent.setActive(false);
    auto& switchedOff = scene.create("switched off").add<Camera>();
    switchedOff.setEnabled(false);
    core::SceneObject& rig = scene.create("rig");
    core::SceneObject& seen = scene.create("shop view", &rig);
    seen.setPosition(Vec3(1.0f, 2.0f, -3.0f));
    seen.setEulerAngles(Vec3(10.0f, 0.0f, 0.0f));
    auto& lens = seen.add<Camera>();
    lens.orthographic = true;
    lens.fieldOfView = 40.0f;
    lens.farClip = 1.81f;
    scene.create("a later camera").add<Camera>();

    EXPECT_EQ(Camera::active(scene), &lens);
    const nlohmann::json camera = core::StateDump::build(scene).at("camera");
    EXPECT_EQ(camera.at("name"), "shop view");
    EXPECT_EQ(camera.at("position"), nlohmann::json::array({1.0f, 2.0f, -3.0f}));
    EXPECT_NEAR(camera.at("rotation").at(0).get<float>(), 10.0f, 1e-4f);
    EXPECT_EQ(camera.at("fieldOfView"), 40.0f);
    EXPECT_EQ(camera.at("farClip"), 1.81f);
    EXPECT_EQ(camera.at("orthographic"), true);

    rig.setActive(false);
    EXPECT_EQ(core::StateDump::build(scene).at("camera").at("name"), "a later camera");
}

} // namespace
