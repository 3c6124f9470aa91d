// Settings records from JSON: exact member names, absent members as false/0/empty, a wrong type
// failing its record, and documents applied in order without losing what came before a failure.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/Log.hpp"
#include "core/services/JsonRecord.hpp"

namespace {

using core::JsonRecord;
using core::JsonRecordError;
using nlohmann::json;

// Reads small records from JSON and checks both the values and the errors. A record type offers
// readFields, which asks a JsonRecord for its members one by one; JsonRecord::read builds the
// record that way and throws JsonRecordError when a type is wrong. The later test goes through
// apply, which hands a document to a list of steps in order, stops at the first failure and
// reports how many steps succeeded. Entry is the smaller record, used alone and nested inside
// Settings::entries.
struct Entry {
    std::string name;
    bool show_title = false;
    void readFields(const JsonRecord& r) {
        r.member("name", name);
        r.member("show_title", show_title);
    }
};

// Covers plain values, a list of records and a list of numbers. The order in readFields counts:
// version is read before text, and the last check below relies on it.
struct Settings {
    bool enabled = false;
    int version = 0;
    float ratio = 0.0f;
    std::string text;
    std::vector<Entry> entries;
    std::vector<int> numbers;
    void readFields(const JsonRecord& r) {
        r.member("enabled", enabled);
        r.member("version", version);
        r.member("ratio", ratio);
        r.member("text", text);
        r.member("entries", entries);
        r.member("numbers", numbers);
    }
};

TEST(JsonRecordTest, MembersMapByExactNameAndAbsentOnesReadAsNothing) {
    // "Version": 99 and "extra" are decoys: an unmatched name is passed over without an error. The
    // second entry is {}, so it reads as an empty name and false.
    const Settings s = JsonRecord::read<Settings>(
        json::parse(R"({"enabled": true, "version": 12, "ratio": 0.5, "text": "hi", "Version": 99,
                        "entries": [{"name": "a", "show_title": true}, {}], "numbers": [1, 2], "extra": [1]})"),
        "settings");
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.version, 12) << "names are case-sensitive";
    EXPECT_FLOAT_EQ(s.ratio, 0.5f);
    EXPECT_EQ(s.text, "hi");
    ASSERT_EQ(s.entries.size(), 2u);
    EXPECT_EQ(s.entries[0].name, "a");
    EXPECT_TRUE(s.entries[0].show_title);
    EXPECT_EQ(s.entries[1].name, "");
    EXPECT_FALSE(s.entries[1].show_title);
    EXPECT_EQ(s.numbers, (std::vector<int>{1, 2}));

    // Reading replaces the whole record: whatever a member held before, absent reads as nothing.
    Settings old;
    old.enabled = true;
    old.version = 5;
    old.text = "configured";
    old.entries.resize(3);
    // null counts like an absent member rather than a wrong type, and the integer 2 is accepted
    // for a float.
    old = JsonRecord::read<Settings>(json::parse(R"({"ratio": 2, "text": null})"), "settings");
    EXPECT_FALSE(old.enabled);
    EXPECT_EQ(old.version, 0);
    EXPECT_EQ(old.text, "");
    EXPECT_TRUE(old.entries.empty());
    EXPECT_FLOAT_EQ(old.ratio, 2.0f);
}

TEST(JsonRecordTest, AWrongTypeFailsTheRecordNamingTheMember) {
    // 3000000000 is above 2147483647, the largest 32-bit int, so it fails for range and not for
    // type. Messages carry the path to the value, with an index inside a list:
    // settings.entries[0].show_title.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"enabled": "yes"})", "settings.enabled: expected a boolean, found string"},
        {R"({"enabled": 1})", "settings.enabled: expected a boolean, found number"},
        {R"({"version": 1.5})", "settings.version: expected an integer, found number"},
        {R"({"version": "9"})", "settings.version: expected an integer, found string"},
        {R"({"version": 3000000000})", "settings.version: 3000000000 does not fit an integer"},
        {R"({"ratio": true})", "settings.ratio: expected a number, found boolean"},
        {R"({"text": 5})", "settings.text: expected a string, found number"},
        {R"({"entries": {}})", "settings.entries: expected an array, found object"},
        {R"({"entries": [{"name": "a"}, 7]})", "settings.entries[1]: expected an object, found number"},
        {R"({"entries": [{"show_title": "no"}]})", "settings.entries[0].show_title: expected a boolean"},
        {R"([1, 2])", "settings: expected an object, found array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            JsonRecord::read<Settings>(json::parse(c.text), "settings");
            ADD_FAILURE() << "read without an error";
        } catch (const JsonRecordError& e) {
            // A substring match, so a message may say more than the case lists.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// The shape of the remote settings: records applied one after another from one document.
struct Applied {
    Settings first;
    Settings second;
    Entry third;
};

// Steps assign only after read has returned, so one that throws leaves its target as it was. The
// third takes element 1, the second item of the list, so a one-item list fails. Returns how many
// steps were applied.
std::size_t apply(const std::string& text, Applied& into) {
    return JsonRecord::applyText(
        text, "settings",
        {[&](const json& doc) { into.first = JsonRecord::read<Settings>(JsonRecord(doc, "").record("first")); },
         [&](const json& doc) { into.second = JsonRecord::read<Settings>(JsonRecord(doc, "").record("second")); },
         [&](const json& doc) { into.third = JsonRecord::read<Entry>(JsonRecord(doc, "").element("list", 1)); }});
}

// Distinct starting values, so a test can tell a record left alone from one that was read as
// empty.
Applied configured() {
    Applied a;
    a.first.text = "configured first";
    a.second.text = "configured second";
    a.second.version = 7;
    a.third.name = "configured third";
    return a;
}

TEST(JsonRecordTest, AFailingRecordKeepsThoseBeforeItAndSkipsTheRest) {
    struct Case {
        const char* name;
        const char* text;
        // Steps that succeeded before the first failure: a wrong type in second gives 1, and third
        // is skipped although its list is good. Text that does not parse gives 0, even when only
        // the 1e400 inside second is at fault.
        std::size_t applied;
        const char* first;
        const char* second;
        const char* third;
        // Null means that nothing may be logged.
        const char* logged;
    } cases[] = {
        {"all good", R"({"first": {"text": "f"}, "second": {"text": "s"}, "list": [{}, {"name": "t"}]})", 3, "f", "s",
         "t", nullptr},
        {"second has a wrong type", R"({"first": {"text": "f"}, "second": {"text": 1}, "list": [{}, {"name": "t"}]})",
         1, "f", "configured second", "configured third", "settings: second.text: expected a string"},
        {"list too short", R"({"first": {"text": "f"}, "second": {"text": "s"}, "list": [{}]})", 2, "f", "s",
         "configured third", "settings: list: has 1 elements, element 1 needed"},
        {"not JSON", R"({"first": {"text": "f"},)", 0, "configured first", "configured second", "configured third",
         "settings: the text is not JSON"},
        {"an HTML error page", "<html><body>404</body></html>", 0, "configured first", "configured second",
         "configured third", "settings: the text is not JSON"},
        {"a number too large for a double", R"({"first": {"text": "f"}, "second": {"version": 1e400}})", 0,
         "configured first", "configured second", "configured third", "settings: the text is not JSON"},
        {"empty text", "", 0, "configured first", "configured second", "configured third",
         "settings: the text is not JSON"},
        {"a document of the wrong shape", "[1, 2, 3]", 0, "configured first", "configured second", "configured third",
         "settings: the document: expected an object, found array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::LogCapture log;
        Applied a = configured();
        EXPECT_EQ(apply(c.text, a), c.applied);
        EXPECT_EQ(a.first.text, c.first);
        EXPECT_EQ(a.second.text, c.second);
        EXPECT_EQ(a.third.name, c.third);
        if (c.logged) {
            EXPECT_EQ(log.count(c.logged), 1u);
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
    // A record that failed is not half-applied: the second keeps its configured version too.
    Applied a = configured();
    core::LogCapture quiet;
    // version reads as 3 before text throws, but only into the record being built; a.second is
    // never assigned and stays at 7.
    apply(R"({"first": {}, "second": {"version": 3, "text": 1}})", a);
    EXPECT_EQ(a.second.version, 7);
}

} // namespace
