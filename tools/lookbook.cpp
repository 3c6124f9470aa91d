// Pictures of the game's looks for its documentation, drawn by the window's own renderer through
// SDL's offscreen driver at a phone's 1080 x 1920:
//
//   lookbook sheet FILE              every character of the shop's catalogue from the front, from
//                                    behind as it runs, and in its other poses, and every board
//   lookbook side-by-side A B FILE   two pictures of one size next to each other (before, after)
//
// Exit status 1 with one line on stderr when a picture cannot be made or read.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "content/CharacterModels.hpp"
#include "content/Visuals.hpp"
#include "core/anim/AnimParams.hpp"
#include "core/engine/EngineSystems.hpp"
#include "core/media/PictureDecode.hpp"
#include "core/scene/Camera.hpp"
#include "core/scene/Scene.hpp"
#include "core/ui/Widget.hpp"
#include "desktop/Frontend.hpp"
#include "desktop/Screenshot.hpp"
#include "game/Vocabulary.hpp"
#include "run/FigurePoses.hpp"

namespace {

using core::SceneObject;
using core::Vec3;
namespace palette = content::visuals::palette;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr float kFrame = 1.0f / 60.0f;
// Frames the poses are given to settle (a change of pose blends over a few).
constexpr int kSettleFrames = 12;

// The sheet's layout, in metres of an orthographic view 10 high: a column per character, a row
// for each way of seeing them, the boards along the bottom.
constexpr float kViewHalfHeight = 5.0f;
constexpr float kColumn = 1.35f;
constexpr float kFirstColumn = -2.03f;
enum class Seen { Standing, Running, OwnPose };
struct Row {
    float floor; // the height its figures stand at
    float turn;  // degrees about the vertical: 180 faces the viewer
    Seen seen;
};
constexpr Row kRows[] = {{2.7f, 180.0f, Seen::Standing}, {0.0f, 0.0f, Seen::Running}, {-2.8f, 150.0f, Seen::OwnPose}};
// The third row shows each character in a pose of its own: jumping, rolling, on a board, flying.
constexpr std::string_view kOwnPoses[] = {anim::jump, anim::nam, anim::van, anim::bay};
constexpr float kBoardRow = -4.3f;

constexpr core::MeshSource kFloor{[](core::MeshBuilder& b) { b.box(Vec3(0.0f), Vec3(1.0f), palette::concrete); }};

// A floor the row's figures stand on and cast their shadows on.
void addFloor(core::Scene& scene, float y) {
    SceneObject& floor = scene.create("floor", nullptr, Vec3(0.0f, y - 0.05f, 0.5f));
    const Vec3 size(7.0f, 0.1f, 3.0f);
    floor.addBox(Vec3(0.0f), size);
    content::visuals::addLook(floor, kFloor).stretch = size;
}

void addLabel(core::Scene& scene, std::string_view words, float x) {
    core::Text& label = scene.create("label").add<core::Text>();
    label.text = std::string(words);
    label.fontSize = 44.0f;
    label.size = core::Vec2(260.0f, 60.0f);
    label.anchorMin = label.anchorMax = core::Vec2(0.5f + x / (2.0f * kViewHalfHeight * kWidth / kHeight), 0.985f);
    label.colour = palette::titleGold;
}

int sheet(const char* file) {
    const desktop::FrontendSettings settings = desktop::FrontendSettings::unseen(kWidth, kHeight);
    std::string error;
    const auto frontend = desktop::Frontend::open(settings, error);
    if (!frontend) {
        std::fprintf(stderr, "lookbook: %s\n", error.c_str());
        return 1;
    }
    core::Scene scene(1);
    core::installEngineSystems(scene);
    frontend->attach(scene);
    scene.build([&] {
        core::Camera& lens = scene.create("camera", nullptr, Vec3(0.0f, 0.0f, -20.0f)).add<core::Camera>();
        lens.orthographic = true;
        lens.orthographicSize = kViewHalfHeight;
        lens.farClip = 60.0f;
        for (std::size_t c = 0; c < std::size(content::models::kCharacters); ++c) {
            const std::string_view name = content::models::kCharacters[c];
            const float x = kFirstColumn + kColumn * static_cast<float>(c);
            addLabel(scene, name, x);
            for (const Row& row : kRows) {
                SceneObject& model = scene.create(name, nullptr, Vec3(x, row.floor, 0.0f));
                model.setEulerAngles(Vec3(0.0f, row.turn, 0.0f));
                core::AnimParams& controller = model.add<core::AnimParams>();
                controller.setPoseRules(figureposes::kRunner);
                if (row.seen == Seen::Running) controller.setBool(anim::play, true);
                if (row.seen == Seen::OwnPose) controller.setBool(kOwnPoses[c], true);
                content::models::addCharacter(model, name);
                content::visuals::addShadow(model, content::visuals::kFigureShadow);
            }
        }
        for (const Row& row : kRows)
            addFloor(scene, row.floor);
        for (std::size_t b = 0; b < std::size(content::models::kBoards); ++b) {
            SceneObject& board = scene.create(content::models::kBoards[b], nullptr,
                                              Vec3(-1.5f + 1.5f * static_cast<float>(b), kBoardRow, 0.0f));
            board.setEulerAngles(Vec3(-25.0f, 35.0f, 0.0f));
            content::models::addBoard(board, content::models::kBoards[b]);
        }
    });
    // a first frame readies the view; the poses settle over the next ones
    for (int i = 0; i < kSettleFrames; ++i) {
        scene.tick(kFrame);
        if (!frontend->render(scene)) {
            std::fprintf(stderr, "lookbook: %s\n", frontend->error().c_str());
            return 1;
        }
        frontend->present();
    }
    if (!desktop::writePng(frontend->readPixels(), file, error)) {
        std::fprintf(stderr, "lookbook: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

std::optional<core::DecodedPicture> readPicture(const char* file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return core::decodePicture(bytes);
}

int sideBySide(const char* before, const char* after, const char* file) {
    const auto a = readPicture(before), b = readPicture(after);
    if (!a || !a->picture || !b || !b->picture) {
        std::fprintf(stderr, "lookbook: cannot read %s\n", !a || !a->picture ? before : after);
        return 1;
    }
    const core::Picture &left = *a->picture, &right = *b->picture;
    if (left.width != right.width || left.height != right.height) {
        std::fprintf(stderr, "lookbook: %s and %s are not of one size\n", before, after);
        return 1;
    }
    desktop::Pixels both;
    both.width = left.width * 2;
    both.height = left.height;
    both.rgba.resize(static_cast<std::size_t>(both.width) * static_cast<std::size_t>(both.height) * 4);
    const std::size_t row = static_cast<std::size_t>(left.width) * 4;
    for (int y = 0; y < left.height; ++y) {
        std::uint8_t* out = both.rgba.data() + static_cast<std::size_t>(y) * row * 2;
        std::memcpy(out, left.rgba.data() + static_cast<std::size_t>(y) * row, row);
        std::memcpy(out + row, right.rgba.data() + static_cast<std::size_t>(y) * row, row);
    }
    std::string error;
    if (!desktop::writePng(both, file, error)) {
        std::fprintf(stderr, "lookbook: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view what = argc > 1 ? argv[1] : "";
    if (what == "sheet" && argc == 3) return sheet(argv[2]);
    if (what == "side-by-side" && argc == 5) return sideBySide(argv[2], argv[3], argv[4]);
    std::fprintf(stderr, "usage: lookbook sheet FILE | lookbook side-by-side BEFORE AFTER FILE\n");
    return 2;
}
