/*
 * Reads typed members out of a parsed JSON document and builds a path along the way, so that an
 * error names the exact place. Each member() looks up its value with child() and passes it to the
 * readValue() for its type, which turns null into a default and throws on a wrong type.
 * applyText() parses a text and runs steps over the document, and applyInOrder() turns the first
 * exception into a log line. A record keeps only a reference to its JSON value, so the document
 * must outlive it.
 */
#include "core/services/JsonRecord.hpp"

#include <limits>

#include "core/base/Log.hpp"

namespace core {
namespace {

// One static null stands for every missing member, so child() can return a reference that stays
// valid.
const nlohmann::json& absent() {
    static const nlohmann::json none;
    return none;
}

[[noreturn]] void wrongType(const std::string& path, const char* expected, const nlohmann::json& found) {
    throw JsonRecordError((path.empty() ? "the document" : path) + ": expected " + expected + ", found " +
                          found.type_name());
}

} // namespace

// After this check the value is an object or null, which child() relies on. Null passes, and all
// members of such a record read as absent.
JsonRecord::JsonRecord(const nlohmann::json& value, std::string path) : value_(value), path_(std::move(path)) {
    if (!value_.is_null() && !value_.is_object()) wrongType(path_, "an object", value_);
}

const nlohmann::json& JsonRecord::child(std::string_view name) const {
    if (value_.is_null()) return absent();
    const auto it = value_.find(name);
    return it == value_.end() ? absent() : *it;
}

// "name" under "local_ads[0]" gives "local_ads[0].name"; under the empty top path it stays "name",
// without a leading dot.
std::string JsonRecord::childPath(std::string_view name) const {
    std::string path = path_;
    if (!path.empty()) path += '.';
    path += name;
    return path;
}

std::string JsonRecord::elementPath(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// Unlike a plain member, an absent array is an error here, since the caller needs that element. An
// element that is present but null still gives an absent record.
JsonRecord JsonRecord::element(std::string_view name, std::size_t index) const {
    const nlohmann::json& list = child(name);
    const std::string path = childPath(name);
    if (list.is_null()) throw JsonRecordError(path + ": absent, element " + std::to_string(index) + " needed");
    if (!list.is_array()) wrongType(path, "an array", list);
    // Must come before the lookup below, because indexing a const JSON array is not range-checked.
    if (index >= list.size())
        throw JsonRecordError(path + ": has " + std::to_string(list.size()) + " elements, element " +
                              std::to_string(index) + " needed");
    return JsonRecord(list[index], elementPath(path, index));
}

void JsonRecord::member(std::string_view name, bool& out) const { readValue(child(name), childPath(name), out); }
void JsonRecord::member(std::string_view name, int& out) const { readValue(child(name), childPath(name), out); }
void JsonRecord::member(std::string_view name, float& out) const { readValue(child(name), childPath(name), out); }
void JsonRecord::member(std::string_view name, std::string& out) const { readValue(child(name), childPath(name), out); }

void JsonRecord::readValue(const nlohmann::json& value, const std::string& path, bool& out) {
    if (value.is_null()) {
        out = false;
    } else if (value.is_boolean()) {
        out = value.get<bool>();
    } else {
        wrongType(path, "a boolean", value);
    }
}

void JsonRecord::readValue(const nlohmann::json& value, const std::string& path, int& out) {
    if (value.is_null()) {
        out = 0;
        return;
    }
    // The test goes by how the number was written: 3 passes, while 3.0 is stored as floating point
    // and is rejected.
    if (!value.is_number_integer()) wrongType(path, "an integer", value);
    // Unsigned values are stored apart from signed ones; both must fit an int.
    const bool fits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                          : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                value.get<std::int64_t>() <= std::numeric_limits<int>::max();
    // 3000000000 is a valid JSON integer but above 2147483647, so it fails here instead of
    // wrapping to a negative value in the cast below.
    if (!fits) throw JsonRecordError(path + ": " + value.dump() + " does not fit an integer");
    out = value.is_number_unsigned() ? static_cast<int>(value.get<std::uint64_t>())
                                     : static_cast<int>(value.get<std::int64_t>());
}

void JsonRecord::readValue(const nlohmann::json& value, const std::string& path, float& out) {
    if (value.is_null()) {
        out = 0.0f;
    } else if (value.is_number()) {
        // Integers are accepted as well, so 2 reads as 2.0; a double is narrowed to float
        // precision.
        out = value.get<float>();
    } else {
        wrongType(path, "a number", value);
    }
}

void JsonRecord::readValue(const nlohmann::json& value, const std::string& path, std::string& out) {
    if (value.is_null()) {
        out.clear();
    } else if (value.is_string()) {
        out = value.get<std::string>();
    } else {
        wrongType(path, "a string", value);
    }
}

std::optional<nlohmann::json> JsonRecord::parse(std::string_view text, std::string_view what) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Not only a syntax error: a number too large for a double (1e400) fails here as well.
        Log::error(std::string(what) + ": the text is not JSON (" + e.what() + "); nothing applied");
        return std::nullopt;
    }
}

// With three steps of which the second throws, the result is 1 and the third never runs. Nothing
// is rolled back: whatever a step assigned before it threw stays assigned.
std::size_t JsonRecord::applyInOrder(const nlohmann::json& document, std::string_view what,
                                     std::initializer_list<Step> steps) {
    std::size_t applied = 0;
    for (const Step& step : steps) {
        try {
            step(document);
        } catch (const std::exception& failure) {
            // JsonRecordError for a bad member; nlohmann's own errors for a document of the
            // wrong shape at the top (an array where an object belongs).
            Log::error(std::string(what) + ": " + failure.what() + "; the remaining settings are skipped");
            return applied;
        }
        ++applied;
    }
    return applied;
}

// The document lives only until this returns, so steps must copy what they keep. A result of 0 can
// mean unreadable text, a failed first step or an empty list of steps.
std::size_t JsonRecord::applyText(std::string_view text, std::string_view what, std::initializer_list<Step> steps) {
    const std::optional<nlohmann::json> document = parse(text, what);
    return document ? applyInOrder(*document, what, steps) : 0;
}

} // namespace core
