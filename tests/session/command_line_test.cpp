// The railyard binary as scripts and CI use it: options, the state dump and script failures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// Starts the built binary through the shell and checks what a caller sees: the exit status,
// stdout, stderr and the files it writes. A test puts together an argument string, often naming a
// file made by script(), and passes it to run() or runWith(), which return an Outcome read back
// from files in the test's own directory. Runs started by run() within one test share a data
// folder, so a later run meets what an earlier one saved. Expected frame numbers rest on 60 frames
// to a second of game time.
struct Outcome {
    // The value -1 means the command did not end by a normal exit; a real exit status is never
    // negative, so the two cannot be confused.
    int status = -1;
    std::string out;
    std::string err;
};

// Binary mode keeps the bytes exactly as written, which the UTF-8 checks depend on. A file that
// cannot be opened gives an empty string, so a missing file and an empty one look the same to the
// caller.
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
        // The process id and the test's name keep tests that run at the same time out of one
        // another's directories.
        dir = fs::temp_directory_path() / ("railyard-cli-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get used again, so a directory left by an earlier process could have this
        // very name; its saved data must not leak into the new test.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A second script with the same name in one test overwrites the first. Where several are
    // written before any of them is run, as in the table of bad inputs, they need different names.
    // The name also shows up in the error messages the tests look for.
    fs::path script(const std::string& text, const std::string& name = "test") {
        const fs::path p = dir / (name + ".script");
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before the path is handed to the binary.
        std::ofstream(p) << text;
        return p;
    }
    // Runs the binary with a fresh data folder, offline.
    Outcome run(const std::string& args) {
        // The arguments are pasted into a shell command as they are, so the caller must put quotes
        // around paths and empty values.
        return runWith("--data-dir '" + (dir / "data").string() + "' --offline " + args, "");
    }
    // Runs the binary with exactly these arguments, and `redirect` after its own of stdout and stderr.
    Outcome runWith(const std::string& args, const std::string& redirect) {
        // The shell applies redirections from left to right, so one given in `redirect` overrides
        // the two before it. The single quotes let a path hold a line break or odd bytes, but not
        // a single quote.
        const std::string cmd = std::string("'") + RAILYARD_BINARY + "' " + args + " >'" + (dir / "out").string() +
                                "' 2>'" + (dir / "err").string() + "' " + redirect;
        // This waits until the command is over, so both output files are complete when they are
        // read below. The result is a wait status, not an exit status, and has to be unpacked
        // first.
        const int raw = std::system(cmd.c_str());
        Outcome r;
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
    // 3 seconds at 60 frames a second make 180 frames.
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
    // The wait gives up after 0.5 s, which is 30 frames, so the message reports 30 as the actual
    // value, far short of 1000.
    const Outcome r = run("--headless --script '" + script("wait-until frame >= 1000 timeout 0.5\n").string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("timed out after 0.5"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("frame expected >= 1000, actual 30"), std::string::npos) << r.err;
}

TEST_F(CommandLine, BadInputIsOneClearLineAndANonZeroExit) {
    struct Case {
        const char* what;
        std::string args;
        const char* message;
        int status = -1; // -1: any but 0
    };
    // Opening a pipe for reading blocks while nobody writes to it, so the binary has to turn it
    // down by its file type or this test would hang.
    const fs::path pipe = dir / "pipe.script";
    ::mkfifo(pipe.c_str(), 0600);
    // One byte over 1 MiB, 1048577 in all. It is also a single line far over 4096 bytes, so the
    // message expected for it shows that the size limit is applied before the line limit.
    const std::string tooLong(1024 * 1024 + 1, '#');
    // The scripts are written while this table is being built, before the first case runs.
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
        {"seconds that are not a number", "--headless --seconds nan", "--seconds: wants a number of seconds", 2},
        {"seconds past the longest run", "--headless --seconds 1e18", "from 0 to 1000000, not \"1e18\"", 2},
        {"a negative seed", "--headless --seed -1 --seconds 1", "--seed: wants a whole number", 2},
        {"a seed past 64 bits", "--headless --seed 18446744073709551616 --seconds 1",
         "from 0 to 18446744073709551615, not", 2},
        {"an empty window size", "--headless --window '' --seconds 1", "--window wants WIDTHxHEIGHT", 2},
        {"a settings address the game does not download from", "--headless --settings-url ftp://yard.test/s.json",
         "--settings-url: wants an http:// or https:// address, not \"ftp://yard.test/s.json\"", 2},
        {"a fallback that is a file", "--headless --settings-url-backup file:///etc/passwd",
         "--settings-url-backup: wants an http:// or https:// address", 2},
        {"a trace to a full disk", "--headless --seconds 2 --trace /dev/full", "cannot write the trace to /dev/full",
         2},
        {"a dump to a full disk", "--headless --seconds 1 --dump-state /dev/full",
         "cannot write the state dump to /dev/full", 2},
        {"a recording to a full disk", "--headless --bot --seconds 2 --record /dev/full",
         "cannot write the recording to /dev/full", 2},
        {"a script that never ends", "--headless --script /dev/zero", "a script is a regular file", 2},
        {"a named pipe as the script", "--headless --script '" + pipe.string() + "'", "a script is a regular file", 2},
        {"a script over the size limit", "--headless --script '" + script(tooLong, "huge").string() + "'",
         "huge.script: the script is larger than 1 MiB", 2},
        {"a line over the length limit",
         "--headless --script '" + script(std::string(5000, 'x') + "\n", "longline").string() + "'",
         "longline.script:1: the line is longer than 4096 bytes", 2},
        {"a long unknown word", "--headless --script '" + script(std::string(4000, 'w') + "\n", "word").string() + "'",
         "... (4000 bytes)\"", 2},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_NE(r.status, 0) << c.what;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
        // One line break in total means one line of output, with no second message and no usage
        // text after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << ": " << r.err;
        EXPECT_TRUE(c.status == -1 || r.status == c.status) << c.what << ": exit " << r.status;
        EXPECT_LT(r.err.size(), 400u) << c.what << ": the line quotes what is wrong, not the whole input";
    }
}

TEST_F(CommandLine, ADumpToAClosedStandardOutputIsAnErrorNotASuccess) {
    const Outcome r = runWith("--data-dir '" + (dir / "data").string() +
                                  "' --offline --headless --seconds 1 "
                                  "--trace '" +
                                  (dir / "trace").string() + "' --dump-state -",
                              ">&-");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot write the state dump to -"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // A newly opened file gets the lowest free descriptor, so with stdout closed the trace file
    // could become descriptor 1 and receive the dump. The trace is asked for without statics, so
    // finding that key in it would give this away.
    EXPECT_EQ(readFile(dir / "trace").find("\"statics\""), std::string::npos) << "the dump went nowhere else";
}

// A saved string with bytes that are not UTF-8 (from a script or another program), a log line
// quoting a folder name with a line break, an expected value with bad bytes: the dump, the log and
// the messages still come out as valid UTF-8, one line each, and the saved bytes stay as they are.
TEST_F(CommandLine, TextLeavingTheProcessIsValidUtf8WhateverTheGameHolds) {
    // The bytes ff and fe never occur in UTF-8, and the rest is a terminal's clear-screen
    // sequence.
    const std::string bad = "\xff\xfe\x1b[2J";
    Outcome r = run("--headless --script '" +
                    script("set saved.nowcharacter \"" + bad + "\"\ndump -\nquit\n", "setbad").string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(nlohmann::json::accept(r.out)) << "the dump is valid UTF-8";

    r = run("--headless --seconds 0.5 --dump-state -");
    ASSERT_EQ(r.status, 0) << r.err << " (a later run with a dump)";
    EXPECT_TRUE(nlohmann::json::accept(r.out));
    r = run("--headless --script '" + script("expect saved.nowcharacter == \"" + bad + "\"\nquit\n", "keeps").string() +
            "'");
    EXPECT_EQ(r.status, 0) << "the saved string keeps its bytes: " << r.err;

    // The byte c3 opens a two-byte character, but "(" cannot be its second byte.
    r = run("--headless --script '" + script("expect saved.nowcharacter == \"\xc3(\"\n", "expectbad").string() + "'");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // dump() throws on a string that is not valid UTF-8, so it serves as the check here.
    EXPECT_NO_THROW((void)nlohmann::json(r.err).dump()) << "the message is valid UTF-8: " << r.err;

    // A regular file stands where a parent folder is needed, so the data folder cannot be created.
    // The run must still exit with 0 and print its dump.
    std::ofstream(dir / "plain") << "x";
    r = runWith("--data-dir '" + (dir / "plain" / "da\nta\xff").string() +
                    "' --offline --headless --seconds 0.1 "
                    "--dump-state -",
                "");
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json dump;
    ASSERT_NO_THROW(dump = nlohmann::json::parse(r.out));
    // The folder's name never breaks a line: one line when the trouble starts, one at the end for
    // the writes it cost.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << "two lines about the folder: " << r.err;
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // first line begins.
    EXPECT_EQ(r.err.rfind("[error] saved store: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("\n[error] saved store: "), std::string::npos) << r.err;
    // The line break and the bad byte are expected as visible escapes, a backslash with n and a
    // backslash with xff.
    EXPECT_NE(r.err.find("da\\nta\\xff"), std::string::npos) << r.err;
}

TEST_F(CommandLine, ScriptTimingAtAndAfterAndDumpToAFile) {
    const fs::path dumpFile = dir / "at2.json";
    const Outcome r =
        run("--headless --script '" +
            script("at 2.0 dump \"" + dumpFile.string() + "\"\nafter 0.5 expect frame == 150\nquit\n").string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // The dump at 2.0 s falls on frame 120. The 0.5 s after it adds 30 frames, hence the 150 in
    // the script.
    const nlohmann::json dump = nlohmann::json::parse(readFile(dumpFile));
    EXPECT_EQ(dump["frame"], 120);
}

// One line per frame; with --trace-statics each line holds the statics too, so a check of a
// static on every frame needs no dump per frame.
TEST_F(CommandLine, TraceWritesOneLinePerFrameWithTheStaticsWhenAsked) {
    // Both rounds write to the same trace file, so the second passes only if the binary replaces
    // the old content instead of adding to it.
    for (const bool statics : {false, true}) {
        SCOPED_TRACE(statics ? "--trace-statics" : "--trace alone");
        const Outcome r = run("--headless --seconds 0.5 --trace '" + (dir / "trace").string() + "'" +
                              (statics ? " --trace-statics" : ""));
        ASSERT_EQ(r.status, 0) << r.err;
        std::istringstream lines(readFile(dir / "trace"));
        std::string line;
        int n = 0;
        while (std::getline(lines, line)) {
            const nlohmann::json traced = nlohmann::json::parse(line);
            // Counting along with the lines proves that frames start at 1 and that none is skipped
            // or repeated.
            EXPECT_EQ(traced["frame"], ++n);
            EXPECT_EQ(traced.contains("statics"), statics);
            if (statics) {
                EXPECT_TRUE(traced["statics"]["Playermuving"].contains("speedmuving"));
            }
        }
        EXPECT_EQ(n, 30);
    }
    const Outcome alone = run("--headless --seconds 0.5 --trace-statics");
    EXPECT_EQ(alone.status, 2) << "statics in a trace that is not written: " << alone.err;
}

} // namespace
