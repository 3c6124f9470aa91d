// JSON records on arbitrary text: a record with every kind of member (flags, numbers, texts,
// nested records, lists) applied in order. The ads order document has a target of its own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/services/JsonRecord.hpp"

namespace {

// Sends each input down two separate paths: the ads order parser, then applyText with two steps.
// The first step reads a whole Settings through the readFields methods, and the second only asks
// for the path of the first element of "links". Nothing checks the values that come out, so an
// input counts as a failure only when it crashes the process or lets an exception escape.
struct Link {
    std::string name;
    std::string url;
    bool show = false;
    void readFields(const core::JsonRecord& r) {
        r.member("name", name);
        r.member("url", url);
        r.member("show", show);
    }
};

struct Settings {
    bool enabled = false;
    int version = 0;
    float share = 0.0f;
    std::string title;
    Link promoted;
    std::vector<Link> links;
    std::vector<int> counts;
    void readFields(const core::JsonRecord& r) {
        r.member("enabled", enabled);
        r.member("version", version);
        r.member("share", share);
        r.member("title", title);
        r.member("promoted", promoted);
        r.member("links", links);
        r.member("counts", counts);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Settings settings;
    std::string first;
    core::JsonRecord::applyText(
        text, "fuzz settings",
        {[&](const nlohmann::json& d) { settings = core::JsonRecord::read<Settings>(d, ""); },
         [&](const nlohmann::json& d) { first = core::JsonRecord(d, "").element("links", 0).path(); }});
    return 0;
}
