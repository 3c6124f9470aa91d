// Scenario scripts setting up a situation inside a scene: copies of templates placed in the world
// or ahead of the runner, and registered statics set for a test, with clear refusals.

#include <gtest/gtest.h>

#include <string>

#include "core/engine/EngineSystems.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/Statics.hpp"
#include "game/Vocabulary.hpp"
#include "session/ScenarioScript.hpp"

namespace {

using core::Vec3;
using session::ScenarioScript;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMaxFrames = 120;

// Statics of a class the scripts below set.
struct Switches {
    static inline bool flag = false;
    static inline float speed = 15.0f;
    static inline core::ObjectRef target;
};

class ScenarioScriptTest : public ::testing::Test {
protected:
    core::Scene scene;
    core::SceneObject* runner = nullptr;

    void SetUp() override {
        core::installEngineSystems(scene);
        runner = &scene.create(names::Player, nullptr, Vec3(0.0f, 0.8f, 40.0f));
        scene.registerPrefab("barrier", [](core::SceneObject& root) {
            root.setTag(tags::die);
            root.addBox(Vec3(0.0f), Vec3(2.2f, 1.0f, 0.4f));
        });
        core::Statics::of("Switches")
            .add("flag", &Switches::flag)
            .add("speed", &Switches::speed)
            .add("target", &Switches::target);
        core::Statics::resetAll();
    }

    // Runs a script to its end (or its failure); the failure text, empty when it passed.
    std::string run(const std::string& text) {
        std::string error;
        std::optional<ScenarioScript> script = ScenarioScript::parse(text, "test.script", error);
        if (!script) return error;
        for (int i = 0; i < kMaxFrames && !script->finished(); ++i) {
            script->beforeFrame(scene);
            if (script->failed()) break;
            scene.tick(kFrame);
        }
        if (script->failed()) return script->failure();
        return script->finished() ? "" : "the script did not finish";
    }

    std::vector<Vec3> barriers() const {
        std::vector<Vec3> at;
        for (const core::SceneObject* r : scene.roots())
            if (r->name() == "barrier") at.push_back(r->position());
        return at;
    }
};

TEST_F(ScenarioScriptTest, SpawnPlacesACopyInTheWorldOrAheadOfTheRunner) {
    ASSERT_EQ(run("spawn barrier 2.5 1 30\n"
                  "spawn barrier -2.5 0.5 +12\n"
                  "expect counts.die == 2\n"),
              "");
    const std::vector<Vec3> at = barriers();
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0], Vec3(2.5f, 1.0f, 30.0f));
    EXPECT_EQ(at[1], Vec3(-2.5f, 0.5f, 52.0f)) << "12 ahead of the runner at z 40";
}

TEST_F(ScenarioScriptTest, SpawnIsRefusedForAnUnknownTemplateOrWithoutARunnerToCountFrom) {
    const std::string unknown = run("spawn tunnel 0 0 10\n");
    EXPECT_NE(unknown.find("test.script:1: spawn tunnel 0 0 10: no template named \"tunnel\" (templates: barrier)"),
              std::string::npos)
        << unknown;
    scene.destroy(*runner);
    const std::string noRunner = run("after 0.1 spawn barrier 0 1 +10\n");
    EXPECT_NE(noRunner.find("no runner to place the copy ahead of"), std::string::npos) << noRunner;
    EXPECT_TRUE(barriers().empty());
}

TEST_F(ScenarioScriptTest, SetWritesARegisteredStaticAndRefusesWhatItCannotParse) {
    EXPECT_EQ(
        run("set statics.Switches.flag true\nset statics.Switches.speed 30\nexpect statics.Switches.speed == 30\n"),
        "");
    EXPECT_TRUE(Switches::flag);
    EXPECT_EQ(Switches::speed, 30.0f);
    struct Case {
        const char* line;
        const char* message;
    };
    const Case refused[] = {
        {"set statics.Switches.target \"Player\"", "an object handle cannot be set from a value"},
        {"set statics.Switches.flag 1", "a bool static takes true or false"},
        {"set statics.Switches.missing 1", "no static Switches.missing is registered"},
        {"set statics.Switches 1", "usage: set saved.KEY|statics.CLASS.FIELD VALUE"},
        {"set runner.position.x 3", "only saved.KEY or statics.CLASS.FIELD can be set, not runner.position.x"},
    };
    for (const Case& c : refused) {
        const std::string failure = run(std::string(c.line) + "\n");
        EXPECT_NE(failure.find(c.message), std::string::npos) << c.line << ": " << failure;
    }
    EXPECT_TRUE(Switches::flag) << "a refused line changes nothing";
}

TEST_F(ScenarioScriptTest, FailedExpectPrintsTheExpectedValueAsWritten) {
    struct Case {
        const char* line;
        const char* message;
    };
    // The expects fail before any frame; the wait-until times out half a second later.
    const Case cases[] = {
        {"expect frame >= 1e3", "frame expected >= 1e3, actual 0"},
        {"expect timeScale == \"fast\"", "timeScale expected == \"fast\", actual 1.0"},
        {"expect time > 0.50 tolerance 0.25", "time expected > 0.50 (tolerance 0.25), actual 0.0"},
        {"wait-until frame == 1000 timeout 0.5", "timed out after 0.5 s: frame expected == 1000, actual 30"},
    };
    for (const Case& c : cases) {
        const std::string failure = run(std::string(c.line) + "\n");
        EXPECT_NE(failure.find(c.message), std::string::npos) << c.line << ": " << failure;
    }
}

} // namespace
