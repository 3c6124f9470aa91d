// Text leaving the process through the log: valid UTF-8 on one line, whatever a saved string, a
// server's answer or a folder name held.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "core/base/Log.hpp"

namespace {

TEST(LogText, BadBytesAndControlCodesAreEscapedAndTextStaysAsItIs) {
    struct Case {
        const char* what;
        std::string written;
        std::string shown;
    } cases[] = {
        {"plain text", "saved store: coin 12", "saved store: coin 12"},
        {"text in other scripts", "nhân vật \xe2\x9c\x93 キャラ", "nhân vật \xe2\x9c\x93 キャラ"},
        {"a line break", "one\ntwo\r\n", "one\\ntwo\\r\\n"},
        {"a tab and a terminal escape", "a\tb\x1b[31mred", "a\\tb\\u001b[31mred"},
        {"a NUL byte", std::string("a\0b", 3), "a\\u0000b"},
        {"a byte that is not UTF-8", "name \xff\xfe end", "name \\xff\\xfe end"},
        {"a cut-off sequence", "cut \xe2\x9c", "cut \\xe2\\x9c"},
        {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"a C1 control code", "next\xc2\x85line", "next\\u0085line"},
        {"a right-to-left override",
         "abc\xe2\x80\xae"
         "fdp.exe",
         "abc\\u202efdp.exe"},
        {"a line separator",
         "a\xe2\x80\xa8"
         "b",
         "a\\u2028b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(core::Log::printable(c.written), c.shown);
        // A fresh capture for each case, so the single line expected below is this case's own.
        core::LogCapture log;
        core::Log::error(c.written);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], c.shown) << "the kept line is the shown line";
        // nlohmann's dump() throws on invalid UTF-8 by default, so one raw byte left in a kept
        // line would lose the whole section.
        EXPECT_NO_THROW((void)nlohmann::json(log.lines()).dump()) << "the dump's log section serialises";
    }
}

} // namespace
