// What the renderer gets to draw of the runner, its boards and power-ups, the chaser, the track's
// obstacles and the test track: every model has a look, the looks that must be told apart are,
// and the sizes fit the figures and the solids they stand for.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/TrackContent.hpp"
#include "core/engine/EngineSystems.hpp"
#include "core/scene/Model.hpp"
#include "game/Vocabulary.hpp"
#include "support/RigScene.hpp"

namespace {

using core::Model;
using core::SceneObject;
using core::Vec3;
using testsupport::RigScene;

// Two colours closer than this (in red-green-blue) read as the same on a small phone screen.
constexpr float kMinColourDistance = 0.25f;

// A model's mesh as drawn: every vertex in the world, as its object stands (not posed).
struct Drawn {
    const Model* model;
    core::Mesh mesh;
    core::Bounds world;
};

std::vector<Drawn> drawnIn(const SceneObject& root) {
    std::vector<Drawn> found;
    auto visit = [&found](const SceneObject& o, auto& self) -> void {
        for (const auto& b : o.behaviours())
            if (const auto* m = dynamic_cast<const Model*>(b.get()); m && m->mesh && !m->onFloor) {
                Drawn d{m, m->mesh->make(), {}};
                const core::Mat4 world = glm::scale(o.worldMatrix(), m->stretch);
                d.world = {Vec3(1e9f), Vec3(-1e9f)};
                for (const core::MeshVertex& v : d.mesh.vertices) {
                    const Vec3 p(world * core::Vec4(v.position, 1.0f));
                    d.world.low = glm::min(d.world.low, p);
                    d.world.high = glm::max(d.world.high, p);
                }
                found.push_back(std::move(d));
            }
        for (const SceneObject* c : o.children())
            self(*c, self);
    };
    visit(root, visit);
    return found;
}

core::Bounds boundsOf(const std::vector<Drawn>& drawn) {
    core::Bounds b{Vec3(1e9f), Vec3(-1e9f)};
    for (const Drawn& d : drawn) {
        b.low = glm::min(b.low, d.world.low);
        b.high = glm::max(b.high, d.world.high);
    }
    return b;
}

// A figure's bones: the direct children of its model that are bone parts.
std::vector<Drawn> bonesOf(const SceneObject& figure) {
    std::vector<Drawn> parts;
    for (const SceneObject* part : figure.children())
        if (const auto* m = part->get<Model>(); m && m->limb != core::Limb::None)
            for (Drawn& d : drawnIn(*part))
                parts.push_back(std::move(d));
    return parts;
}

// The colour a look reads as from afar: the one covering the most of its surface.
core::Colour mainColour(const std::vector<Drawn>& look) {
    std::map<std::vector<float>, float> area;
    for (const Drawn& d : look)
        for (std::size_t t = 0; t < d.mesh.triangles(); ++t) {
            const core::MeshVertex& a = d.mesh.vertices[d.mesh.indices[t * 3]];
            const Vec3 pb = d.mesh.vertices[d.mesh.indices[t * 3 + 1]].position;
            const Vec3 pc = d.mesh.vertices[d.mesh.indices[t * 3 + 2]].position;
            area[{a.colour.r, a.colour.g, a.colour.b}] += glm::length(glm::cross(pb - a.position, pc - a.position));
        }
    const auto most = std::max_element(area.begin(), area.end(), [](const auto& x, const auto& y) {
        return x.second < y.second;
    }); // callers check that the model has a look
    return {most->first[0], most->first[1], most->first[2], 1.0f};
}

class SceneVisuals : public ::testing::Test {
protected:
    RigScene world;
    SceneObject& object(std::string_view name) const { return world.object(name); }
    // The officer's model (a sound of the run shares its name "police").
    SceneObject& officer() const { return *world.object("emty").child("police"); }
};

TEST_F(SceneVisuals, EveryModelBoardAndPowerUpVisualHasALook) {
    EXPECT_FALSE(drawnIn(officer()).empty());
    const char* const models[] = {"nvchinh",   "nvgirl",        "nvgau",         "conhat",     "giayleft",
                                  "giayrigh",  "santagiayleft", "santagiayrigh", "magnet",     "magnet1",
                                  "magnet2",   "baycao",        "baycaodai",     "baycaodai1", "baycaodai2",
                                  "itemeffct", "EffctsFly",     "ground",        "wallleft",   "wallright"};
    for (const char* name : models) {
        const std::vector<Drawn> drawn = drawnIn(object(name));
        ASSERT_FALSE(drawn.empty()) << name;
        for (const Drawn& d : drawn)
            EXPECT_FALSE(d.mesh.empty()) << name;
    }

    // The runner picks its board among the board parents' direct children by name, so those must
    // stay exactly the three boards, each with a look of its own.
    for (const char* parent : {"vantranform", "vantranformgirl", "vantranformgau", "vantranformdown"}) {
        std::vector<std::string> boards;
        for (const SceneObject* board : object(parent).children()) {
            boards.push_back(board->name());
            EXPECT_FALSE(drawnIn(*board).empty()) << parent << "/" << board->name();
        }
        EXPECT_EQ(boards, (std::vector<std::string>{"vanchinh", "vantron", "vancamap"})) << parent;
    }
}

TEST_F(SceneVisuals, LooksThatMustBeToldApartHaveDistinctColours) {
    struct Group {
        const char* what;
        std::vector<const SceneObject*> models;
        bool figures; // told apart by their bodies, not what they carry
    };
    const SceneObject& boards = object("vantranform");
    const Group groups[] = {
        {"characters and the officer",
         {&object("nvchinh"), &object("nvgirl"), &object("nvgau"), &object("santa"), &officer()},
         true},
        {"boards", {boards.child("vanchinh"), boards.child("vantron"), boards.child("vancamap")}, false},
        {"power-ups", {&object("giayleft"), &object("magnet"), &object("baycao"), &object("baycaodai")}, false},
    };
    for (const Group& g : groups) {
        std::vector<std::vector<Drawn>> looks;
        for (const SceneObject* model : g.models) {
            looks.push_back(g.figures ? bonesOf(*model) : drawnIn(*model));
            ASSERT_FALSE(looks.back().empty()) << g.what << ": " << model->name();
        }
        for (std::size_t i = 0; i < g.models.size(); ++i)
            for (std::size_t j = i + 1; j < g.models.size(); ++j) {
                const core::Colour a = mainColour(looks[i]);
                const core::Colour b = mainColour(looks[j]);
                EXPECT_GE(glm::distance(Vec3(a), Vec3(b)), kMinColourDistance)
                    << g.what << ": " << g.models[i]->name() << " and " << g.models[j]->name();
            }
    }
}

TEST_F(SceneVisuals, FiguresStandOnTheirFeetWithEachBonePartAtItsJoint) {
    for (const SceneObject* figure : {&object("nvchinh"), &object("nvgirl"), &object("nvgau"), &officer()}) {
        SCOPED_TRACE(figure->name());
        // each bone is a part of its own, hanging from its joint
        std::map<core::Limb, const SceneObject*> bones;
        for (const SceneObject* part : figure->children())
            if (const auto* m = part->get<Model>(); m && m->limb != core::Limb::None) bones[m->limb] = part;
        ASSERT_EQ(bones.size(), static_cast<std::size_t>(core::Limb::Count) - 1);
        const core::Bounds b = boundsOf(bonesOf(*figure));
        // about as tall as the runner's capsule, feet on the model's origin
        EXPECT_GT(b.high.y - figure->position().y, 1.7f);
        EXPECT_LT(b.high.y - figure->position().y, 1.95f);
        EXPECT_NEAR(b.low.y, figure->position().y, 0.03f);
        // a thigh's part at the hip reaches down to the knee, where the shin's part stands
        const SceneObject& thigh = *bones[core::Limb::LeftThigh];
        const SceneObject& shin = *bones[core::Limb::LeftShin];
        const core::Bounds thighLook = boundsOf(drawnIn(thigh));
        EXPECT_NEAR(thighLook.high.y, thigh.position().y, 0.06f) << "the thigh hangs from the hip";
        EXPECT_NEAR(thighLook.low.y, shin.position().y, 0.06f) << "and reaches the knee";
        EXPECT_LT(shin.position().y, thigh.position().y);
    }
    // The officer's cap sits on his head: neither floating above it nor sunk below its top.
    const SceneObject& head = *officer().child("head");
    const float headTop = boundsOf(drawnIn(head)).high.y;
    const core::Bounds cap = boundsOf(drawnIn(object("conhat")));
    EXPECT_LT(cap.low.y, headTop);
    EXPECT_GT(cap.high.y, headTop);
}

TEST_F(SceneVisuals, TheGroundAndTheWallsLookAsLargeAsWhatTheRunnerCollidesWith) {
    for (const char* name : {"ground", "wallleft", "wallright"}) {
        const SceneObject& solid = object(name);
        const core::Collider& box = *solid.collider();
        const Vec3 centre = solid.transformPoint(box.centre());
        const core::Bounds look = boundsOf(drawnIn(solid));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(look.low[axis], centre[axis] - box.size()[axis] * 0.5f, 1e-3f) << name << " axis " << axis;
            EXPECT_NEAR(look.high[axis], centre[axis] + box.size()[axis] * 0.5f, 1e-3f) << name << " axis " << axis;
        }
    }
}

// Each obstacle looks as large as the solid faces it is met by, so that what the player sees is
// what stops the runner: its look's box and the box of its solid colliders agree within a hand's
// breadth on every side (the lamps on a barrier's posts and a pole's insulators stand a little
// above).
TEST(ObstacleVisuals, EachObstacleLooksAsLargeAsItsSolidFaces) {
    struct Case {
        std::string_view prefab;
        float slack; // metres the look may stand beyond the faces
    };
    const Case cases[] = {
        {prefabs::makeemtyshipdie1, 0.35f}, {prefabs::makeemtyshipdie2, 0.35f}, {prefabs::makeemtyshipdiemuving, 0.35f},
        {prefabs::makeemtyship, 0.45f}, // the ramp's solid is a slab tilted a little into the ground
        {prefabs::makeembars_smore, 0.3f},  {prefabs::makeembars_big, 0.3f},    {prefabs::makeembars_biger, 0.3f},
        {prefabs::powerpoles, 1.2f},        {prefabs::makeembridge, 1.6f},      {prefabs::makeembridgeleft, 1.6f},
        {prefabs::makeembridgerigh, 1.6f},
    };
    core::Scene scene(1);
    core::installEngineSystems(scene);
    scene.build([&] { content::registerObstaclePrefabs(scene); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        SceneObject* piece = nullptr;
        scene.build([&] { piece = &scene.instantiate(c.prefab, Vec3(0.0f), core::Quat(1, 0, 0, 0)); });
        core::Bounds solid{Vec3(1e9f), Vec3(-1e9f)};
        scene.forEachObject([&](const SceneObject& o) {
            for (const auto& collider : o.colliders()) {
                if (collider->isTrigger()) continue;
                const Vec3 half = collider->size() * 0.5f;
                for (int corner = 0; corner < 8; ++corner) {
                    const Vec3 local =
                        collider->centre() + Vec3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                                  corner & 4 ? half.z : -half.z);
                    const Vec3 p = o.transformPoint(local);
                    solid.low = glm::min(solid.low, p);
                    solid.high = glm::max(solid.high, p);
                }
            }
        });
        const core::Bounds look = boundsOf(drawnIn(*piece));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(look.low[axis], solid.low[axis], c.slack) << "axis " << axis;
            EXPECT_NEAR(look.high[axis], solid.high[axis], c.slack) << "axis " << axis;
        }
        scene.destroy(*piece);
        scene.tick(1.0f / 60.0f);
    }
}

} // namespace
