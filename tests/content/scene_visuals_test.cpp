// What the renderer gets to draw of the runner, its boards and power-ups, the chaser and the test
// track: every model has a look, the looks that must be told apart are, and the sizes fit the
// figures and the solids they stand for.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/scene/Primitive.hpp"
#include "support/RigScene.hpp"

namespace {

using core::Primitive;
using core::SceneObject;
using core::Vec3;
using testsupport::RigScene;

// Two colours closer than this (in red-green-blue) read as the same on a small phone screen.
constexpr float kMinColourDistance = 0.25f;

struct Drawn {
    const Primitive* primitive;
    Vec3 low, high; // world extents; the models here are not rotated
};

std::vector<Drawn> drawnIn(const SceneObject& root) {
    std::vector<Drawn> found;
    auto visit = [&found](const SceneObject& o, auto& self) -> void {
        for (const auto& b : o.behaviours())
            if (const auto* p = dynamic_cast<const Primitive*>(b.get())) {
                const Vec3 centre = o.transformPoint(p->centre);
                const Vec3 half = p->size * 0.5f;
                found.push_back({p, centre - half, centre + half});
            }
        for (const SceneObject* c : o.children())
            self(*c, self);
    };
    visit(root, visit);
    return found;
}

// The colour a model reads as from afar: that of its largest part.
core::Colour mainColour(const SceneObject& model) {
    const std::vector<Drawn> parts = drawnIn(model);
    const auto volume = [](const Drawn& d) { return d.primitive->size.x * d.primitive->size.y * d.primitive->size.z; };
    const auto largest = std::max_element(parts.begin(), parts.end(),
                                          [&](const Drawn& a, const Drawn& b) { return volume(a) < volume(b); });
    return largest->primitive->colour; // callers check that the model has parts
}

float top(const SceneObject& model) {
    float y = -1e9f;
    for (const Drawn& d : drawnIn(model))
        y = std::max(y, d.high.y);
    return y;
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
    for (const char* name : models)
        EXPECT_FALSE(drawnIn(object(name)).empty()) << name;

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
    };
    const SceneObject& boards = object("vantranform");
    const Group groups[] = {
        {"characters and the officer", {&object("nvchinh"), &object("nvgirl"), &object("nvgau"), &officer()}},
        {"boards", {boards.child("vanchinh"), boards.child("vantron"), boards.child("vancamap")}},
        {"power-ups", {&object("giayleft"), &object("magnet"), &object("baycao"), &object("baycaodai")}},
    };
    for (const Group& g : groups) {
        for (const SceneObject* model : g.models)
            ASSERT_FALSE(drawnIn(*model).empty()) << g.what << ": " << model->name();
        for (std::size_t i = 0; i < g.models.size(); ++i)
            for (std::size_t j = i + 1; j < g.models.size(); ++j) {
                const core::Colour a = mainColour(*g.models[i]);
                const core::Colour b = mainColour(*g.models[j]);
                EXPECT_GE(glm::distance(Vec3(a), Vec3(b)), kMinColourDistance)
                    << g.what << ": " << g.models[i]->name() << " and " << g.models[j]->name();
            }
    }
}

TEST_F(SceneVisuals, SizesFitTheFiguresAndTheSolidsTheyStandFor) {
    int primitives = 0;
    world.scene.forEachObject([&primitives](const SceneObject& o) {
        for (const auto& b : o.behaviours())
            if (const auto* p = dynamic_cast<const Primitive*>(b.get())) {
                ++primitives;
                EXPECT_TRUE(p->size.x > 0.0f && p->size.y > 0.0f && p->size.z > 0.0f) << o.name();
            }
    });
    EXPECT_GT(primitives, 0);

    // The figures stand on their feet (the model's origin) about as tall as the runner's capsule.
    for (const SceneObject* figure : {&object("nvchinh"), &object("nvgirl"), &object("nvgau"), &officer()}) {
        const float height = top(*figure) - figure->position().y;
        EXPECT_GT(height, 1.7f) << figure->name();
        EXPECT_LT(height, 1.95f) << figure->name();
    }
    // The officer's cap sits on the head: neither floating above it nor sunk below its top.
    const float headTop = top(officer());
    float capLow = 1e9f;
    for (const Drawn& d : drawnIn(object("conhat")))
        capLow = std::min(capLow, d.low.y);
    EXPECT_LT(capLow, headTop);
    EXPECT_GT(top(object("conhat")), headTop);

    // The ground and the side walls look exactly as large as what the runner collides with.
    for (const char* name : {"ground", "wallleft", "wallright"}) {
        const SceneObject& solid = object(name);
        const core::Collider& box = *solid.collider();
        const Vec3 centre = solid.transformPoint(box.centre());
        const std::vector<Drawn> look = drawnIn(solid);
        ASSERT_EQ(look.size(), 1u) << name;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(look[0].low[axis], centre[axis] - box.size()[axis] * 0.5f, 1e-3f) << name << " axis " << axis;
            EXPECT_NEAR(look[0].high[axis], centre[axis] + box.size()[axis] * 0.5f, 1e-3f) << name << " axis " << axis;
        }
    }
}

} // namespace
