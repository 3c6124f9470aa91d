// What the window keeps between starts: the atlas of the common letters and the linked programs,
// taken back by the next start, which then draws exactly what the first drew; files cut short,
// altered or refused by the driver made again; a folder that cannot be written costing one log
// line and nothing else.

#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "DesktopFixture.hpp"
#include "core/base/Log.hpp"
#include "core/scene/Camera.hpp"
#include "core/scene/Model.hpp"
#include "core/ui/Widget.hpp"
#include "render/CacheFolder.hpp"

namespace desktoptest {
namespace {

namespace fs = std::filesystem;

// The programs a frame of the scene below builds: the widgets' shapes, pictures and text, and the
// 3D view's plain and textured looks and its sky.
constexpr int kPrograms = 6;

// A coin over a texture, so that the textures the view draws with are among what is kept.
constexpr core::MeshSource kBrickCoin{[](core::MeshBuilder& b) {
    b.cylinder(core::Vec3(0.0f), 1.0f, 1.0f, core::Paint(core::Colour(1.0f, 0.8f, 0.1f, 1.0f), core::Texture::Brick));
}};

std::vector<fs::path> keptFiles(const fs::path& folder, const std::string& suffix) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == suffix) out.push_back(entry.path());
    return out;
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class KeptBetweenStarts : public OffscreenWindow {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("railyard-kept-" + std::to_string(::getpid()) + "-" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
    }
    void TearDown() override {
        OffscreenWindow::TearDown();
        fs::remove_all(folder_);
    }

    // One start of the window on `folder`: a label on a card over a coin, drawn once.
    desktop::Pixels start(const fs::path& folder) {
        if (!open(540, 960, false, folder)) {
            ADD_FAILURE() << error();
            return {};
        }
        if (!built_) {
            build([&] {
                scene().create("camera").add<core::Camera>();
                core::SceneObject& coin = scene().create("coin");
                coin.setPosition(core::Vec3(0.0f, 0.0f, 8.0f));
                coin.add<core::Model>(kBrickCoin);
                core::Image& card = scene().create("card").add<core::Image>();
                card.size = core::Vec2(700.0f, 300.0f);
                card.colour = core::Colour(0.1f, 0.5f, 0.9f, 1.0f);
                core::Text& label = scene().create("label", &card.object()).add<core::Text>();
                label.size = core::Vec2(600.0f, 200.0f);
                label.fontSize = 90.0f;
                label.text = "Railyard 1234";
            });
            built_ = true;
        }
        return render();
    }
    desktop::Pixels start() { return start(folder_); }

    fs::path folder_;
    bool built_ = false;
};

TEST_F(KeptBetweenStarts, ASecondStartTakesBackTheProgramsTheLettersAndTheTexturesAndDrawsTheSame) {
    const desktop::Pixels first = start();
    EXPECT_EQ(frontend().programCache().loaded(), 0) << "nothing kept before the first start";
    ASSERT_EQ(keptFiles(folder_, ".program").size(), static_cast<std::size_t>(kPrograms));
    const std::vector<fs::path> letters = keptFiles(folder_, ".letters");
    const std::vector<fs::path> textures = keptFiles(folder_, ".textures");
    ASSERT_EQ(letters.size(), 1u);
    ASSERT_EQ(textures.size(), 1u);
    const auto bakedAt = fs::last_write_time(letters[0]);
    const auto madeAt = fs::last_write_time(textures[0]);

    const desktop::Pixels second = start();
    EXPECT_EQ(frontend().programCache().loaded(), kPrograms);
    EXPECT_EQ(fs::last_write_time(letters[0]), bakedAt) << "the kept letters are taken back, not baked again";
    EXPECT_EQ(fs::last_write_time(textures[0]), madeAt) << "the kept textures are taken back, not made again";
    EXPECT_TRUE(second.rgba == first.rgba) << "drawn as the first start drew";
    EXPECT_EQ(frontend().font().glyphsBaked(), render::FontAtlas::commonLetters().size());
}

// Each kind of damage is done to every kept file between a first start and a second; the second
// makes everything again and draws as the first did, and a third takes back what the second kept.
TEST_F(KeptBetweenStarts, KeptFilesCutShortAlteredOrRefusedAreMadeAgainAndDrawTheSame) {
    const desktop::Pixels first = start();
    struct Damage {
        const char* name;
        std::function<void(const fs::path&)> to;
    };
    const Damage damages[] = {
        {"cut short", [](const fs::path& f) { writeAll(f, readAll(f).substr(0, readAll(f).size() - 7)); }},
        {"a byte altered",
         [](const fs::path& f) {
             std::string bytes = readAll(f);
             bytes[bytes.size() / 2] ^= 0x5a;
             writeAll(f, bytes);
         }},
        {"bytes past its end", [](const fs::path& f) { writeAll(f, readAll(f) + "trailing"); }},
        // read as a file, a named pipe would hold the font's thread (and the window) for good
        {"a named pipe in its place",
         [](const fs::path& f) {
             fs::remove(f);
             ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0);
         }},
        // whole and unaltered, but not what the driver or the atlas can take
        {"a stranger's contents",
         [this](const fs::path& f) {
             render::CacheFolder(folder_).write(f.filename().string(), std::string("\x34\x12\0\0not a program", 17));
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        for (const char* suffix : {".program", ".letters", ".textures"})
            for (const fs::path& file : keptFiles(folder_, suffix))
                damage.to(file);
        const desktop::Pixels again = start();
        EXPECT_EQ(frontend().programCache().loaded(), 0);
        EXPECT_TRUE(again.rgba == first.rgba) << "drawn as the first start drew";
        start();
        EXPECT_EQ(frontend().programCache().loaded(), kPrograms) << "kept again";
    }
}

TEST_F(KeptBetweenStarts, AFolderThatCannotBeWrittenCostsOneLogLineAndTheWindowStillDraws) {
    const desktop::Pixels keptNowhere = start({});
    writeAll(folder_, "a file where the folder should be");
    core::LogCapture log;
    const desktop::Pixels pixels = start(folder_ / "railyard");
    EXPECT_EQ(log.count("nothing can be kept in"), 1u);
    EXPECT_EQ(frontend().programCache().loaded(), 0);
    EXPECT_TRUE(pixels.rgba == keptNowhere.rgba) << "drawn as a start that keeps nothing";
}

} // namespace
} // namespace desktoptest
