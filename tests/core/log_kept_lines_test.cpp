// The lines the log keeps for captures and the state dump: the newest ones, whole and in order,
// within their bounds, kept without allocating however long the game runs, and whole and once
// each when several threads write at the same time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "core/base/Log.hpp"
#include "support/HeapCounter.hpp"

namespace {

constexpr std::size_t kLineBound = 2000;
constexpr std::size_t kTextRoom = 256 * 1024;

// Line `i` of a run: its number first, then filler up to `length` bytes.
std::string numberedLine(std::size_t i, std::size_t length) {
    std::string line = "line " + std::to_string(i) + " ";
    line.resize(std::max(length, line.size()), static_cast<char>('a' + i % 26));
    return line;
}

TEST(LogKeptLines, TheNewestLinesAreKeptWholeAndInOrderWithinTheLineAndTextBounds) {
    struct Case {
        const char* what;
        std::size_t lines;
        std::size_t (*length)(std::size_t i);
    } cases[] = {
        {"short lines past the line bound", 2600, [](std::size_t) -> std::size_t { return 12; }},
        {"long lines of mixed lengths past the text room, wrapping around it several times", 3000,
         [](std::size_t i) -> std::size_t { return 1 + (i * 7919) % 1500; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::LogCapture log;
        std::vector<std::string> written;
        for (std::size_t i = 0; i < c.lines; ++i) {
            written.push_back(numberedLine(i, c.length(i)));
            core::Log::info(written.back());
        }
        const std::vector<std::string> kept = log.lines();
        ASSERT_FALSE(kept.empty());
        ASSERT_LE(kept.size(), kLineBound);
        EXPECT_EQ(core::Log::lastLines(kLineBound), kept) << "the dump and a capture read the same lines";
        const std::size_t first = written.size() - kept.size();
        std::size_t text = 0;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            ASSERT_EQ(kept[i], written[first + i]) << "kept line " << i;
            text += kept[i].size() + 1;
        }
        EXPECT_LE(text, kTextRoom);
        // Only as many of the oldest make way as the room needs: the bound that is reached is
        // nearly full (a wrap leaves at most one line's length unused at the end).
        const bool lineBoundReached = kept.size() == kLineBound;
        EXPECT_TRUE(lineBoundReached || text + 2 * 1501 > kTextRoom) << kept.size() << " lines, " << text << " bytes";
    }
}

TEST(LogKeptLines, ALineLongerThanTheTextRoomIsKeptCutToItAndTheNextLineAfterIt) {
    core::LogCapture log;
    const std::string huge(kTextRoom + 5000, 'x');
    core::Log::info(huge);
    core::Log::info("after the long one");
    const std::vector<std::string> kept = log.lines();
    ASSERT_EQ(kept.size(), 1u) << "the cut line fills the room, so the next one pushes it out";
    EXPECT_EQ(kept[0], "after the long one");

    core::LogCapture alone;
    core::Log::info(huge);
    ASSERT_EQ(alone.lines().size(), 1u);
    EXPECT_EQ(alone.lines()[0], huge.substr(0, kTextRoom - 1));
}

TEST(LogKeptLines, KeepingLinesAllocatesNothingInALongRun) {
    core::LogCapture log;
    char line[200];
    const auto write = [&](std::size_t i) {
        const int length = std::snprintf(line, sizeof line, "bar %zu ended at %zu.%03zu with item %s", i, i / 60,
                                         i % 1000, i % 3 == 0 ? "magnet" : "x2coin");
        core::Log::info(std::string_view(line, static_cast<std::size_t>(length)));
    };
    write(0);
    const std::size_t before = testsupport::heapAllocations();
    for (std::size_t i = 1; i < 3 * kLineBound; ++i)
        write(i);
    EXPECT_EQ(testsupport::heapAllocations() - before, 0u);
}

// Any thread may write: the start-up builds the session, bakes the font and makes the sounds on
// threads of their own.
TEST(LogKeptLines, LinesWrittenFromSeveralThreadsAtOnceAreEachKeptWholeAndOnce) {
    constexpr int kThreads = 4;
    constexpr int kLinesEach = 400; // all of them fit in the kept lines
    core::LogCapture log;
    std::latch start(kThreads); // all begin together
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([t, &start] {
            start.arrive_and_wait();
            for (int i = 0; i < kLinesEach; ++i)
                core::Log::info(numberedLine(static_cast<std::size_t>(t * kLinesEach + i), 40 + 10 * t));
        });
    for (std::thread& w : writers)
        w.join();
    std::vector<std::string> kept = log.lines();
    ASSERT_EQ(kept.size(), static_cast<std::size_t>(kThreads * kLinesEach));
    std::vector<std::string> written;
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kLinesEach; ++i)
            written.push_back(numberedLine(static_cast<std::size_t>(t * kLinesEach + i), 40 + 10 * t));
    std::sort(kept.begin(), kept.end());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(kept, written);
}

} // namespace
