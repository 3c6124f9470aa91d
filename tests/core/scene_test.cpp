// Scene objects, handles, activation, destruction, prefabs and the reload.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/Log.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/Statics.hpp"
#include "support/HeapCounter.hpp"

namespace {

using core::ObjectRef;
using core::Routine;
using core::Scene;
using core::SceneObject;
using core::Vec3;
using core::WaitNextFrame;
using core::WaitSeconds;

// Tests pass this to tick when they only need frames to go by. The hook-order test passes the
// fixed step instead, because it counts physics steps.
constexpr float kFrame = 1.0f / 60.0f;

// Appends "id:hook" to a list owned by the test for each hook that runs. It keeps only a pointer
// to the list, and the scene's teardown can still call hooks. The list must therefore be declared
// before the Scene, since locals are destroyed in reverse order.
struct Lifecycle : core::Behaviour {
    Lifecycle(std::vector<std::string>& log, std::string name, bool startEnabled = true)
        : events(&log), id(std::move(name)) {
        // The enabled state is set inside the constructor, before add can return the behaviour, so
        // a test can see what happens to one that was never enabled from the start.
        setEnabled(startEnabled);
    }
    std::vector<std::string>* events;
    std::string id;
    void note(const char* what) { events->push_back(id + ":" + what); }
    void Awake() override { note("awake"); }
    void OnEnable() override { note("enable"); }
    void Start() override { note("start"); }
    void Update() override { note("update"); }
    void OnDisable() override { note("disable"); }
    void OnDestroy() override { note("destroy"); }
};

TEST(SceneObjects, HandlesOfDestroyedObjectsResolveToNothingEvenWhenTheSlotIsReused) {
    Scene scene;
    SceneObject& coin = scene.create("coin");
    const ObjectRef ref = coin.ref();
    EXPECT_EQ(ref.get(), &coin);
    scene.destroy(coin);
    // destroy only marks the object, so the handle resolves until the next tick ends. Code later
    // in the same frame may still use the object.
    EXPECT_EQ(ref.get(), &coin) << "destruction waits for the end of the frame";
    scene.tick(kFrame);
    EXPECT_FALSE(ref);
    SceneObject& next = scene.create("next"); // takes the freed slot
    // The address is the same as before, so a raw coin pointer would now silently mean the new
    // object. The handle has to tell the two occupants of the slot apart by more than their
    // address.
    EXPECT_EQ(&next, &coin);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ObjectRef(&next));
}

TEST(SceneObjects, StaticHandleToADestroyedObjectReadsAsAbsent) {
    // Static storage is needed because the registry is given the variable's address and reads it
    // on a later dump, and the registration is not undone when the test ends.
    static ObjectRef player;
    Scene scene;
    player = scene.create("Player").ref();
    core::Statics::of("SceneTest").add("player", &player);
    EXPECT_EQ(core::Statics::dump()["SceneTest"]["player"], "Player");
    scene.destroy(player);
    scene.tick(kFrame);
    EXPECT_FALSE(player);
    // The registered handle was not assigned again after the destroy. The dump resolves it afresh,
    // and a handle with nothing behind it is written as null rather than as a stale name.
    EXPECT_TRUE(core::Statics::dump()["SceneTest"]["player"].is_null());
}

TEST(Statics, SetTakesOnlyAValueThatIsExactlyOneOfTheStaticsType) {
    static bool flag = false;
    static int count = 0;
    static float speed = 15.0f;
    static std::string name = "nvgirl";
    static ObjectRef target;
    core::Statics::of("SetTest")
        .add("flag", &flag)
        .add("count", &count)
        .add("speed", &speed)
        .add("name", &name)
        .add("target", &target);
    struct Case {
        const char* member;
        nlohmann::json value;
        bool taken;
    };
    // Each type has values at its edges. 3e9 is above the largest 32-bit int (2147483647) and 1e39
    // is above the largest float (about 3.4e38), so both are refused rather than clipped. A number
    // is no bool, a bool is no number, and a handle takes neither a name nor null. 16.25 has an
    // exact float form, so it can be compared for equality after the round trip.
    const Case cases[] = {
        {"flag", true, true},       {"flag", 1, false},      {"count", -7, true},    {"count", 2.5, false},
        {"count", 3e9, false},      {"count", "7", false},   {"speed", 16.25, true}, {"speed", 1e39, false},
        {"speed", false, false},    {"name", "nvgau", true}, {"name", 3, false},     {"target", "Player", false},
        {"target", nullptr, false}, {"missing", 1, false},
    };
    for (const Case& c : cases) {
        // The reset comes before the snapshot, so whatever it changes is not taken for an effect
        // of set, and a value accepted in one case does not carry into the next.
        core::Statics::resetAll();
        const nlohmann::json before = core::Statics::dump()["SetTest"];
        const std::string refusal = core::Statics::set("SetTest", c.member, c.value);
        // set reports through its returned text: empty means the value was taken, anything else
        // says why it was refused.
        EXPECT_EQ(refusal.empty(), c.taken) << c.member << " = " << c.value << ": " << refusal;
        const nlohmann::json after = core::Statics::dump()["SetTest"];
        // A refused value is checked against the whole group, so a write that landed in some other
        // member would show up too.
        if (c.taken)
            EXPECT_EQ(after[c.member], c.value) << c.member;
        else
            EXPECT_EQ(after, before) << c.member << " = " << c.value << " changed something";
    }
}

// The inner block runs the scene's destructor while ref is still in scope. There is no destroy
// call and no tick, so the teardown alone has to make the handle read as absent.
TEST(SceneObjects, HandleThatOutlivesItsSceneReadsAsAbsent) {
    ObjectRef ref;
    {
        Scene scene;
        ref = scene.create("Player").ref();
        EXPECT_TRUE(ref);
    }
    EXPECT_FALSE(ref);
    Scene next; // a new scene in the same place must not revive the old handle
    next.create("Player");
    EXPECT_FALSE(ref);
}

TEST(SceneObjects, LifecycleOrderAcrossActivationAndDestroy) {
    std::vector<std::string> events; // outlives the scene, whose teardown still reports
    Scene scene;
    SceneObject& o = scene.create("o");
    // Switched off before the behaviour is added, so add has no active object to wake and even
    // Awake must wait.
    o.setActive(false);
    o.add<Lifecycle>(events, "b");
    scene.tick(kFrame);
    EXPECT_TRUE(events.empty()) << "nothing runs on an object that was never active";
    o.setActive(true);
    scene.tick(kFrame);
    o.setActive(false);
    scene.tick(kFrame);
    // Coming back on gives a second enable, but Awake and Start are not repeated: both appear once
    // in the expected list, in the first activation.
    o.setActive(true);
    // The object is destroyed before the tick yet still gets its update in that frame. Only at the
    // end do disable and then destroy follow, which is why "b:update" stands ahead of them.
    scene.destroy(o);
    scene.tick(kFrame);
    const std::vector<std::string> expected = {"b:awake",  "b:enable", "b:start",   "b:update", "b:disable",
                                               "b:enable", "b:update", "b:disable", "b:destroy"};
    EXPECT_EQ(events, expected);
}

// Writes down what it hears; overrides no hook itself.
struct Notebook : core::Behaviour {
    Notebook(std::vector<std::string>& log, std::string name) : events(&log), id(std::move(name)) {}
    std::vector<std::string>* events;
    std::string id;
    void note(const char* what) { events->push_back(id + ":" + what); }
};
// Keeps its hooks private, as a game class may.
class PrivateHooks : public Notebook {
public:
    using Notebook::Notebook;

private:
    void FixedUpdate() override { note("fixed"); }
    void Update() override { note("update"); }
    void LateUpdate() override { note("late"); }
    void OnTriggerEnter(core::Collider&) override { note("enter"); }
};
// Serves only as the base of InheritedHooks, whose own body declares no hook. Together with
// PrivateHooks this covers the ways an override can be hard to detect: it may be inaccessible from
// outside, or declared one class further up.
struct PublicHooks : Notebook {
    using Notebook::Notebook;
    void FixedUpdate() override { note("fixed"); }
    void Update() override { note("update"); }
    void LateUpdate() override { note("late"); }
    void OnTriggerEnter(core::Collider&) override { note("enter"); }
};
// Its hooks come from the class it derives from.
struct InheritedHooks : PublicHooks {
    using PublicHooks::PublicHooks;
};

TEST(SceneObjects, EveryOverriddenHookIsCalledInSceneOrderBeforeAndAfterOthersAreRemoved) {
    std::vector<std::string> events; // outlives the scene
    Scene scene;
    // make is a generic parameter because each caller passes its own lambda, which picks the
    // behaviour type to add. Body and sphere are in place before that, so the behaviour has to be
    // found for trigger calls although it came last.
    const auto add = [&](const char* name, auto make) -> SceneObject& {
        SceneObject& o = scene.create(name);
        // A kinematic body is not pulled down by gravity, so the spheres stay at the origin and
        // keep overlapping the pickup through all the ticks.
        o.addBody().kinematic = true;
        o.addSphere(Vec3(0.0f), 0.5f); // overlaps the pickup, and joins the world before the behaviour
        make(o, name);
        return o;
    };
    // The trigger that the others enter. It has no behaviour, so it writes nothing to the list
    // itself.
    scene.create("pickup").addSphere(Vec3(0.0f), 0.5f, true);
    SceneObject& first = add("a", [&](SceneObject& o, const char* id) { o.add<PrivateHooks>(events, id); });
    add("b", [&](SceneObject& o, const char* id) { o.add<Notebook>(events, id); });
    add("c", [&](SceneObject& o, const char* id) { o.add<InheritedHooks>(events, id); });
    add("d", [&](SceneObject& o, const char* id) { o.add<PrivateHooks>(events, id); });
    // A frame of exactly one fixed step gives one FixedUpdate per tick. A shorter frame could give
    // none and a longer one several, and the exact lists below would no longer match.
    constexpr float kOneStep = core::Time::kFixedStep;
    scene.tick(kOneStep);
    // One phase finishes for all objects before the next begins, and within a phase the order is
    // that of creation. "b" is missing throughout because a Notebook overrides no hook.
    EXPECT_EQ(events, (std::vector<std::string>{"a:fixed", "c:fixed", "d:fixed", "a:enter", "c:enter", "d:enter",
                                                "a:update", "c:update", "d:update", "a:late", "c:late", "d:late"}));

    scene.destroy(first);
    scene.tick(kOneStep);
    add("e", [&](SceneObject& o, const char* id) { o.add<PrivateHooks>(events, id); });
    // Drops the tick in which "a" was still running its last frame, so only the frame after its
    // removal is compared.
    events.clear();
    scene.tick(kOneStep);
    // Only "e" reports an enter: "c" and "d" have overlapped the pickup since the first step, and
    // an enter marks the start of an overlap. "e" comes last in every phase although the slot of
    // "a" was free when it was made, so the order follows creation and not storage.
    EXPECT_EQ(events, (std::vector<std::string>{"c:fixed", "d:fixed", "e:fixed", "e:enter", "c:update", "d:update",
                                                "e:update", "c:late", "d:late", "e:late"}));
}

TEST(SceneObjects, DisabledBehaviourAwakesButGetsNoUpdatesUntilEnabled) {
    std::vector<std::string> events; // outlives the scene, whose teardown still reports
    Scene scene;
    SceneObject& o = scene.create("o");
    auto& b = o.add<Lifecycle>(events, "b", false);
    // This tick yields "b:awake" alone. Enable, Start and Update all wait for setEnabled(true), so
    // Start belongs to the first enabled frame and not to the first frame.
    scene.tick(kFrame);
    b.setEnabled(true);
    scene.tick(kFrame);
    EXPECT_EQ(events, (std::vector<std::string>{"b:awake", "b:enable", "b:start", "b:update"}));
}

TEST(SceneObjects, BuildWakesObjectsTogetherSoAwakeFindsItsChildren) {
    Scene scene;
    struct FindsChild : core::Behaviour {
        SceneObject* found = nullptr;
        void Awake() override { found = object().child("head"); }
    };
    FindsChild* b = nullptr;
    // Nothing wakes until the lambda has returned. The child is made after the behaviour is added,
    // so an Awake run straight from add would find no "head" and leave found null.
    scene.build([&] {
        SceneObject& player = scene.create("Player");
        b = &player.add<FindsChild>();
        scene.create("head", &player);
    });
    ASSERT_NE(b->found, nullptr);
    EXPECT_EQ(b->found->name(), "head");
}

TEST(SceneObjects, ChildLookupByNameAndSlashPathAndFindSkipsInactive) {
    Scene scene;
    SceneObject& window = scene.create("Window");
    SceneObject& buttons = scene.create("Buttons", &window);
    SceneObject& sound = scene.create("sound", &buttons);
    SceneObject& bg = scene.create("bg", &sound);
    // A path starts below the object it is asked of, so the object's own name must not be part of
    // it.
    EXPECT_EQ(window.child("Window/Buttons"), nullptr);
    EXPECT_EQ(window.child("Buttons/sound/bg"), &bg);
    EXPECT_EQ(window.child("Buttons/nothing"), nullptr);
    EXPECT_EQ(scene.find("bg"), &bg);
    // bg itself is still switched on. find skips it because its parent is off, so the whole chain
    // of parents counts.
    sound.setActive(false);
    EXPECT_EQ(scene.find("bg"), nullptr);
    EXPECT_EQ(scene.findIncludingInactive("bg"), &bg);
}

TEST(SceneLifecycle, AnAwakeThatSwitchesItsObjectOffLeavesItsChildrenOffUntilItComesBack) {
    std::vector<std::string> events;
    struct SwitchesOff : core::Behaviour {
        // Runs while the scene is in the middle of waking the panel and what lies under it, so the
        // scene has to look at the active state again before it goes on to the child.
        void Awake() override { object().setActive(false); }
    };
    Scene scene;
    SceneObject* panel = nullptr;
    SceneObject* button = nullptr;
    scene.build([&] {
        panel = &scene.create("panel");
        panel->add<SwitchesOff>();
        button = &scene.create("button", panel);
        button->add<Lifecycle>(events, "button");
    });
    scene.tick(kFrame);
    EXPECT_FALSE(button->activeInHierarchy());
    EXPECT_TRUE(events.empty()) << "nothing of the child woke or ran";
    // The panel stays on this time because its Awake has already run and is not called again. The
    // button, never woken so far, now gets its complete first sequence.
    panel->setActive(true);
    scene.tick(kFrame);
    EXPECT_EQ(events, (std::vector<std::string>{"button:awake", "button:enable", "button:start", "button:update"}));
}

// The same rule on the way an object comes on during play rather than in the scene's build: a
// panel switched on later, or a pooled copy parked under a switched-off holder that is then
// switched on. Its Awake switches it off again; its button must not come on with it.
TEST(SceneLifecycle, AnAwakeThatSwitchesItsObjectOffDuringPlayLeavesItsChildrenOff) {
    struct SwitchesOff : core::Behaviour {
        void Awake() override { object().setActive(false); }
    };
    enum class Way { SwitchedOn, InstantiatedUnderAHolder };
    for (const Way way : {Way::SwitchedOn, Way::InstantiatedUnderAHolder}) {
        SCOPED_TRACE(way == Way::SwitchedOn ? "switched on" : "instantiated under a holder");
        std::vector<std::string> events;
        Scene scene;
        // Registered for both ways but used only by the second. The first builds the same panel
        // and button by hand.
        scene.registerPrefab("panel", [&](SceneObject& root) {
            root.add<SwitchesOff>();
            scene.create("button", &root).add<Lifecycle>(events, "button");
        });
        scene.tick(kFrame); // the build is long over
        SceneObject* switchedOn = nullptr;
        SceneObject* panel = nullptr;
        if (way == Way::SwitchedOn) {
            // The last argument creates the panel switched off, so adding the behaviours wakes
            // nothing until setActive below.
            panel = &scene.create("panel", nullptr, Vec3(0.0f), false);
            panel->add<SwitchesOff>();
            scene.create("button", panel).add<Lifecycle>(events, "button");
            switchedOn = panel;
        } else {
            SceneObject& holder = scene.create("holder", nullptr, Vec3(0.0f), false);
            // The copy's own switch is on and only the holder keeps it inactive. Its Awake
            // therefore has to wait for the holder to be switched on.
            panel = &scene.instantiate("panel", Vec3(0.0f), core::Quat(1, 0, 0, 0), &holder);
            switchedOn = &holder;
        }
        SceneObject& button = *panel->child("button");
        switchedOn->setActive(true);
        scene.tick(kFrame);
        // activeSelf is the panel's own switch. It shows that the panel turned itself off, where
        // activeInHierarchy could also be false because of a parent.
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_FALSE(button.activeInHierarchy());
        EXPECT_TRUE(events.empty()) << "nothing of the button woke or ran";
        panel->setActive(true);
        scene.tick(kFrame);
        EXPECT_EQ(events, (std::vector<std::string>{"button:awake", "button:enable", "button:start", "button:update"}));
    }
}

TEST(SceneLifecycle, AChildGoesWithItsDestroyedParentUnlessTakenOutFromUnderItFirst) {
    std::vector<std::string> events;
    Scene scene;
    SceneObject& train = scene.create("train");
    SceneObject& car = scene.create("car", &train);
    car.add<Lifecycle>(events, "car");
    SceneObject& coupled = scene.create("coupled", &train);
    coupled.add<Lifecycle>(events, "coupled");
    scene.tick(kFrame);
    // Removes the awake, enable and start entries of the first frame, so the final list holds only
    // the frame of the destroy.
    events.clear();
    const ObjectRef carRef = car.ref(), coupledRef = coupled.ref();
    scene.destroy(train);
    // The destroy has already marked the train's children. Leaving the parent before the frame
    // ends must take that mark off again, or coupled would go at the end of the tick.
    coupled.setParent(nullptr); // uncoupled before the end of the frame
    scene.tick(kFrame);
    EXPECT_FALSE(carRef) << "a child goes with its parent";
    ASSERT_TRUE(coupledRef) << "a child taken out from under it survives";
    EXPECT_TRUE(coupled.activeInHierarchy());
    // Both still update in the frame of the destroy. Then only car is disabled and destroyed.
    EXPECT_EQ(events, (std::vector<std::string>{"car:update", "coupled:update", "car:disable", "car:destroy"}));
    scene.destroy(coupled);
    scene.tick(kFrame);
}

TEST(SceneLifecycle, RoutinesStartedInOnDestroyEndWithTheirObjectButRunOnOthers) {
    struct StartsOnDestroy : core::Behaviour {
        core::Behaviour* other = nullptr;
        int* ownSteps = nullptr;
        int* otherSteps = nullptr;
        // Static, with the counter passed by reference, so a suspended routine holds no pointer to
        // the behaviour. The counters live in the test and stay valid after the behaviour is gone.
        static Routine count(int& n) {
            for (int i = 0; i < 3; ++i) {
                ++n;
                co_await WaitNextFrame{};
            }
        }
        void OnDestroy() override {
            startRoutine(count(*ownSteps));
            other->startRoutine(count(*otherSteps));
        }
    };
    Scene scene;
    // Catches the log while the dying object tries to start a routine, as that start may be
    // refused with a message.
    core::LogCapture quiet;
    int own = 0, others = 0;
    auto& dying = scene.create("coin").add<StartsOnDestroy>();
    auto& runner = scene.create("runner").add<core::Behaviour>();
    dying.other = &runner;
    dying.ownSteps = &own;
    dying.otherSteps = &others;
    scene.tick(kFrame);
    scene.destroy(dying.object());
    // Five frames are more than the three steps a routine takes, so the one on runner has time to
    // finish and leave the scheduler empty.
    for (int i = 0; i < 5; ++i)
        scene.tick(kFrame);
    EXPECT_LE(own, 1) << "a routine of the destroyed object does not outlive it";
    EXPECT_EQ(others, 3) << "one started on a live object runs to its end";
    EXPECT_EQ(scene.routines().count(), 0u);
}

// A coin's spin and its end: every routine of a destroyed object's behaviours ends with it, also
// one handed to the scheduler in OnDestroy (past the behaviour's own refusal), which would
// otherwise outlive the behaviour it belongs to.
TEST(SceneLifecycle, RoutinesOfADestroyedObjectNeverTakeAnotherStep) {
    struct Spins : core::Behaviour {
        int* spins = nullptr;
        int* lateSpins = nullptr;
        static Routine spin(int& n) {
            for (;;) {
                ++n;
                co_await WaitNextFrame{};
            }
        }
        void Start() override { startRoutine(spin(*spins)); }
        // Goes straight to the scheduler with the behaviour as owner, so startRoutine has no
        // chance to refuse. The scheduler itself must end the routine with its owner.
        void OnDestroy() override { scene().routines().start(*this, spin(*lateSpins)); }
    };
    Scene scene;
    int spins = 0, lateSpins = 0;
    auto& coin = scene.create("coin").add<Spins>();
    coin.spins = &spins;
    coin.lateSpins = &lateSpins;
    scene.tick(kFrame);
    scene.tick(kFrame);
    ASSERT_EQ(scene.routines().count(), 1u);
    const int spinsBefore = spins;
    scene.destroy(coin.object());
    scene.tick(kFrame);
    EXPECT_EQ(scene.routines().count(), 0u);
    for (int i = 0; i < 3; ++i)
        scene.tick(kFrame);
    EXPECT_LE(spins, spinsBefore + 1) << "at most the step of the frame it was destroyed in";
    // start runs the routine up to its first co_await, which counts once. A second count would
    // mean that it was resumed after its object had gone.
    EXPECT_EQ(lateSpins, 1) << "only the first step, run as it was handed over";
}

// Destroying a train takes its cars at once, not at the end of the frame: for the rest of the
// frame each is on its way out (no routine starts on it), and so is an object coupled onto the
// train after it was destroyed, or made on it then. All are gone after the frame.
TEST(SceneLifecycle, ChildrenOfADestroyedParentAreOnTheirWayOutAtOnce) {
    Scene scene;
    SceneObject& train = scene.create("train");
    SceneObject& car = scene.create("car", &train);
    SceneObject& wheel = scene.create("wheel", &car);
    SceneObject& coupled = scene.create("coupled");
    auto& wheelSpin = wheel.add<core::Behaviour>();
    scene.tick(kFrame);
    scene.destroy(train);
    // car is not the object passed to destroy but a child of it, so the mark has to reach new
    // arrivals through any parent that is on its way out.
    coupled.setParent(&car);
    SceneObject& madeLate = scene.create("madeLate", &car);
    for (const SceneObject* o : {&car, &wheel, &coupled, &madeLate})
        EXPECT_TRUE(o->destroyPending()) << o->name();
    {
        const core::LogCapture refused;
        // The lambda is called on the spot and captures nothing. The routine therefore does not
        // depend on the lambda object, which is gone at the end of the statement.
        EXPECT_FALSE(wheelSpin.startRoutine([]() -> Routine { co_await WaitNextFrame{}; }()));
        EXPECT_TRUE(refused.contains("routine not started"));
    }
    const ObjectRef refs[] = {car.ref(), wheel.ref(), coupled.ref(), madeLate.ref()};
    scene.tick(kFrame);
    for (const ObjectRef& ref : refs)
        EXPECT_FALSE(ref);
}

TEST(SceneLifecycle, AZeroLengthWaitDoesNotEndWhileTheTimeScaleIsZero) {
    Scene scene;
    auto& b = scene.create("pause").add<core::Behaviour>();
    int resumed = 0;
    // The counter is a parameter and not a capture. A suspended coroutine reaches captures through
    // the lambda object, and that temporary is destroyed at the end of this statement, long before
    // the routine resumes.
    b.startRoutine([](int& n) -> Routine {
        co_await WaitSeconds{0.0};
        ++n;
    }(resumed));
    scene.time().timeScale = 0.0f;
    for (int i = 0; i < 10; ++i)
        scene.tick(kFrame);
    EXPECT_EQ(resumed, 0) << "paused: not even a zero-length wait ends";
    scene.time().timeScale = 1.0f;
    scene.tick(kFrame);
    EXPECT_EQ(resumed, 1) << "it ends with the first frame that has time again";
}

TEST(SceneObjects, TransformsComposeAndTranslateMovesAlongOwnAxes) {
    Scene scene;
    SceneObject& parent = scene.create("parent");
    parent.setPosition(Vec3(0, 0, 10));
    parent.setEulerAngles(Vec3(0, 90, 0)); // facing +x
    SceneObject& child = scene.create("child", &parent);
    child.setLocalPosition(Vec3(0, 0, 2));
    // Turned by 90 degrees about y, the parent's z axis points along world x. The child's local
    // (0, 0, 2) thus becomes (2, 0, 0), and with the parent at (0, 0, 10) it stands at (2, 0, 10).
    const Vec3 p = child.position();
    EXPECT_NEAR(p.x, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 10.0f, 1e-5f);
    // One unit along the parent's own z is one unit of world x, so the parent moves to (1, 0, 10)
    // and carries the child to (3, 0, 10), the position it must keep when it is detached.
    parent.translate(Vec3(0, 0, 1));
    EXPECT_NEAR(parent.position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(parent.eulerAngles().y, 90.0f, 1e-3f);
    child.setParent(nullptr);
    EXPECT_NEAR(child.position().x, 3.0f, 1e-5f) << "re-parenting keeps the world position";
}

TEST(Prefabs, RecycledInstanceComesBackExactlyAsThePrefabMadeIt) {
    Scene scene;
    struct Spin : core::Behaviour {
        int speed = 5;
    };
    scene.registerPrefab("coin", [&scene](SceneObject& root) {
        root.setTag("coin");
        root.addSphere(Vec3(0), 0.6f, true);
        root.add<Spin>();
        scene.create("Coincon", &root);
    });
    SceneObject& first = scene.instantiate("coin", Vec3(0, 1, 5), core::Quat(1, 0, 0, 0));
    // a previous life renames the end coin, adds a box and changes its fields
    first.setName("coinend");
    first.addBox(Vec3(0), Vec3(1));
    first.collider(0)->setRadius(3.0f);
    first.get<Spin>()->speed = 99;
    scene.create("extra", &first);
    scene.destroy(first);
    scene.tick(kFrame);

    SceneObject& again = scene.instantiate("coin", Vec3(2.5f, 1, 9), core::Quat(1, 0, 0, 0));
    // The same address shows that the old storage was really taken again. Otherwise the checks
    // below would pass on a fresh object and prove nothing about leftovers.
    EXPECT_EQ(&again, &first) << "the freed storage is reused";
    EXPECT_EQ(again.name(), "coin");
    EXPECT_EQ(again.tag(), "coin");
    // One collider and one child: the box and "extra" from the previous life are gone, not merely
    // switched off.
    ASSERT_EQ(again.colliders().size(), 1u);
    EXPECT_FLOAT_EQ(again.collider(0)->radius(), 0.6f);
    EXPECT_TRUE(again.collider(0)->isTrigger());
    ASSERT_EQ(again.children().size(), 1u);
    EXPECT_EQ(again.children()[0]->name(), "Coincon");
    EXPECT_EQ(again.get<Spin>()->speed, 5);
    EXPECT_FLOAT_EQ(again.position().x, 2.5f);
}

// Coins, and copies that carry a body of their own (they join the physics world's bodies).
class PrefabRecycling : public ::testing::TestWithParam<bool> {};

TEST_P(PrefabRecycling, SteadyStateInstantiateAndDestroyAllocatesNothingFromTheHeap) {
    Scene scene;
    struct Spin : core::Behaviour {};
    const bool withBody = GetParam();
    scene.registerPrefab("coin", [&scene, withBody](SceneObject& root) {
        root.setTag("coin");
        root.addSphere(Vec3(0), 0.6f, true);
        if (withBody) root.addBody().useGravity = false;
        root.add<Spin>();
        scene.create("Coincon", &root);
    });
    std::vector<SceneObject*> coins;
    // Room for more than the 50 copies of a round, so this list never grows and does not add to
    // the heap count.
    coins.reserve(64);
    auto cycle = [&] {
        for (int i = 0; i < 50; ++i)
            scene.instantiate("coin", Vec3(0, 0, float(i)), core::Quat(1, 0, 0, 0));
        scene.tick(kFrame);
        coins.clear();
        // The roots are gathered first and destroyed afterwards, so the scene is not changed while
        // it is being walked. Only roots carry the tag; each "Coincon" goes with its parent.
        scene.forEachObject([&](SceneObject& o) {
            if (o.tag() == "coin") coins.push_back(&o);
        });
        for (SceneObject* c : coins)
            scene.destroy(*c);
        scene.tick(kFrame);
    };
    // Two rounds let the pools and lists reach the size they need. The third does the same work
    // and must find room for all of it.
    cycle();
    cycle();
    const std::size_t before = testsupport::heapAllocations();
    cycle();
    EXPECT_EQ(testsupport::heapAllocations(), before);
}

INSTANTIATE_TEST_SUITE_P(Prefabs, PrefabRecycling, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "WithABody" : "Pickup";
});

// Copies of prefabs of different shapes, made and destroyed in changing orders, each take the
// storage of an earlier copy of their own prefab, so what every object held fits again.
TEST(Prefabs, CopiesOfDifferentShapesAllocateNothingOnceEachHasBeenMade) {
    Scene scene;
    struct Spin : core::Behaviour {};
    const auto shape = [&scene](int parts) {
        // parts is captured by value because the prefab runs this long after shape has returned. A
        // coin has 4 objects (root, model, 2 parts) and a powerup 7.
        return [&scene, parts](SceneObject& root) {
            root.addSphere(Vec3(0), 0.6f, true);
            root.add<Spin>();
            SceneObject& model = scene.create("model", &root);
            for (int i = 0; i < parts; ++i)
                scene.create("part", &model).add<Spin>();
        };
    };
    scene.registerPrefab("coin", shape(2));
    scene.registerPrefab("powerup", shape(5));
    std::vector<core::ObjectRef> made;
    made.reserve(64);
    auto cycle = [&](int turn) {
        // Every third copy is a powerup, so each turn makes 16 of them and 32 coins. The turn
        // shifts where they fall, so the order changes but the totals do not.
        for (int i = 0; i < 48; ++i)
            made.push_back(
                &scene.instantiate((i + turn) % 3 == 0 ? "powerup" : "coin", Vec3(0), core::Quat(1, 0, 0, 0)));
        scene.tick(kFrame);
        // Even turns destroy the even places first, odd turns the odd ones. The second loop then
        // covers all places, including those already marked, whose handles resolve until the tick.
        for (std::size_t i = 0; i < made.size(); ++i) // every other one first, then the rest
            if (i % 2 == static_cast<std::size_t>(turn % 2)) scene.destroy(made[i]);
        for (std::size_t i = 0; i < made.size(); ++i)
            scene.destroy(made[i]);
        made.clear();
        scene.tick(kFrame);
    };
    // The two warm-up turns cover both destroy orders before the count is taken.
    cycle(0);
    cycle(1);
    const std::size_t before = testsupport::heapAllocations();
    for (int turn = 2; turn < 8; ++turn)
        cycle(turn);
    EXPECT_EQ(testsupport::heapAllocations(), before);
}

TEST(SceneReload, AskedForDuringAFrameHappensAtItsEnd) {
    Scene scene;
    struct GoesHome : core::Behaviour {
        bool stillHere = false;
        void Update() override {
            scene().reload([](Scene& s) { s.create("rebuilt"); });
            // Writes to a member after reload was called. If the reload ran at once, this
            // behaviour would already be freed here.
            stillHere = object().name() == "menu"; // the caller is not freed under it
        }
    };
    auto& caller = scene.create("menu").add<GoesHome>();
    bool* stillHere = &caller.stillHere;
    scene.build([] {});
    const ObjectRef menu = caller.object().ref();
    bool seen = false;
    struct Probe : core::Behaviour {
        bool* seen;
        bool* flag;
        Probe(bool& s, bool& f) : seen(&s), flag(&f) {}
        // Copies the flag in the same frame, after Update and before the reload at its end. Later
        // the pointer into the menu's behaviour would be dangling, so the result is kept in a
        // local of the test.
        void LateUpdate() override { *seen = *flag; }
    };
    scene.create("probe").add<Probe>(seen, *stillHere);
    scene.tick(kFrame);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(menu);
    EXPECT_NE(scene.find("rebuilt"), nullptr);
}

TEST(SceneReload, KeepsSurvivorsAndRebuildsTheRest) {
    std::vector<std::string> events; // outlives the scene, whose teardown still reports
    Scene scene;
    SceneObject& ads = scene.create("ads");
    ads.surviveReload = true;
    SceneObject& track = scene.create("track");
    track.add<Lifecycle>(events, "track");
    const ObjectRef adsRef = ads.ref(), trackRef = track.ref();
    scene.time().timeScale = 0.8f;
    // No tick follows before the checks: outside a frame, the reload is done when the call
    // returns.
    scene.reload([](Scene& s) { s.create("track"); });
    EXPECT_TRUE(adsRef);
    EXPECT_FALSE(trackRef);
    // The new object has the old one's name, so find succeeds while trackRef stays empty. A name
    // is found again after a reload, a handle is not.
    EXPECT_NE(scene.find("track"), nullptr);
    EXPECT_EQ(events.back(), "track:destroy");
    EXPECT_FLOAT_EQ(scene.time().timeScale, 0.8f);
}

TEST(SceneObjects, DelayedDestroyCountsScaledTime) {
    Scene scene;
    SceneObject& effect = scene.create("effect");
    const ObjectRef ref = effect.ref();
    scene.destroy(effect, 0.3f);
    // 0.3 s is 18 frames of 1/60 s. After 17 frames about 0.283 s have passed and the object must
    // still be there. The two ticks that follow, rather than one, leave room for rounding in the
    // summed time.
    for (int i = 0; i < 17; ++i)
        scene.tick(kFrame);
    EXPECT_TRUE(ref);
    scene.tick(kFrame);
    scene.tick(kFrame);
    EXPECT_FALSE(ref);
}

} // namespace
