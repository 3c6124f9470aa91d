#pragma once
// Settings records read from JSON text (remote settings, the ads order document). A record type
// lists its members by their exact JSON names:
//
//   struct LocalAds {
//       std::string name; std::string url; bool show_title = false;
//       void readFields(const core::JsonRecord& r) { r.member("name", name); r.member("url", url);
//                                                    r.member("show_title", show_title); }
//   };
//   LocalAds ad = core::JsonRecord::read<LocalAds>(json, "local_ads[0]");
//
// A member that is absent (or null) reads as false / 0 / empty; a member of the wrong type fails
// the whole record with a JsonRecordError naming the member's path. Members not listed are
// ignored. Where a document feeds several records in order, applyInOrder keeps what was applied
// before a failing step and skips the rest, and a text that is not JSON changes nothing.

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace core {

class JsonRecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonRecord;

template <class T>
concept JsonReadable = requires(T& t, const JsonRecord& r) {
    t.readFields(r);
};

class JsonRecord {
public:
    // `value` must be an object, or null for an absent record; `path` names it in messages.
    JsonRecord(const nlohmann::json& value, std::string path);

    void member(std::string_view name, bool& out) const;
    void member(std::string_view name, int& out) const;
    void member(std::string_view name, float& out) const;
    void member(std::string_view name, std::string& out) const;
    template <JsonReadable T> void member(std::string_view name, T& out) const {
        out = read<T>(child(name), childPath(name));
    }
    // An array member; absent reads as empty.
    template <class T> void member(std::string_view name, std::vector<T>& out) const {
        const nlohmann::json& list = child(name);
        const std::string path = childPath(name);
        std::vector<T> read;
        if (!list.is_null()) {
            if (!list.is_array()) throw JsonRecordError(path + ": expected an array, found " + list.type_name());
            read.reserve(list.size());
            for (std::size_t i = 0; i < list.size(); ++i)
                read.push_back(readAny<T>(list[i], elementPath(path, i)));
        }
        out = std::move(read);
    }
    // Element `index` of the array member `name` as a record; fails when the array is shorter.
    JsonRecord element(std::string_view name, std::size_t index) const;
    // The object member `name` as a record (absent: an absent record).
    JsonRecord record(std::string_view name) const { return JsonRecord(child(name), childPath(name)); }

    const std::string& path() const { return path_; }

    // A fresh record read from `value`: every member it lists is read, absent ones as false/0/empty.
    template <JsonReadable T> static T read(const nlohmann::json& value, const std::string& path) {
        T out{};
        out.readFields(JsonRecord(value, path));
        return out;
    }
    template <JsonReadable T> static T read(const JsonRecord& record) {
        T out{};
        out.readFields(record);
        return out;
    }

    // Parses `text`; a text that is not JSON is logged as "<what>: ..." and gives nothing.
    static std::optional<nlohmann::json> parse(std::string_view text, std::string_view what);

    // One step reads its records from the document and assigns them only when all of them read.
    using Step = std::function<void(const nlohmann::json& document)>;
    // Runs the steps in order. The first that fails is logged ("<what>: <message>") and the rest
    // are skipped; steps before it stay applied. Returns how many steps were applied.
    static std::size_t applyInOrder(const nlohmann::json& document, std::string_view what,
                                    std::initializer_list<Step> steps);
    // parse, then applyInOrder; a text that is not JSON applies nothing.
    static std::size_t applyText(std::string_view text, std::string_view what, std::initializer_list<Step> steps);

private:
    const nlohmann::json& child(std::string_view name) const;
    std::string childPath(std::string_view name) const;
    static std::string elementPath(const std::string& path, std::size_t index);

    static void readValue(const nlohmann::json& value, const std::string& path, bool& out);
    static void readValue(const nlohmann::json& value, const std::string& path, int& out);
    static void readValue(const nlohmann::json& value, const std::string& path, float& out);
    static void readValue(const nlohmann::json& value, const std::string& path, std::string& out);

    template <class T> static T readAny(const nlohmann::json& value, const std::string& path) {
        if constexpr (JsonReadable<T>) {
            return read<T>(value, path);
        } else {
            T out{};
            readValue(value, path, out);
            return out;
        }
    }

    const nlohmann::json& value_;
    std::string path_;
};

} // namespace core
