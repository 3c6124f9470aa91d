// The menu's small widgets: the carousel's snap points, its snapping, its browsing by itself and
// the touch that starts that over; the scroll view the finger drags; the zero prefix of the HUD's
// numbers.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/engine/EngineSystems.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/Statics.hpp"
#include "core/ui/Widget.hpp"
#include "flow/BollEffcts.hpp"
#include "flow/ButtonExtension.hpp"
#include "flow/DonDestroi.hpp"
#include "flow/UiBoxEffct.hpp"
#include "flow/autoscale.hpp"
#include "flow/shader.hpp"
#include "flow/swipe_menu.hpp"
#include "game/Vocabulary.hpp"
#include "run/Playermuving.hpp"

namespace {

using core::SceneObject;
using core::Vec2;
using core::Vec3;

constexpr float kFrame = 1.0f / 60.0f;
// The view is 600 reference units wide, each item 200: a row of n items travels (n - 1) x 200.
constexpr float kViewWidth = 600.0f;
constexpr float kItemWidth = 200.0f;

// Holds a carousel wired by hand in a bare scene. The raw pointers are null until build() runs and
// point into the scene, so each test calls build() once, before anything else.
struct CarouselTest : ::testing::Test {
    core::Scene scene;
    core::ScrollView* view = nullptr;
    core::Scrollbar* bar = nullptr;
    swipe_menu* carousel = nullptr;
    int changes = 0;

    void build(int items) {
        core::installEngineSystems(scene);
        scene.build([&] {
            SceneObject& v = scene.create("view");
            view = &v.add<core::ScrollView>();
            view->size = Vec2(kViewWidth, kItemWidth);
            SceneObject& b = scene.create("bar", &v);
            bar = &b.add<core::Scrollbar>();
            SceneObject& row = scene.create("row", &v);
            // The row is wider than the view by exactly its travel: 3 items give 600 + 2 x 200 =
            // 1000, so 400 to scroll, while a single item gives 600 and nothing to scroll.
            row.add<core::Widget>().size = Vec2(kViewWidth + kItemWidth * static_cast<float>(items - 1), kItemWidth);
            for (int i = 0; i < items; ++i)
                scene.create("item" + std::to_string(i), &row).add<core::Widget>();
            carousel = &row.add<swipe_menu>();
            // Carousel and view share one scrollbar: snapping and dragging both show in its value,
            // and the row's place follows from it.
            carousel->scrollbar = &b;
            view->content = &row;
            view->scrollbar = &b;
            view->onValueChanged([this] { ++changes; });
        });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.tick(kFrame);
    }
    // The half rounds to the nearest frame. Without it, a quotient a hair under a whole number
    // would lose a frame, and the tests below stop within a few frames of a step.
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
    SceneObject& item(int i) { return *view->content->children()[static_cast<std::size_t>(i)]; }
    // Only sets the pointer, which stays held or released until the next call. The carousel
    // notices when a frame runs.
    void touch(bool held) { scene.input().setPointer(Vec2(540.0f, 960.0f), held); }
};

TEST_F(CarouselTest, ThreeItemsSnapAtNoughtHalfAndOneWithinAQuarter) {
    build(3);
    // Three items put the snap points 0.5 apart, so each one owns a quarter either side: 0.6 is
    // 0.1 from the middle point and belongs to item 1.
    carousel->scroll_pos = 0.6f; // within a quarter of the middle item
    frames(1);
    EXPECT_EQ(carousel->pos, (std::vector<float>{0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(carousel->posisi, 1);
    EXPECT_NEAR(bar->value(), 0.05f, 1e-6f) << "a tenth of the way from 0 to 0.5 in a frame";
    // At a tenth of the remaining way per frame, 0.5 x 0.9^121 is left by now, far below the
    // tolerance.
    frames(120);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-3f);
    EXPECT_NEAR(item(1).localScale().x, swipe_menu::kFullScale, 1e-3f);
    EXPECT_NEAR(item(0).localScale().y, swipe_menu::kSideScale, 1e-3f);
    EXPECT_EQ(item(2).localScale().z, 0.0f);

    // The border between the last two items is 0.75, midway between 0.5 and 1.
    carousel->scroll_pos = 0.76f; // past the quarter: the last item's
    frames(1);
    EXPECT_EQ(carousel->posisi, 2);
}

TEST_F(CarouselTest, OneItemIsLeftAlone) {
    build(1);
    // Neither 0.3 nor a scale of 2 is a value that snapping would leave behind, so any
    // interference with a lone item would show.
    bar->setValue(0.3f);
    item(0).setLocalScale(Vec3(2.0f));
    seconds(20.0f);
    EXPECT_EQ(carousel->pos, (std::vector<float>{0.0f}));
    EXPECT_EQ(bar->value(), 0.3f);
    EXPECT_EQ(item(0).localScale(), Vec3(2.0f));
    EXPECT_EQ(carousel->posisi, 0);
}

TEST_F(CarouselTest, ItBrowsesByItselfThereAndBackOnItsRoundTrip) {
    build(3);
    carousel->changeTime = 1e6f; // only the round trip moves it
    // The checks bracket each step. With a step due at 3 s, the first two fall at 2.9 and 3.1 s;
    // the next step is due at 3 + 10 + 3 = 16 s, checked at 15.9 and 16.3 s, and the turn back at
    // 29 s, checked at 29.3 s.
    seconds(2.9f);
    EXPECT_EQ(carousel->posisi, 0);
    seconds(0.2f);
    EXPECT_EQ(carousel->posisi, 1) << "one item on after 3 s";
    EXPECT_NEAR(carousel->scroll_pos, 0.5f, 1e-6f);
    seconds(12.8f);
    EXPECT_EQ(carousel->posisi, 1) << "it stays 10 s, then waits 3 s";
    seconds(0.4f);
    EXPECT_EQ(carousel->posisi, 2);
    seconds(13.0f);
    EXPECT_EQ(carousel->posisi, 1) << "and turns back from the last item";
}

TEST_F(CarouselTest, ATouchStartsTheWaitWithoutATouchAndTheRoundTripsWaitOver) {
    build(3);
    carousel->changeTime = 1.0f; // sooner than the round trip's step
    frames(1);
    touch(true);
    seconds(1.0f);
    EXPECT_EQ(carousel->timeSinceLast, 0.0f);
    touch(false);
    seconds(0.9f);
    EXPECT_EQ(carousel->posisi, 0) << "the touch started the wait over";
    seconds(0.2f);
    EXPECT_EQ(carousel->posisi, 1) << "one item on after the wait without a touch";
    EXPECT_LT(carousel->timeSinceLast, 0.2f) << "and the wait starts over from it";

    // Since the first press 1.0 + 0.9 + 0.2 seconds have passed, and the next 0.4 make 2.5.
    // Without a restart, the step would fall inside the second that follows the second touch; with
    // it, the step comes 3 s after that touch, within the last 2.2 s.
    carousel->changeTime = 1e6f; // now only the round trip moves it, 3 s after the first touch
    seconds(0.4f);
    touch(true); // half a second before the round trip's step
    frames(1);
    touch(false);
    seconds(1.0f);
    EXPECT_EQ(carousel->posisi, 1) << "the touch started the round trip's wait over";
    seconds(2.2f);
    EXPECT_EQ(carousel->posisi, 2);
}

TEST_F(CarouselTest, ADragMovesTheRowAndTellsTheViewsHandlersOnlyWhenItMoves) {
    build(4); // a row travelling 600
    frames(1);
    EXPECT_EQ(changes, 1) << "placed once when shown";
    // The row is 1200 wide and placed by its centre: at 300 its left end is at 300 - 600 = -300,
    // the left edge of a 600 wide view. A quarter of the 600 travel then brings it to 300 - 150 =
    // 150.
    EXPECT_FLOAT_EQ(view->content->localPosition().x, 300.0f) << "its left end at the view's left edge";
    frames(5);
    EXPECT_EQ(changes, 1);
    // On the 1080 x 1920 screen a pixel is a reference unit: 150 to the left is a quarter of the row.
    scene.input().setPointer(Vec2(600.0f, 960.0f), true);
    // The press needs a frame of its own, so that the drag has a starting point to measure the
    // next position from.
    frames(1);
    scene.input().setPointer(Vec2(450.0f, 960.0f), true);
    frames(1);
    EXPECT_NEAR(bar->value(), 0.25f, 1e-6f);
    EXPECT_FLOAT_EQ(view->content->localPosition().x, 150.0f);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(view->dragging());
    scene.input().setPointer(Vec2(450.0f, 960.0f), false);
    frames(1);
    EXPECT_FALSE(view->dragging());

    // A press outside the view drags nothing (and, held, keeps the carousel from snapping).
    scene.input().setPointer(Vec2(600.0f, 1500.0f), true);
    frames(1);
    // Read afresh instead of expecting 0.25: the frame after the release was free to start
    // snapping to a third, the nearest point of four items.
    const float held = bar->value();
    scene.input().setPointer(Vec2(300.0f, 1500.0f), true);
    frames(1);
    EXPECT_EQ(bar->value(), held);
}

// The prefix depends on the length alone and does not pad to a fixed width: a score gets four
// zeros up to two digits, then three, two, one and none; coins get three up to one digit, then
// two, one, one and none.
TEST(AutoscaleTest, ZerosGoInFrontByTheNumbersLength) {
    struct Case {
        const char* score;
        const char* shownScore;
        const char* coins;
        const char* shownCoins;
    } cases[] = {
        {"", "0000", "", "000"},
        {"7", "00007", "7", "0007"},
        {"99", "000099", "12", "0012"},
        {"123", "000123", "123", "0123"},
        {"1234", "001234", "1234", "01234"},
        {"12345", "012345", "12345", "12345"},
        {"123456", "123456", "123456", "123456"},
    };
    core::Scene scene;
    core::installEngineSystems(scene);
    autoscale& widths = scene.create("hud").add<autoscale>();
    core::Text& score = scene.create("score").add<core::Text>();
    core::Text& coins = scene.create("coins").add<core::Text>();
    widths.distance = &score.object();
    widths.valuecointxt = &coins.object();
    for (const Case& c : cases) {
        score.text = c.score;
        coins.text = c.coins;
        // Rewrites both texts in place, which is why each case first puts the bare numbers back.
        widths.toscale();
        EXPECT_EQ(score.text, c.shownScore);
        EXPECT_EQ(coins.text, c.shownCoins);
    }
}

// Playermuving::isplay is static and outlives a test's scene, so the statics are dealt with before
// every test.
struct EffectsTest : ::testing::Test {
    core::Scene scene;
    void SetUp() override {
        core::Statics::resetAll();
        Playermuving::registerStatics();
        core::installEngineSystems(scene);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.tick(kFrame);
    }
};

TEST_F(EffectsTest, SparksFlyOffAtADrawnSpeedNeverAlmostStillAndGoAfterASecondAndAHalf) {
    // A fixed seed keeps the draws the same on each run, so whether 200 sparks reach both ends of
    // the range is not left to chance.
    UiBoxEffct::seedSparks(3);
    // A spark destroys itself, so it is held by a reference that turns false then; a plain pointer
    // would dangle.
    std::vector<core::ObjectRef> sparks;
    for (int i = 0; i < 200; ++i) {
        SceneObject& spark = scene.create("spark");
        spark.setTag(tags::bum);
        sparks.push_back(&spark);
        spark.add<UiBoxEffct>();
    }
    frames(1);
    bool slowest = false, fastest = false;
    for (const core::ObjectRef& ref : sparks) {
        const auto& spark = *ref->get<UiBoxEffct>();
        for (const float speed : {spark.speedx, spark.speedy}) {
            EXPECT_TRUE(speed >= UiBoxEffct::kSlowest && speed <= UiBoxEffct::kFastest) << speed;
            EXPECT_FALSE(speed >= -1.0f && speed <= 1.0f) << speed;
            slowest = slowest || speed == UiBoxEffct::kSlowest;
            fastest = fastest || speed == UiBoxEffct::kFastest;
        }
        // A step a frame in its own axes, whatever the frame's length.
        EXPECT_EQ(ref->localPosition(), Vec3(spark.speedx, spark.speedy, 0.0f));
    }
    EXPECT_TRUE(slowest && fastest) << "the whole range is drawn";
    // With the first frame that makes 88, just short of the 90 in a second and a half; three more
    // pass it.
    frames(87); // 1.47 s
    EXPECT_TRUE(sparks.front());
    frames(3);
    for (const core::ObjectRef& ref : sparks)
        EXPECT_FALSE(ref);
}

TEST_F(EffectsTest, TheSpringMakesASparkOnItselfEveryDelay) {
    // The prefab adds nothing to the spark, so it stays where the spring made it and its position
    // can be compared.
    scene.registerPrefab("spark", [](SceneObject&) {});
    SceneObject& spring = scene.create(std::string(names::imgshow), nullptr, Vec3(5.0f, 6.0f, 0.0f));
    auto& effect = spring.add<UiBoxEffct>();
    effect.intance = "spark";
    effect.delay = 0.25f;
    // A delay of 0.25 s is 15 frames: nothing after 14, one spark at the 15th, a second at the
    // 30th.
    frames(14);
    EXPECT_TRUE(spring.children().empty());
    frames(1);
    ASSERT_EQ(spring.children().size(), 1u);
    EXPECT_EQ(spring.children()[0]->position(), spring.position());
    frames(15);
    EXPECT_EQ(spring.children().size(), 2u);
}

TEST_F(EffectsTest, TheBallGrowsAndTurnsForASecond) {
    SceneObject& ball = scene.create("ball");
    ball.add<BollEffcts>().speed = 3.0f;
    // Half a second at speed 3 adds 1.5 to the starting scale of 1. The 31 frames further down
    // take the ball just past its second.
    frames(30);
    EXPECT_NEAR(ball.localScale().x, 1.0f + 1.5f, 1e-3f);
    EXPECT_NEAR(ball.localScale().z, 1.0f + 1.5f, 1e-3f);
    EXPECT_NE(ball.localRotation(), core::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    const core::ObjectRef ref = &ball;
    frames(31);
    EXPECT_FALSE(ref);
}

TEST_F(EffectsTest, TheShadowFollowsTheRunnerOnTheGroundOrOnTheRoofsAndRestsOutsideARun) {
    SceneObject& runner = scene.create(std::string(names::Player), nullptr, Vec3(2.5f, 0.8f, 40.0f));
    runner.add<Playermuving>();
    SceneObject& blob = scene.create("shadow");
    blob.add<shader>().playertaget = &runner;
    frames(1);
    EXPECT_EQ(blob.position(), Vec3(0.0f)) << "no run: it rests";
    Playermuving::isplay = true;
    struct Case {
        // Only x and z are taken from the runner; y is one of two fixed heights. A height of
        // exactly 4 still counts as the ground.
        float height, shadowY;
    } cases[] = {{0.8f, shader::kGroundY}, {4.0f, shader::kGroundY}, {4.5f, shader::kRoofY}};
    for (const Case& c : cases) {
        runner.setPosition(Vec3(-2.5f, c.height, 55.0f));
        // Called directly, since a whole frame would also run the runner's own behaviour and could
        // move it from the place just set.
        blob.get<shader>()->Update();
        EXPECT_EQ(blob.position(), Vec3(-2.5f, c.shadowY, 55.0f)) << c.height;
    }
    Playermuving::isplay = false;
}

TEST_F(EffectsTest, AMarkedObjectOutlivesALoadingOfTheSceneAndOthersDoNot) {
    const core::ObjectRef kept = &scene.create("kept");
    kept->add<DonDestroi>();
    const core::ObjectRef gone = &scene.create("gone");
    // Both references are taken before the reload, so each tells afterwards whether its object
    // survived.
    scene.reload([](core::Scene& s) { s.create("rebuilt"); });
    EXPECT_TRUE(kept);
    EXPECT_FALSE(gone);
    EXPECT_NE(scene.findIncludingInactive("rebuilt"), nullptr);
}

TEST_F(EffectsTest, AButtonCallsItsHandlerWithItsOwnValue) {
    std::vector<std::string> opened;
    const std::function<void(const std::string&)> open = [&opened](const std::string& url) { opened.push_back(url); };
    auto& first = scene.create("first").add<core::Button>();
    auto& second = scene.create("second").add<core::Button>();
    ButtonExtension::AddEventListener(first, std::string("https://a.example"), open);
    ButtonExtension::AddEventListener(second, std::string("https://b.example"), open);
    // Clicked in the reverse order of registration, so the list shows that each button kept its
    // own address although both share one handler.
    second.click();
    first.click();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://b.example", "https://a.example"}));
}

} // namespace
