// The railyard binary as scripts and CI use it: options, the state dump and script failures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    // Stays -1 when the command did not exit normally, which no real exit status can equal.
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, so a missing output shows up in the
// caller's checks and not here.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class CommandLine : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // Process number and test name together keep tests that run in parallel out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("railyard-cli-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process numbers come round again, so a folder left by an interrupted run could carry old
        // saved data into this one.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writes a script into the test's folder and returns its path. The same name twice overwrites
    // the first file, so scripts that must exist side by side need different names. The stream is
    // a temporary, closed at the end of its statement, so the text is on disk before the binary
    // reads it.
    fs::path script(const std::string& text, const std::string& name = "test") {
        const fs::path p = dir / (name + ".script");
        std::ofstream(p) << text;
        return p;
    }
    // Runs the binary with a fresh data folder, offline.
    Outcome run(const std::string& args) {
        // The arguments go to the shell as they are, so callers put single quotes around paths
        // themselves. Output and errors go to separate files, which lets a test parse the one as
        // JSON and search the other. Several runs within one test share the data folder.
        const std::string cmd = std::string("'") + RAILYARD_BINARY + "' --data-dir '" + (dir / "data").string() +
                                "' --offline " + args + " >'" + (dir / "out").string() + "' 2>'" +
                                (dir / "err").string() + "'";
        const int raw = std::system(cmd.c_str());
        Outcome r;
        // std::system returns a wait status, not the exit code, so it has to be unpacked first.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = readFile(dir / "out");
        r.err = readFile(dir / "err");
        return r;
    }
};

TEST_F(CommandLine, HeadlessRunPrintsTheStateDumpAsJson) {
    const Outcome r = run("--headless --seconds 3 --dump-state -");
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json dump = nlohmann::json::parse(r.out);
    // Headless runs step 60 frames to the game's second: 3 seconds make 180 frames.
    EXPECT_EQ(dump["frame"], 180);
    EXPECT_NEAR(dump["time"].get<double>(), 3.0, 1e-3);
    EXPECT_EQ(dump["timeScale"], 1.0);
    for (const char* key : {"statics", "ui", "counts", "log"})
        EXPECT_TRUE(dump.contains(key)) << key;
    EXPECT_TRUE(dump["log"].is_array());
}

TEST_F(CommandLine, FailedExpectExitsOneNamingLinePathExpectedAndActual) {
    const Outcome r = run("--headless --script '" + script("# clock check\nexpect timeScale == 0.5\n").string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("test.script:2:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("timeScale expected == 0.5"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("actual 1.0"), std::string::npos) << r.err;
}

TEST_F(CommandLine, TimedOutWaitUntilFailsWithTheActualValue) {
    const Outcome r = run("--headless --script '" + script("wait-until frame >= 1000 timeout 0.5\n").string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("timed out after 0.5"), std::string::npos) << r.err;
    // Half a second is 30 frames, far short of 1000, so the wait can end only by its timeout and
    // the message must give the frame reached.
    EXPECT_NE(r.err.find("frame expected >= 1000, actual 30"), std::string::npos) << r.err;
}

TEST_F(CommandLine, BadInputIsOneClearLineAndANonZeroExit) {
    struct Case {
        const char* what;
        std::string args;
        const char* message;
    };
    const Case cases[] = {
        {"unknown option", "--headless --jump-high", "--jump-high"},
        {"missing script", "--headless --script '" + (dir / "none.script").string() + "'", "none.script"},
        {"malformed line", "--headless --script '" + script("quit\njmup now\n", "malformed").string() + "'",
         "malformed.script:2: unknown command \"jmup\""},
        {"bad expect", "--headless --script '" + script("expect frame ~ 3\n", "badop").string() + "'",
         "badop.script:1: usage"},
        {"no such path", "--headless --script '" + script("expect runner.positon.x == 0\n", "nopath").string() + "'",
         "actual (no such path in the state)"},
        {"bad window", "--headless --window 12 --seconds 1", "WIDTHxHEIGHT"},
        {"screenshot without its moment", "--screenshot shot.png", "--at"},
        {"screenshot of no window", "--headless --screenshot shot.png --at 1", "excludes"},
        {"set outside the saved data", "--headless --script '" + script("set runner.x 3\n", "badset").string() + "'",
         "only saved.KEY or statics.CLASS.FIELD can be set, not runner.x"},
        {"click on no button", "--headless --script '" + script("click nothing\n", "noclick").string() + "'",
         "no visible, interactable button named \"nothing\""},
    };
    // EXPECT is used rather than ASSERT so that one failing case does not hide those after it; the
    // label tells which one it was.
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_NE(r.status, 0) << c.what;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
        // Counting line ends holds the output to a single line: a usage text or a second message
        // after the right one would fail here.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << ": " << r.err;
    }
}

TEST_F(CommandLine, ScriptTimingAtAndAfterAndDumpToAFile) {
    const fs::path dumpFile = dir / "at2.json";
    // "at" counts from the start and "after" from the step before it: the dump falls on frame 120
    // (2.0 seconds) and the expect 30 frames later, on 150. There is no --seconds, so the script's
    // quit ends the run.
    const Outcome r =
        run("--headless --script '" +
            script("at 2.0 dump \"" + dumpFile.string() + "\"\nafter 0.5 expect frame == 150\nquit\n").string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json dump = nlohmann::json::parse(readFile(dumpFile));
    EXPECT_EQ(dump["frame"], 120);
}

TEST_F(CommandLine, TraceWritesOneLinePerFrame) {
    const Outcome r = run("--headless --seconds 0.5 --trace '" + (dir / "trace").string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(readFile(dir / "trace"));
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        // The counter rises before the comparison, so frames must start at 1 and follow one
        // another without gaps or repeats.
        EXPECT_EQ(nlohmann::json::parse(line)["frame"], ++n);
    }
    // Catches a trace that is empty or stops early, which the loop alone would let pass.
    EXPECT_EQ(n, 30);
}

} // namespace
