// --record writes a run's input as a script; --script replays it frame for frame, so a session
// played by the autopilot ends, replayed, in the very same state.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "bot/InputRecorder.hpp"
#include "core/scene/Scene.hpp"
#include "support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the game binary headless and offline from a data folder of its own; returns the exit status.
int play(const fs::path& dir, const std::string& name, const std::string& args) {
    const std::string cmd =
        std::string("'") + RAILYARD_BINARY + "' --headless --offline --log-level warning --data-dir '" +
        (dir / (name + "-data")).string() + "' " + args + " >'" + (dir / (name + ".out")).string() + "' 2>&1";
    const int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(RecordReplay, ThreeMinutesOfAutopilotPlayReplayToTheSameFinalState) {
    testsupport::TempDir temp;
    const fs::path& dir = temp.path();
    // A script the recording plays along with: what it writes to the saved data is recorded too.
    std::ofstream(dir / "keys.script") << "set saved.key 5\nat 180 quit\n";
    const fs::path record = dir / "session.script";
    ASSERT_EQ(play(dir, "played",
                   "--seed 11 --bot --script '" + (dir / "keys.script").string() + "' --record '" + record.string() +
                       "' --dump-state '" + (dir / "played.json").string() + "'"),
              0)
        << readFile(dir / "played.out");
    const std::string script = readFile(record);
    EXPECT_NE(script.find(" set saved.key 5\n"), std::string::npos) << script;
    EXPECT_NE(script.find(" press "), std::string::npos) << "the autopilot pressed nothing";

    ASSERT_EQ(
        play(dir, "replayed",
             "--seed 11 --script '" + record.string() + "' --dump-state '" + (dir / "replayed.json").string() + "'"),
        0)
        << readFile(dir / "replayed.out");
    const std::string played = readFile(dir / "played.json");
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played, readFile(dir / "replayed.json"));
}

// Replayed with the options it was recorded with (the same --seconds too), a recording reaches its
// closing quit and exits 0 in the same state: its times are whole frames, which the replay's clock
// (a sum of single-precision frame times) meets in their own frames however long the run.
TEST(RecordReplay, ARecordingReplayedWithItsOwnOptionsEndsWellInTheSameState) {
    struct Case {
        int fps;
        int seconds;
        const char* quit; // the closing line
    } cases[] = {{60, 45, "at 45 quit\n"}, {50, 150, "at 150 quit\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        testsupport::TempDir temp;
        const fs::path& dir = temp.path();
        const std::string options =
            "--seed 3 --fps " + std::to_string(c.fps) + " --seconds " + std::to_string(c.seconds);
        const fs::path record = dir / "run.script";
        ASSERT_EQ(play(dir, "played",
                       options + " --bot --record '" + record.string() + "' --dump-state '" +
                           (dir / "played.json").string() + "'"),
                  0)
            << readFile(dir / "played.out");
        const std::string script = readFile(record);
        EXPECT_TRUE(script.ends_with(c.quit))
            << script.substr(script.size() - std::min<std::size_t>(script.size(), 80));
        ASSERT_EQ(play(dir, "replayed",
                       options + " --script '" + record.string() + "' --dump-state '" +
                           (dir / "replayed.json").string() + "'"),
                  0)
            << readFile(dir / "replayed.out");
        EXPECT_EQ(readFile(dir / "played.json"), readFile(dir / "replayed.json"));
    }
}

TEST(RecordReplay, AFrameWithTwoPointerEventsIsCountedAsInexact) {
    testsupport::TempDir temp;
    core::Scene scene;
    bot::InputRecorder recorder;
    ASSERT_TRUE(recorder.open(temp.path() / "r.script", {}));
    auto frame = [&](auto feed) {
        recorder.beforeFrame(scene);
        feed(scene.input());
        scene.tick(1.0f / 60.0f);
        recorder.afterFrame(scene);
    };
    frame([](core::Input& in) { in.setPointer({10.0f, 20.0f}, true); });
    frame([](core::Input& in) { in.setPointer({30.0f, 20.0f}, true); });
    frame([](core::Input&) {}); // held still: nothing to write
    frame([](core::Input& in) {
        in.setPointer({30.0f, 20.0f}, false);
        in.setPointer({30.0f, 20.0f}, true);
    });
    ASSERT_TRUE(recorder.finish(scene));
    EXPECT_EQ(recorder.inexactFrames(), 1);
    const std::string text = readFile(temp.path() / "r.script");
    EXPECT_NE(text.find("at 0 press 10 20\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" move 30 20\n"), std::string::npos) << text;
    EXPECT_EQ(recorder.linesWritten(), 4); // press, move, the inexact frame's event, quit
}

// A script played along with the recording: its lines that change the game are copied at the time
// they ran (in whole frames), whether they were written with "at", "after" or neither; the rest are
// left out.
TEST(RecordReplay, AScriptsLinesThatChangeTheGameAreCopiedAtTheTimeTheyRan) {
    testsupport::TempDir temp;
    core::Scene scene;
    bot::InputRecorder recorder;
    ASSERT_TRUE(recorder.open(temp.path() / "r.script", {}));
    const struct {
        const char* line;
        const char* copied; // empty: not copied
    } lines[] = {
        {"set saved.key 20", "set saved.key 20"},
        {"after 0.5 set saved.coin 3", "set saved.coin 3"},
        {"at 2 spawn Effects 0 1 +12", "spawn Effects 0 1 +12"},
        {"after 1   background", "background"},
        {"  after 0.25\tforeground", "foreground"},
        {"after 0.2 click btnplay", ""},
        {"at 3 expect runner.position.x == 2.5", ""},
        {"after 1 swipe left", ""},
    };
    std::vector<std::string> expected;
    for (const auto& l : lines) {
        for (int i = 0; i < 7; ++i) // each line runs a few frames after the one before
            scene.tick(1.0f / 60.0f);
        recorder.scriptLine(scene, l.line);
        if (*l.copied) {
            char at[64];
            std::snprintf(at, sizeof at, "at %.17g ", static_cast<double>(scene.time().frame) / 60.0);
            expected.push_back(at + std::string(l.copied));
        }
    }
    ASSERT_TRUE(recorder.finish(scene));
    std::istringstream text(readFile(temp.path() / "r.script"));
    std::vector<std::string> written;
    for (std::string row; std::getline(text, row);)
        if (!row.starts_with("#") && !row.ends_with(" quit")) written.push_back(row);
    EXPECT_EQ(written, expected);
}

TEST(RecordReplay, AFileThatCannotBeWrittenIsAnError) {
    testsupport::TempDir temp;
    const int status =
        play(temp.path(), "nowhere",
             "--bot --seconds 1 --record '" + (temp.path() / "no-such-folder" / "r.script").string() + "'");
    EXPECT_EQ(status, 2);
    EXPECT_NE(readFile(temp.path() / "nowhere.out").find("cannot write the recording"), std::string::npos);
}

} // namespace
