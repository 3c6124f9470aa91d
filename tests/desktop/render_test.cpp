// What the window shows, read back pixel by pixel: widgets in their rects, hidden ones not at all,
// text inside its box, the reference frame's shape kept on any window, a coin where the camera
// should see it, the 3D scene in one instanced draw per material, nothing hiding what the camera
// follows, looks over the screens, short bursts, contact shadows on the solid below their casters.

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "DesktopFixture.hpp"
#include "core/scene/Camera.hpp"
#include "core/scene/Model.hpp"
#include "core/ui/Widget.hpp"
#include "core/ui/WidgetSystem.hpp"

namespace desktoptest {
namespace {

using core::Colour;
using core::Vec2;
using core::Vec3;

constexpr Colour kRed{0.9f, 0.1f, 0.1f, 1.0f};
constexpr Colour kGold{1.0f, 0.8f, 0.1f, 1.0f};
constexpr Colour kGrey{0.5f, 0.5f, 0.5f, 1.0f};

// Looks of a unit's size about their object's origin.
constexpr core::MeshSource kGoldBall{[](core::MeshBuilder& b) { b.sphere(Vec3(0.0f), Vec3(1.0f), kGold, 16, 8); }};
constexpr core::MeshSource kRedBox{[](core::MeshBuilder& b) { b.box(Vec3(0.0f), Vec3(0.4f), kRed); }};
constexpr core::MeshSource kRedCapsule{[](core::MeshBuilder& b) { b.capsule(Vec3(0.0f), 0.4f, 0.4f, kRed); }};
constexpr core::MeshSource kRedCylinder{[](core::MeshBuilder& b) { b.cylinder(Vec3(0.0f), 0.4f, 0.4f, kRed); }};
constexpr core::MeshSource kGlassBox{
    [](core::MeshBuilder& b) { b.box(Vec3(0.0f), Vec3(0.8f), Colour(1.0f, 1.0f, 1.0f, 0.3f)); }};
constexpr core::MeshSource kBrickBox{
    [](core::MeshBuilder& b) { b.box(Vec3(0.0f), Vec3(0.4f), core::Paint(kRed, core::Texture::Brick)); }};
// A grey slab 1 each way, stretched to the size of what it stands for.
constexpr core::MeshSource kGreySlab{[](core::MeshBuilder& b) { b.box(Vec3(0.0f), Vec3(1.0f), kGrey); }};
// A soft spot of shadow 1 across, the texture's spot filling it.
constexpr core::MeshSource kSpot{[](core::MeshBuilder& b) {
    const core::MeshBuilder::Frame centred(b, glm::translate(core::Mat4(1.0f), Vec3(-0.5f, 0.0f, -0.5f)));
    b.panel(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f), Vec3(1.0f, 0.0f, 1.0f), Vec3(1.0f, 0.0f, 0.0f),
            core::Paint(Colour(0.0f, 0.0f, 0.0f, 0.8f), core::Texture::SoftSpot, core::Vec2(1.0f)));
}};

core::PicturePtr whitePicture() {
    auto p = std::make_shared<core::Picture>();
    p->width = p->height = 2;
    p->rgba.assign(16, 255);
    return p;
}

// A widget of the given size in the middle of the screen.
template <class W> W& centred(core::Scene& scene, const char* name, Vec2 size, core::SceneObject* parent = nullptr) {
    W& w = scene.create(name, parent).add<W>();
    w.size = size;
    return w;
}

// A flat picture stretched over the whole screen.
core::Image& fullScreen(core::Scene& scene, const Colour& colour) {
    core::Image& full = scene.create("backdrop").add<core::Image>();
    full.anchorMin = Vec2(0.0f);
    full.anchorMax = Vec2(1.0f);
    full.size = Vec2(0.0f);
    full.colour = colour;
    return full;
}

int countColour(const desktop::Pixels& p, const Colour& c) {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            n += near(colourAt(p, x, y), c) ? 1 : 0;
    return n;
}

TEST_F(OffscreenWindow, FillImagesShowTheirFractionAsABarOrAClockwiseRing) {
    ASSERT_TRUE(open()) << error();
    core::FillImage* bar = nullptr;
    core::FillImage* ring = nullptr;
    build([&] {
        bar = &centred<core::FillImage>(scene(), "loadingbar", {800.0f, 60.0f});
        bar->object().setLocalPosition(Vec3(0.0f, 400.0f, 0.0f));
        bar->picture = whitePicture();
        bar->colour = kRed;
        bar->setFillAmount(0.5f);
        ring = &centred<core::FillImage>(scene(), "revivering", {400.0f, 400.0f});
        ring->object().setLocalPosition(Vec3(0.0f, -300.0f, 0.0f));
        ring->picture = whitePicture();
        ring->colour = kRed;
        ring->fillMethod = core::FillMethod::Radial;
        ring->setFillAmount(0.25f);
    });
    const desktop::Pixels p = render();

    // the bar: red from its left end to its middle, nothing after
    const core::Rect r = core::WidgetSystem::screenRect(scene(), *bar);
    const int row = static_cast<int>(r.centre().y);
    int lastRed = -1;
    for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max().x); ++x)
        if (near(colourAt(p, x, row), kRed)) lastRed = x;
    EXPECT_NEAR(lastRed, r.min.x + r.size.x * 0.5f, 1.5f);
    EXPECT_TRUE(near(colourAt(p, static_cast<int>(r.min.x) + 2, row), kRed));

    // the ring at a quarter: the quarter clockwise from the top, which is the top right
    const core::Rect q = core::WidgetSystem::screenRect(scene(), *ring);
    const Vec2 c = q.centre();
    const float d = q.size.x * 0.25f;
    EXPECT_TRUE(near(colourAt(p, int(c.x + d), int(c.y + d)), kRed)) << "top right is filled";
    for (const Vec2 corner : {Vec2(-d, d), Vec2(-d, -d), Vec2(d, -d)})
        EXPECT_FALSE(near(colourAt(p, int(c.x + corner.x), int(c.y + corner.y)), kRed)) << corner.x << " " << corner.y;
}

TEST_F(OffscreenWindow, AHiddenPanelDrawsNothingOfItselfOrItsChildren) {
    ASSERT_TRUE(open()) << error();
    core::SceneObject* panel = nullptr;
    build([&] {
        panel = &centred<core::Widget>(scene(), "panel", {600.0f, 600.0f}).object();
        centred<core::Image>(scene(), "picture", {300.0f, 300.0f}, panel).colour = kRed;
    });
    const desktop::Pixels shown = render();
    EXPECT_GT(countColour(shown, kRed), 1000) << "the shown panel's picture is drawn";

    const desktop::Pixels sky = [&] {
        panel->setActive(false);
        return render();
    }();
    EXPECT_EQ(countColour(sky, kRed), 0);
    // and nothing else of the panel either: the frame is the bare sky, top to bottom the same
    // colour along every row
    for (int y = 0; y < sky.height; y += 37)
        EXPECT_TRUE(near(colourAt(sky, 0, y), colourAt(sky, sky.width / 2, y), 0.01f)) << y;
}

TEST_F(OffscreenWindow, APanelStretchedOverItsParentOnlyGroupsAndDrawsNoCardOverIt) {
    ASSERT_TRUE(open()) << error();
    core::SceneObject* card = nullptr;
    build([&] { card = &centred<core::Widget>(scene(), "card", {600.0f, 600.0f}).object(); });
    const Colour alone = colourAt(render(), 270, 480);
    core::Widget* group = nullptr;
    build([&] {
        group = &scene().create("group", card).add<core::Widget>();
        group->anchorMin = Vec2(0.0f);
        group->anchorMax = Vec2(1.0f);
        group->size = Vec2(0.0f);
    });
    EXPECT_TRUE(near(colourAt(render(), 270, 480), alone, 0.01f)) << "the card is not drawn a second time";
    group->size = Vec2(-40.0f); // its own size: a card of its own inside the card
    EXPECT_FALSE(near(colourAt(render(), 270, 480), alone, 0.01f));
}

TEST_F(OffscreenWindow, TextIsDrawnInsideItsRectEvenWhenTooLongForIt) {
    ASSERT_TRUE(open()) << error();
    core::Text* text = nullptr;
    build([&] {
        text = &centred<core::Text>(scene(), "label", {500.0f, 120.0f});
        text->fontSize = 90.0f;
        text->text = "Điểm cao nhất: 123456789"; // longer than the box at this size
    });
    text->object().setActive(false);
    const desktop::Pixels before = render();
    text->object().setActive(true);
    const desktop::Pixels after = render();

    const core::Rect r = core::WidgetSystem::screenRect(scene(), *text);
    int inside = 0, outside = 0;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x) {
            if (near(colourAt(before, x, y), colourAt(after, x, y), 0.02f)) continue;
            const bool in = x >= r.min.x - 1 && x <= r.max().x + 1 && y >= r.min.y - 1 && y <= r.max().y + 1;
            (in ? inside : outside) += 1;
        }
    EXPECT_GT(inside, 800) << "the letters are drawn";
    EXPECT_EQ(outside, 0);
}

// A message that asks to wrap breaks between its words into rows of its own size, where an
// unwrapped one shrinks to one thin line; both stay inside their rect.
TEST_F(OffscreenWindow, AWrappedMessageBreaksIntoRowsAtItsSizeInsideItsRect) {
    ASSERT_TRUE(open()) << error();
    core::Text* text = nullptr;
    build([&] {
        text = &centred<core::Text>(scene(), "message", {500.0f, 400.0f});
        text->fontSize = 50.0f;
        text->text = "Railyard Run keeps your progress on this device and nowhere else";
    });
    text->object().setActive(false);
    const desktop::Pixels before = render();
    text->object().setActive(true);
    const core::Rect r = core::WidgetSystem::screenRect(scene(), *text);
    // The rows the letters take, and whether any letter left the rect.
    const auto drawn = [&](const desktop::Pixels& after, bool& outside) {
        int top = after.height, bottom = -1;
        outside = false;
        for (int y = 0; y < after.height; ++y)
            for (int x = 0; x < after.width; ++x) {
                if (near(colourAt(before, x, y), colourAt(after, x, y), 0.02f)) continue;
                top = std::min(top, y), bottom = std::max(bottom, y);
                outside |= x < r.min.x - 1 || x > r.max().x + 1 || y < r.min.y - 1 || y > r.max().y + 1;
            }
        return bottom - top + 1;
    };
    bool outside = false;
    const int oneLine = drawn(render(), outside);
    EXPECT_FALSE(outside);
    text->wrap = true;
    const int wrapped = drawn(render(), outside);
    EXPECT_FALSE(outside);
    EXPECT_GT(wrapped, 3 * oneLine) << "rows of the asked size, not one shrunk line";
}

// A letter shows its text's colour inside and a rim of dark ink around it, so that it reads on
// any backdrop.
TEST_F(OffscreenWindow, LettersAreFilledWithTheirColourAndRimmedInDarkInk) {
    ASSERT_TRUE(open()) << error();
    constexpr Colour kGrey{0.5f, 0.5f, 0.5f, 1.0f};
    build([&] {
        fullScreen(scene(), kGrey);
        core::Text& text = centred<core::Text>(scene(), "label", {600.0f, 400.0f});
        text.fontSize = 300.0f;
        text.text = "H";
        text.colour = kGold;
    });
    const desktop::Pixels p = render();
    int fill = 0, ink = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const Colour c = colourAt(p, x, y);
            fill += near(c, kGold) ? 1 : 0;
            ink += c.r < 0.2f && c.g < 0.2f && c.b < 0.25f ? 1 : 0;
        }
    EXPECT_GT(fill, 3000) << "the letter's body";
    EXPECT_GT(ink, 1500) << "its rim";
}

// Letters no screen had shown yet are baked as a frame is drawn and show in that frame; when they
// fill the text atlas it grows, and the letters already drawn come out exactly as before.
TEST_F(OffscreenWindow, LettersMetLaterShowAtOnceAndAGrowingAtlasKeepsTheLettersBefore) {
    ASSERT_TRUE(open()) << error();
    const auto label = [&](const char* name, float height, const std::string& words) {
        core::Text& t = centred<core::Text>(scene(), name, {1000.0f, 300.0f});
        t.anchorMin = t.anchorMax = Vec2(0.5f, height);
        t.fontSize = 120.0f;
        t.text = words;
        return &t;
    };
    core::Text *common = nullptr, *rare = nullptr;
    build([&] {
        common = label("common", 0.75f, "Wave 42");
        // a card between them, so each text is a run of its own, as on the game's screens
        centred<core::Image>(scene(), "card", {400.0f, 100.0f}).colour = kGold;
        rare = label("rare", 0.25f, "");
    });
    rare->object().setActive(false);
    const desktop::Pixels before = render();
    const core::Rect rareRect = core::WidgetSystem::screenRect(scene(), *rare);
    const auto inkInRare = [&](const desktop::Pixels& p) {
        int n = 0;
        for (int y = static_cast<int>(rareRect.min.y); y < static_cast<int>(rareRect.max().y); ++y)
            for (int x = static_cast<int>(rareRect.min.x); x < static_cast<int>(rareRect.max().x); ++x)
                n += near(colourAt(before, x, y), colourAt(p, x, y), 0.02f) ? 0 : 1;
        return n;
    };

    rare->object().setActive(true);
    rare->text = "Ж"; // a letter of no screen of the game: baked in this frame
    EXPECT_GT(inkInRare(render()), 300) << "a letter met for the first time shows in that frame";

    // the whole Cyrillic alphabet, capitals and small, does not fit in the first atlas
    const int heightBefore = frontend().font().height();
    rare->text = "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя";
    EXPECT_GT(inkInRare(render()), 300);
    ASSERT_GT(frontend().font().height(), heightBefore) << "the atlas grew";

    rare->object().setActive(false);
    const desktop::Pixels after = render();
    int differing = 0;
    for (std::size_t i = 0; i < after.rgba.size(); ++i)
        differing += after.rgba[i] != before.rgba[i] ? 1 : 0;
    EXPECT_EQ(differing, 0) << "the letters baked before the atlas grew are drawn as they were";
}

TEST_F(OffscreenWindow, TheGameScreenKeepsThePortraitShapeOnAnyWindow) {
    struct Case {
        int width, height;
        int screenX, screenWidth; // where the game's screen lies across the window
    };
    const Case cases[] = {{540, 960, 0, 540}, {1000, 1000, 218, 563}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        ASSERT_TRUE(open(c.width, c.height)) << error();
        if (!scene().findIncludingInactive("backdrop")) build([&] { fullScreen(scene(), kRed); });
        const desktop::Pixels p = render();
        const render::Viewport& v = frontend().viewport();
        EXPECT_EQ(v.x, c.screenX);
        EXPECT_EQ(v.width, c.screenWidth);
        EXPECT_EQ(v.height, c.height);
        EXPECT_NEAR(static_cast<float>(v.width) / static_cast<float>(v.height), 1080.0f / 1920.0f, 0.002f);
        EXPECT_EQ(scene().input().screenWidth(), v.width) << "the game sees its own screen, not the window";
        const int mid = c.height / 2;
        EXPECT_TRUE(near(colourAt(p, c.screenX, mid), kRed));
        EXPECT_TRUE(near(colourAt(p, c.screenX + c.screenWidth - 1, mid), kRed));
        if (c.screenX > 0) {
            EXPECT_TRUE(near(colourAt(p, c.screenX - 1, mid), desktop::Frontend::kBars));
            EXPECT_TRUE(near(colourAt(p, c.screenX + c.screenWidth, mid), desktop::Frontend::kBars));
        }
    }
}

class CameraView : public OffscreenWindow {
protected:
    void SetUp() override {
        ASSERT_TRUE(open()) << error();
        build([&] {
            camera_ = &scene().create("camera").add<core::Camera>();
            camera_->farClip = 100.0f;
            coin_ = &scene().create("coin");
            coin_->add<core::Model>(kGoldBall);
        });
    }
    // Where the camera shows a world point, in screen pixels.
    Vec2 onScreen(const Vec3& world) {
        const core::Vec4 clip =
            camera_->projectionMatrix(540.0f / 960.0f) * camera_->viewMatrix() * core::Vec4(world, 1);
        const Vec2 ndc = Vec2(clip) / clip.w;
        return (ndc * 0.5f + 0.5f) * Vec2(540.0f, 960.0f);
    }
    static bool gold(const Colour& c) { return c.r > 0.4f && c.b < 0.3f && c.r - c.b > 0.3f; }

    core::Camera* camera_ = nullptr;
    core::SceneObject* coin_ = nullptr;
};

TEST_F(CameraView, ACoinAheadOfTheCameraAppearsWhereTheCameraProjectsIt) {
    const Vec3 places[] = {{0.0f, 0.0f, 10.0f}, {3.0f, 0.0f, 10.0f}, {-2.0f, 4.0f, 20.0f}};
    for (const Vec3& at : places) {
        SCOPED_TRACE(testing::Message() << at.x << " " << at.y << " " << at.z);
        coin_->setPosition(at);
        const desktop::Pixels p = render();
        const Vec2 s = onScreen(at);
        EXPECT_TRUE(gold(colourAt(p, int(s.x), int(s.y))));
        // and nowhere far from there
        const Vec2 away = s + Vec2(s.x < 270.0f ? 150.0f : -150.0f, 0.0f);
        EXPECT_FALSE(gold(colourAt(p, int(away.x), int(away.y))));
    }
    coin_->setPosition(Vec3(0.0f, 0.0f, -10.0f));
    const desktop::Pixels behind = render();
    EXPECT_FALSE(gold(colourAt(behind, 270, 480))) << "a coin behind the camera is not drawn";
}

TEST_F(CameraView, LooksBeyondTheFarClipOrTheirLayersCullingDistanceAreNotDrawn) {
    coin_->setPosition(Vec3(0.0f, 0.0f, 60.0f));
    const auto centreIsGold = [&] {
        const desktop::Pixels p = render();
        return gold(colourAt(p, 270, 480));
    };
    EXPECT_TRUE(centreIsGold());
    coin_->layer = 5;
    camera_->layerCullDistances[5] = 40.0f;
    EXPECT_FALSE(centreIsGold()) << "its layer culls it at 40";
    camera_->layerCullDistances[5] = 0.0f;
    camera_->farClip = 50.0f;
    EXPECT_FALSE(centreIsGold()) << "beyond the far clip";
}

TEST_F(CameraView, ManyLooksOfManyMeshesAreDrawnInOneInstancedCallPerMaterial) {
    coin_->setActive(false);
    build([&] {
        const core::MeshSource* meshes[] = {&kRedBox, &kRedCapsule, &kRedCylinder};
        for (int i = 0; i < 300; ++i) {
            const float x = static_cast<float>(i % 20) * 0.2f - 2.0f, z = 15.0f + static_cast<float>(i / 20);
            core::SceneObject& o = scene().create("look");
            o.setPosition(Vec3(x, -2.0f, z));
            o.add<core::Model>(*meshes[i % 3]);
            if (i % 10 == 0) o.add<core::Model>(kGlassBox);
            if (i % 15 == 0) o.add<core::Model>(kBrickBox);
        }
    });
    render();
    // the solid looks, those over a texture, the sky and the see-through looks
    EXPECT_EQ(frontend().figures().sceneDrawCalls, 4);
    EXPECT_EQ(frontend().figures().looksDrawn, 300u + 30u + 20u);
}

// The meshes are packed as they are first drawn; one that does not fit the vertices' texture grows
// it, and every mesh packed before draws as it did.
TEST_F(CameraView, AMeshThatDoesNotFitGrowsTheAtlasAndTheMeshesBeforeItStillDraw) {
    static constexpr core::MeshSource kFineBall{
        [](core::MeshBuilder& b) { b.sphere(Vec3(0.0f), Vec3(1.0f), kRed, 256, 128); }}; // 196,608 vertices
    coin_->setPosition(Vec3(-1.0f, 0.0f, 8.0f));
    const Vec2 coin = onScreen(coin_->position());
    EXPECT_TRUE(gold(colourAt(render(), int(coin.x), int(coin.y))));
    core::SceneObject* ball = nullptr;
    build([&] {
        ball = &scene().create("ball");
        ball->setPosition(Vec3(1.0f, 0.0f, 8.0f));
        ball->add<core::Model>(kFineBall);
    });
    const desktop::Pixels p = render();
    EXPECT_TRUE(gold(colourAt(p, int(coin.x), int(coin.y)))) << "the coin packed before";
    const Vec2 at = onScreen(ball->position());
    const Colour red = colourAt(p, int(at.x), int(at.y));
    EXPECT_TRUE(red.r > 0.4f && red.g < 0.2f) << "the mesh that grew the atlas";
}

// A behaviour on a look that counts what the renderer tells it.
class Watcher : public core::Behaviour {
public:
    int shown = 0, hidden = 0;
    void OnBecameVisible() override { ++shown; }
    void OnBecameInvisible() override { ++hidden; }
};

TEST_F(CameraView, ALookHearsWhenItComesIntoViewAndWhenItLeaves) {
    Watcher& w = coin_->add<Watcher>();
    coin_->setPosition(Vec3(0.0f, 0.0f, 10.0f));
    render();
    render();
    EXPECT_EQ(w.shown, 1);
    EXPECT_EQ(w.hidden, 0);
    coin_->setPosition(Vec3(0.0f, 0.0f, -10.0f));
    render();
    EXPECT_EQ(w.hidden, 1);
    coin_->setPosition(Vec3(0.0f, 0.0f, 10.0f));
    render();
    EXPECT_EQ(w.shown, 2);
}

TEST_F(CameraView, AnOpaqueScreenOverTheWholeViewSparesDrawingTheViewButLooksStillHearTheyAreInView) {
    Watcher& w = coin_->add<Watcher>();
    coin_->setPosition(Vec3(0.0f, 0.0f, 10.0f));
    core::Image* backdrop = nullptr;
    build([&] { backdrop = &fullScreen(scene(), kRed); });
    struct Case {
        const char* what;
        float alpha, opacity;
        bool hides;
    };
    const Case cases[] = {
        {"opaque", 1.0f, 1.0f, true},
        {"a see-through colour", 0.6f, 1.0f, false},
        {"fading out", 1.0f, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backdrop->colour = Colour(kRed.r, kRed.g, kRed.b, c.alpha);
        backdrop->setOpacity(c.opacity);
        const desktop::Pixels p = render();
        EXPECT_EQ(frontend().figures().sceneDrawCalls == 0, c.hides);
        EXPECT_EQ(near(colourAt(p, 270, 480), kRed), c.hides) << "the coin shows through only what does not hide it";
    }
    EXPECT_EQ(w.shown, 1) << "in view under the screen as after it";
    EXPECT_EQ(w.hidden, 0);
}

// The game opens on a screen that hides the view: the view's programs are readied by the frame
// after it, and frames under such a screen leave the depth of the frames before them, which the
// next frame that shows the view must not see.
TEST_F(CameraView, TheViewShowsWholeAfterAScreenThatHidIt) {
    core::Image* backdrop = nullptr;
    build([&] { backdrop = &fullScreen(scene(), kRed); });
    const auto show = [&](bool hidden, float coinAhead) {
        backdrop->object().setActive(hidden);
        coin_->setPosition(Vec3(0.0f, 0.0f, coinAhead));
        const desktop::Pixels p = render();
        frontend().present();
        return colourAt(p, 270, 480);
    };
    EXPECT_TRUE(near(show(true, 4.0f), kRed)) << "the first screen";
    EXPECT_TRUE(gold(show(false, 4.0f))) << "the view after it";
    EXPECT_TRUE(near(show(true, 4.0f), kRed));
    EXPECT_TRUE(gold(show(false, 20.0f))) << "a coin farther than the one last seen still shows";
}

TEST_F(CameraView, TheOverlayDrawsCollidersInTheirTagsColourAndTheFrameFigures) {
    coin_->setPosition(Vec3(1.5f, 1.0f, 10.0f));
    core::SceneObject* bar = nullptr;
    build([&] {
        bar = &scene().create("barrier");
        bar->setTag("die");
        bar->setPosition(Vec3(0.0f, -1.0f, 8.0f));
        bar->addBox(Vec3(0.0f), Vec3(2.2f, 1.0f, 0.4f));
        // its look wraps the collider, as the track's looks wrap theirs
        bar->add<core::Model>(kGreySlab).stretch = Vec3(2.3f, 1.1f, 0.5f);
    });
    const Colour wire = render::Overlay::tagColour("die");
    EXPECT_FALSE(near(wire, render::Overlay::tagColour("coin"), 0.1f)) << "tags are told apart";
    EXPECT_EQ(countColour(render(), wire), 0) << "no wireframes without the overlay";
    frontend().showOverlay(true);
    const desktop::Pixels p = render();
    EXPECT_GT(countColour(p, wire), 100) << "the barrier's edges, over the look that wraps them";
    EXPECT_EQ(frontend().figures().sceneDrawCalls, 2) << "the solid looks and the sky";
    // the figures' corner at the top left is drawn over the sky
    EXPECT_FALSE(near(colourAt(p, 40, 930), colourAt(p, 500, 930), 0.05f));
}

TEST_F(CameraView, TheOverlayWidensForTheAutopilotsAimOnALastLine) {
    build([] {});
    frontend().showOverlay(true);
    const desktop::Pixels plain = render();
    // at 540 wide the figures' corner ends at 292 pixels; with the aim it reaches 442
    EXPECT_TRUE(near(colourAt(plain, 380, 930), colourAt(plain, 500, 930), 0.05f)) << "no aim, no wider corner";
    frontend().setOverlayNote("running: lane 2, jump in 0.40 s - no clean way");
    const desktop::Pixels aimed = render();
    EXPECT_FALSE(near(colourAt(aimed, 380, 930), colourAt(aimed, 500, 930), 0.05f)) << "the corner holds the aim";
}

// What the camera follows (the runner) is never hidden: a look that stands between them is seen
// through, and the runner's pixels keep most of its colour; with nothing to follow the same look
// hides it.
TEST_F(CameraView, ALookBetweenTheCameraAndWhatItFollowsLeavesItsPixelsVisible) {
    core::SceneObject* runner = nullptr;
    build([&] {
        runner = &scene().create("runner");
        runner->setPosition(Vec3(0.0f, 0.0f, 12.0f));
        runner->add<core::Model>(kRedBox).stretch = Vec3(6.0f); // 2.4 across
        core::SceneObject& train = scene().create("train");
        train.setPosition(Vec3(0.0f, 0.0f, 6.0f));
        train.add<core::Model>(kGreySlab).stretch = Vec3(4.0f, 4.0f, 2.0f);
    });
    coin_->setActive(false);
    const Vec2 at = onScreen(Vec3(0.0f, 0.0f, 12.0f));
    const auto runnerShows = [&] {
        const Colour c = colourAt(render(), int(at.x), int(at.y));
        return c.r > 0.45f && c.r > c.g + 0.2f;
    };
    EXPECT_FALSE(runnerShows()) << "nothing to follow: the train hides the runner";
    camera_->focus = runner;
    EXPECT_TRUE(runnerShows()) << "the train between is seen through";
    camera_->focus.reset();
    EXPECT_FALSE(runnerShows());
}

// A look that reaches nearer to the camera than it can show, or almost as near (a train passing
// the camera), is left out or faded for those frames rather than filling the view.
TEST_F(CameraView, ALookNearerToTheCameraThanItCanShowIsLeftOutOrFaded) {
    core::SceneObject* train = nullptr;
    build([&] {
        train = &scene().create("train");
        train->add<core::Model>(kGreySlab).stretch = Vec3(4.0f, 4.0f, 8.0f);
    });
    coin_->setPosition(Vec3(0.0f, 0.0f, 10.0f));
    const Vec2 at = onScreen(Vec3(0.0f, 0.0f, 10.0f));
    struct Case {
        const char* what;
        float nearFace; // how far in front of the camera the train's near face is
        bool coinShows;
    };
    const Case cases[] = {
        {"cut by the near clip", 0.2f, true}, {"just beyond the near clip", 0.7f, true}, {"well in view", 2.5f, false}};
    for (const Case& c : cases) {
        train->setPosition(Vec3(0.0f, 0.0f, c.nearFace + 4.0f));
        EXPECT_EQ(gold(colourAt(render(), int(at.x), int(at.y))), c.coinShows) << c.what;
    }
}

// A look drawn over the screens (the shop's figure, just in front of the camera, on the shop's
// opaque ground) is part of what the screen shows: drawn over a screen that hides the view, and
// never faded or left out for standing near the camera, as the same look in the yard is.
TEST_F(CameraView, ALookOverTheScreensShowsOverAScreenThatHidesTheViewAndIsNeverFaded) {
    static constexpr core::MeshSource kGoldBox{[](core::MeshBuilder& b) { b.box(Vec3(0.0f), Vec3(0.4f), kGold); }};
    core::Model* look = nullptr;
    core::Image* backdrop = nullptr;
    build([&] {
        core::SceneObject& figure = scene().create("figure");
        figure.setPosition(Vec3(0.0f, 0.0f, 0.7f)); // its near face 0.5 in front of the camera
        look = &figure.add<core::Model>(kGoldBox);
        backdrop = &fullScreen(scene(), kGrey);
    });
    coin_->setActive(false);
    const Vec2 at = onScreen(Vec3(0.0f, 0.0f, 0.7f));
    struct Case {
        const char* what;
        bool overTheScreens, screen;
        bool shows;
    };
    const Case cases[] = {{"in the yard, so near the camera it is faded", false, false, false},
                          {"over the screens", true, false, true},
                          {"over a screen that hides the view", true, true, true},
                          {"in the yard under that screen", false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        look->renderQueue = c.overTheScreens ? core::Model::kScreensQueue + 2 : core::Model::kGeometryQueue;
        backdrop->object().setActive(c.screen);
        const desktop::Pixels p = render();
        EXPECT_EQ(gold(colourAt(p, int(at.x), int(at.y))), c.shows);
        if (c.screen) {
            EXPECT_TRUE(near(colourAt(p, 20, 20), kGrey)) << "the screen around it";
        }
    }
}

// A short effect (a pickup's burst) grows from half its size and fades over its seconds from the
// frame it first shows, then is gone; shown again later, it plays from its start.
TEST_F(CameraView, ABurstGrowsAndFadesOverItsSecondsAndPlaysFromItsStartWhenShownAgain) {
    constexpr float kSeconds = 0.3f;
    core::SceneObject* spark = nullptr;
    build([&] {
        spark = &scene().create("spark");
        spark->setPosition(Vec3(0.0f, 0.0f, 10.0f));
        spark->add<core::Model>(kGoldBall).burstSeconds = kSeconds; // a ball 1 across
        spark->setActive(false);
    });
    coin_->setActive(false);
    const desktop::Pixels bare = render();
    const Vec2 centre = onScreen(Vec3(0.0f, 0.0f, 10.0f));
    const Vec2 rim = onScreen(Vec3(0.45f, 0.0f, 10.0f)); // beyond its first size, within its middle one
    const auto shows = [&](const desktop::Pixels& p, const Vec2& at) {
        return !near(colourAt(p, int(at.x), int(at.y)), colourAt(bare, int(at.x), int(at.y)), 0.05f);
    };
    const auto play = [&] {
        spark->setActive(true);
        const desktop::Pixels first = render();
        EXPECT_TRUE(shows(first, centre)) << "it shows at once";
        EXPECT_FALSE(shows(first, rim)) << "at half its size";
        desktop::Pixels later;
        for (float t = kFrame; t < kSeconds * 0.5f; t += kFrame)
            later = render();
        EXPECT_TRUE(shows(later, rim)) << "grown half way through";
        const auto fromBare = [&](const desktop::Pixels& p) {
            const Colour c = colourAt(p, int(centre.x), int(centre.y)),
                         b = colourAt(bare, int(centre.x), int(centre.y));
            return std::fabs(c.r - b.r) + std::fabs(c.g - b.g) + std::fabs(c.b - b.b);
        };
        EXPECT_LT(fromBare(later), fromBare(first) - 0.05f) << "and fading";
        for (float t = kSeconds * 0.5f; t < kSeconds + 2.0f * kFrame; t += kFrame)
            later = render();
        EXPECT_FALSE(shows(later, centre)) << "gone after its seconds";
    };
    {
        SCOPED_TRACE("first shown");
        play();
    }
    spark->setActive(false);
    render();
    {
        SCOPED_TRACE("shown again");
        play();
    }
}

// Pickups glint: the light on a shiny look changes as a glint sweeps over it now and then; on a
// matte one it stays as it is.
TEST_F(CameraView, AShinyLookGlintsNowAndThenAndAMatteOneDoesNot) {
    static constexpr core::MeshSource kShinyBall{
        [](core::MeshBuilder& b) { b.sphere(Vec3(0.0f), Vec3(1.0f), core::Paint(kGold).glinting(), 16, 8); }};
    build([&] { scene().create("shiny", nullptr, Vec3(-0.8f, 0.0f, 8.0f)).add<core::Model>(kShinyBall); });
    coin_->setPosition(Vec3(0.8f, 0.0f, 8.0f)); // matte
    const Vec2 shiny = onScreen(Vec3(-0.8f, 0.0f, 8.0f)), matte = onScreen(coin_->position());
    const auto light = [](const Colour& c) { return c.r + c.g + c.b; };
    float shinyLeast = 1e9f, shinyMost = -1e9f, matteLeast = 1e9f, matteMost = -1e9f;
    constexpr int kFramesBetween = 4; // three seconds of samples: a glint comes by in less
    for (int sample = 0; sample < 45; ++sample) {
        for (int f = 1; f < kFramesBetween; ++f)
            step();
        const desktop::Pixels p = render();
        const float s = light(colourAt(p, int(shiny.x), int(shiny.y))),
                    m = light(colourAt(p, int(matte.x), int(matte.y)));
        shinyLeast = std::min(shinyLeast, s);
        shinyMost = std::max(shinyMost, s);
        matteLeast = std::min(matteLeast, m);
        matteMost = std::max(matteMost, m);
    }
    EXPECT_GT(shinyMost - shinyLeast, 0.15f) << "a glint came by";
    EXPECT_LT(matteMost - matteLeast, 0.02f) << "the matte look's light stays";
}

// A contact shadow lies on the highest solid under its caster: on a roof under the caster, not on
// the ground under the roof; it darkens what it lies on there and nowhere else.
TEST_F(CameraView, AContactShadowFallsOnTheSolidUnderItsCaster) {
    core::SceneObject* caster = nullptr;
    build([&] {
        camera_->object().setPosition(Vec3(0.0f, 6.0f, 0.0f));
        camera_->object().setEulerAngles(Vec3(60.0f, 0.0f, 0.0f));
        core::SceneObject& ground = scene().create("ground");
        ground.setPosition(Vec3(0.0f, -0.5f, 8.0f));
        ground.addBox(Vec3(0.0f), Vec3(20.0f, 1.0f, 20.0f));
        ground.add<core::Model>(kGreySlab).stretch = Vec3(20.0f, 1.0f, 20.0f);
        core::SceneObject& roof = scene().create("roof");
        roof.setPosition(Vec3(1.5f, 1.0f, 4.0f));
        roof.addBox(Vec3(0.0f), Vec3(2.0f, 2.0f, 2.0f));
        roof.add<core::Model>(kGreySlab).stretch = Vec3(2.0f);
        caster = &scene().create("caster");
        caster->add<core::Model>(kSpot).onFloor = true;
    });
    coin_->setActive(false);
    const desktop::Pixels bare = [&] {
        caster->setActive(false);
        return render();
    }();
    caster->setActive(true);
    struct Case {
        const char* over;
        Vec3 caster, floor; // where the caster is, and the top it stands over
    };
    const Case cases[] = {{"the ground", {-1.2f, 0.5f, 4.0f}, {-1.2f, 0.0f, 4.0f}},
                          {"the roof", {1.5f, 2.6f, 4.0f}, {1.5f, 2.0f, 4.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.over);
        caster->setPosition(c.caster);
        const desktop::Pixels shaded = render();
        const Vec2 spot = onScreen(c.floor);
        EXPECT_LT(colourAt(shaded, int(spot.x), int(spot.y)).r, colourAt(bare, int(spot.x), int(spot.y)).r - 0.1f)
            << "darker under the caster";
        const Vec2 beside = onScreen(c.floor + Vec3(0.0f, 0.0f, -0.9f));
        EXPECT_TRUE(
            near(colourAt(shaded, int(beside.x), int(beside.y)), colourAt(bare, int(beside.x), int(beside.y)), 0.03f))
            << "and the same a little way off";
    }
    // over the roof, the ground beside the roof is as it was
    const Vec2 ground = onScreen(Vec3(-0.1f, 0.0f, 4.0f));
    EXPECT_TRUE(
        near(colourAt(render(), int(ground.x), int(ground.y)), colourAt(bare, int(ground.x), int(ground.y)), 0.03f));
}

TEST_F(OffscreenWindow, TheShadersRunOnOpenGlEs3AsPhonesHaveIt) {
    if (!open(540, 960, true)) GTEST_SKIP() << "no OpenGL ES 3.0 context here: " << error();
    build([&] {
        scene().create("camera").add<core::Camera>();
        core::SceneObject& coin = scene().create("coin");
        coin.setPosition(Vec3(0.0f, 0.0f, 8.0f));
        coin.add<core::Model>(kGoldBall);
        centred<core::Image>(scene(), "badge", {200.0f, 200.0f}).object().setLocalPosition(Vec3(0, 700, 0));
        scene().findIncludingInactive("badge")->get<core::Image>()->colour = kRed;
    });
    const desktop::Pixels p = render();
    const Colour centre = colourAt(p, 270, 480);
    EXPECT_TRUE(centre.r > 0.4f && centre.b < 0.3f) << "the capsule is lit gold";
    EXPECT_TRUE(near(colourAt(p, 270, 480 + 350), kRed)) << "the widget is drawn";
    frontend().showOverlay(true);
    render();
    EXPECT_TRUE(frontend().overlayShown()) << "the overlay's program is built on its first showing";
}

} // namespace
} // namespace desktoptest
