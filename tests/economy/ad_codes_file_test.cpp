// The ad-codes file read by the menu, served by a local HTTP server: the nine lines and their
// breaks, "0" as nothing to show, the codes kept in the saved store, the rate-us button and the
// promotional icon decided once the picture has arrived, the button group moved to its centre,
// the picture put on the promotion's image, and files that are short, broken or missing.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "core/base/Log.hpp"
#include "core/engine/EngineSystems.hpp"
#include "core/platform/Platform.hpp"
#include "core/scene/Scene.hpp"
#include "core/services/HttpClient.hpp"
#include "core/services/SavedStore.hpp"
#include "core/services/ServicePollSystem.hpp"
#include "core/ui/Widget.hpp"
#include "economy/GoToUrl.hpp"
#include "economy/WebTextFileChecker.hpp"
#include "economy/fixGetAd.hpp"
#include "support/ScriptedPlatform.hpp"
#include "support/SettingsServer.hpp"
#include "support/TempDir.hpp"

namespace {

using core::SceneObject;

// A start away from the centre, so that a group moved to (0, 0, 0) and a group left alone give
// different answers in groupCentred().
constexpr core::Vec3 kGroupRaised{0.0f, 300.0f, 0.0f};
constexpr int kPictureSide = 4;

// The nine lines, with the picture at the test server's address.
std::string nineLines(const std::string& picture, const std::string& breakText = "\n") {
    // The order is the file's format. The first line is read as imgLink and the second as appLink,
    // the fourth to sixth are the banner, full-screen and video codes, the eighth is kept as
    // mydowanloadadsapp and the ninth as onoffadmob.
    const std::string lines[] = {
        picture, "https://example.org/app", "true", "ban-1", "full-1", "video-1", "true", "dl-1", "true"};
    std::string text;
    // The last line gets its break too, so the text ends with one and splitLines() finds a tenth,
    // empty piece after the nine.
    for (const std::string& line : lines)
        text += line + breakText;
    return text;
}

// One server and one store last for the whole test, while start() builds a new scene for each
// text. The raw pointers lead into the current scene and are good only until the next start() or
// TearDown(). A test calls start(), then settle(), then checks, and clears the store before it
// starts on another text.
struct AdCodesFile : ::testing::Test {
    testsupport::TempDir temp;
    testsupport::SettingsServer server;
    std::unique_ptr<core::Scene> scene;
    WebTextFileChecker* reader = nullptr;
    SceneObject* icon = nullptr;
    SceneObject* rateUs = nullptr;
    SceneObject* group = nullptr;
    core::Image* promotion = nullptr;

    void SetUp() override {
        testsupport::installScriptedPlatform().reachable = true;
        core::SavedStore::openInstance(temp.path());
        // The client is shared by the whole process, so an offline setting left by another test
        // has to be undone here.
        core::HttpClient::instance().setOffline(false);
        server.serve("/picture.bmp", testsupport::bitmap(kPictureSide, kPictureSide, 200, 40, 40), 200, "image/bmp");
        server.serve("/gone.bmp", "", 404, "image/bmp");
        server.serve("/missing.txt", "", 404, "text/plain");
        ASSERT_TRUE(server.start());
    }
    void TearDown() override {
        // The scene goes first, while the server and the store that its components work with are
        // still there.
        scene.reset();
        server.stop();
        core::SavedStore::closeInstance();
    }
    std::string url(const std::string& path) const { return server.url(path); }
    core::SavedStore& store() { return *core::SavedStore::instance(); }
    void clearStore() {
        // A copy of the contents is walked, so removing keys from the store does not disturb the
        // loop.
        const nlohmann::json kept = store().dumpAll();
        for (const auto& [key, value] : kept.items())
            ASSERT_TRUE(store().remove(key));
    }

    // The menu's part of the scene: the reader, the icon and the rate-us button (both shown by the
    // scene), the button group raised above its centre, the promotion's image.
    void start(const std::string& text, const std::string& fileAddress = "/codes.txt") {
        // Serving the same path again replaces the text of the case before. It is done before the
        // scene exists, so the reader cannot fetch the old one.
        server.serve("/codes.txt", text, 200, "text/plain");
        // The new scene is made before the old one is destroyed by the assignment. From here until
        // build() sets them again, the fixture's pointers lead to objects that are gone.
        scene = std::make_unique<core::Scene>();
        core::installEngineSystems(*scene);
        scene->addSystem(std::make_unique<core::ServicePollSystem>());
        scene->build([&] {
            reader = &scene->create(GoToUrl::kReaderObject).add<WebTextFileChecker>();
            reader->txtFileLink = url(fileAddress);
            icon = &scene->create("showicon");
            rateUs = &scene->create("botnrateus");
            group = &scene->create("maingui");
            group->setLocalPosition(kGroupRaised);
            reader->showicon = icon;
            reader->botnrateus = rateUs;
            reader->maingui = group;
            SceneObject& panel = scene->create("Admob");
            panel.add<fixGetAd>();
            SceneObject& image = scene->create(GoToUrl::kPictureObject, &panel);
            promotion = &image.add<core::Image>();
            // Nothing here ties the promotion to the reader: the two objects only carry the names
            // that GoToUrl declares for them, so those names must be used.
            image.add<GoToUrl>();
        });
    }
    // Frames, a millisecond of real time apart, until the text and the picture it names have
    // arrived or failed; then one more, as the frame rules run after an arrival.
    void settle() {
        // Running out of time is no failure by itself. The loop just ends, and the checks after
        // settle() report what did not arrive.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            scene->tick(1.0f / 60.0f);
            // An empty imgLink also describes a reader whose text has not come yet, so it counts
            // only together with LoadingTxtIsDone below. A failed picture ends the wait through
            // errorYes.
            const bool noPicture = reader->errorYes || reader->imgLink.empty();
            if (reader->LoadingTxtIsDone && (noPicture || reader->LoadingImageIsDone)) break;
            // The download runs in real time while the ticks are simulated, so the pause gives the
            // server time to answer.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        scene->tick(1.0f / 60.0f);
    }
    bool groupCentred() const { return group->localPosition() == core::Vec3{0.0f, 0.0f, 0.0f}; }
};

TEST_F(AdCodesFile, AWholeFileIsReadKeptAndShownAndItsPictureGoesOnThePromotion) {
    for (const char* breakText : {"\n", "\r", "\r\n"}) {
        // The second character tells the last two apart: in "\r\n" it is a line feed, in "\r" it
        // is the terminating zero.
        SCOPED_TRACE(::testing::Message() << "line break "
                                          << (breakText[0] == '\n' ? "LF"
                                              : breakText[1]       ? "CRLF"
                                                                   : "CR"));
        start(nineLines(url("/picture.bmp"), breakText));
        settle();
        EXPECT_FALSE(reader->errorYes);
        // This also shows that CR LF is one break. Counted as two, it would put an empty line
        // after the picture's address and appLink would be empty.
        EXPECT_EQ(reader->appLink, "https://example.org/app");
        EXPECT_EQ(reader->onoffadmob, "true");
        EXPECT_EQ(store().getString("banercode"), "ban-1");
        EXPECT_EQ(store().getString("fulladscode"), "full-1");
        EXPECT_EQ(store().getString("videoadscode"), "video-1");
        EXPECT_EQ(store().getString("mydowanloadadsapp"), "dl-1");
        EXPECT_EQ(store().getString("myrateusbtn"), "true");
        EXPECT_EQ(store().getString("onoffadmob"), "true");
        EXPECT_TRUE(rateUs->activeSelf());
        EXPECT_TRUE(icon->activeSelf());
        // The group stays raised only because the picture arrived and the switches are on; the
        // cases of the next test show what centres it.
        EXPECT_EQ(group->localPosition(), kGroupRaised);
        ASSERT_TRUE(reader->imageChnagedSuccessfully);
        ASSERT_TRUE(promotion->picture);
        EXPECT_EQ(promotion->size, (core::Vec2{kPictureSide, kPictureSide}));
        EXPECT_EQ(promotion->pivot, (core::Vec2{0.0f, 0.0f}));
        // The store outlives the scene. Without this the next round would find these values
        // already kept and pass without reading its own file.
        clearStore();
    }
}

TEST_F(AdCodesFile, TheLinesDecideTheButtonsTheGroupAndWhatIsKept) {
    struct Case {
        const char* name;
        std::string text;
        bool error;
        bool groupCentred;
        bool rateUsShown;
        bool iconShown;
        const char* bannerKept; // nullptr: not kept
        const char* switchKept;
    };
    const std::string picture = url("/picture.bmp");
    // In "no codes" lines four to six are empty, so no banner code is kept, and the false switches
    // hide the button and the icon. In "no ads network" only the ninth line is false, which is
    // enough to centre the group. In "picture gone" the codes are kept although errorYes is set,
    // because the text was read before the picture failed.
    const Case cases[] = {
        {"nothing to show", "0", true, true, true, true, nullptr, nullptr},
        {"no codes", picture + "\nhttps://x.org\nfalse\n\n\n\nfalse\ndl\ntrue", false, true, false, false, nullptr,
         "true"},
        {"no ads network", picture + "\nhttps://x.org\ntrue\nb\nf\nv\ntrue\ndl\nfalse", false, true, true, true, "b",
         "false"},
        // without a picture address the rules that wait for the picture never run
        {"no picture", "\nhttps://x.org\nfalse\nb\nf\nv\nfalse\ndl\ntrue", false, false, true, true, "b", "true"},
        // lines the file lacks read as empty: no codes, no switches
        {"two lines", picture + "\nhttps://x.org", false, true, false, false, nullptr, ""},
        {"picture gone", url("/gone.bmp") + "\nhttps://x.org\nfalse\nb\nf\nv\nfalse\ndl\ntrue", true, true, false,
         false, "b", "true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.text);
        settle();
        EXPECT_EQ(reader->errorYes, c.error);
        EXPECT_EQ(groupCentred(), c.groupCentred);
        EXPECT_EQ(rateUs->activeSelf(), c.rateUsShown);
        EXPECT_EQ(icon->activeSelf(), c.iconShown);
        EXPECT_EQ(store().has("banercode"), c.bannerKept != nullptr);
        if (c.bannerKept) {
            EXPECT_EQ(store().getString("banercode"), c.bannerKept);
        }
        // Presence and value are checked apart because "two lines" keeps the switch as an empty
        // text, which is not the same as a key that was never written.
        EXPECT_EQ(store().has("onoffadmob"), c.switchKept != nullptr);
        if (c.switchKept) {
            EXPECT_EQ(store().getString("onoffadmob"), c.switchKept);
        }
        EXPECT_FALSE(reader->imageChnagedSuccessfully && c.error);
        clearStore();
    }
}

TEST_F(AdCodesFile, AFileThatDoesNotArriveIsLoggedAndCentresTheGroup) {
    const core::LogCapture log;
    // The empty text goes to the usual path, but the reader is pointed at the address that answers
    // 404.
    start("", "/missing.txt");
    settle();
    EXPECT_TRUE(reader->errorYes);
    EXPECT_TRUE(groupCentred());
    EXPECT_FALSE(reader->startLoadImage);
    // Exactly one line, although settle() runs further frames after the failure.
    EXPECT_EQ(log.count("Error .. HTTP status 404"), 1u);
}

TEST_F(AdCodesFile, ThePromotionOpensItsLinkThroughThePlatform) {
    start(nineLines(url("/picture.bmp")));
    settle();
    promotion->object().get<GoToUrl>()->goToGamePage();
    reader->urladsapp();
    // Both ways in, the promotion's own component and the reader's method, open the file's second
    // line, once each.
    EXPECT_EQ(core::Platform::instance().openedUrls(),
              (std::vector<std::string>{"https://example.org/app", "https://example.org/app"}));
}

TEST_F(AdCodesFile, BadFilesEachCostOneLineAndNothingElse) {
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, std::string>> files; // name, text
    // The folder is listed at run time, so a file added to the corpus is tested without a change
    // here.
    for (const auto& entry : fs::directory_iterator(fs::path(RAILYARD_TEST_DIR) / "corpus" / "ad_codes_text")) {
        // Binary mode keeps the CR and LF bytes as they are in the file; translated breaks would
        // make it a different test.
        std::ifstream in(entry.path(), std::ios::binary);
        files.emplace_back(entry.path().filename().string(),
                           std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    files.emplace_back("empty", "");
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        const core::LogCapture log;
        start(text);
        settle();
        EXPECT_EQ(log.count("Found ... ==>"), 1u) << "one line says what came";
        // Whatever the breaks in a bad file, none may be left inside a field, since these hold
        // addresses and switch words.
        for (const std::string* field : {&reader->imgLink, &reader->appLink, &reader->onoffadmob})
            EXPECT_EQ(field->find_first_of("\r\n"), std::string::npos);
        clearStore();
    }
    // Past what a text download takes: refused as it comes.
    const core::LogCapture log;
    // Ten mebibytes without a single break. The refusal counts as a failed download, so the line
    // saying what came is not written.
    start(std::string(10 * 1024 * 1024, 'x'));
    settle();
    EXPECT_TRUE(reader->errorYes);
    EXPECT_EQ(log.count("Error .. "), 1u);
    EXPECT_EQ(log.count("Found ... ==>"), 0u);
}

TEST(AdCodesLines, BreaksAreCrLfCrOrLfAndAnEmptyTextHasNoLines) {
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(WebTextFileChecker::splitLines(""), Lines{});
    EXPECT_EQ(WebTextFileChecker::splitLines("a"), Lines{"a"});
    EXPECT_EQ(WebTextFileChecker::splitLines("a\r\nb\rc\nd"), (Lines{"a", "b", "c", "d"}));
    // The LF ends "a", the CR LF ends an empty line, and what follows the last break counts as a
    // line even when empty: two breaks, three lines.
    EXPECT_EQ(WebTextFileChecker::splitLines("a\n\r\n"), (Lines{"a", "", ""}));
    // Only CR followed by LF makes a pair. In the opposite order they are two breaks, again with
    // three lines.
    EXPECT_EQ(WebTextFileChecker::splitLines("\n\r"), (Lines{"", "", ""}));
}

} // namespace
