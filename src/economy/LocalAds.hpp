#pragma once
// One of the game's own promotional entries (member "local_ads", in display order): a caption, a
// picture to download and an address a tap opens. The downloaded picture is kept with the entry
// in memory; it is not part of the file.

#include <string>

#include "core/media/Picture.hpp"
#include "core/services/JsonRecord.hpp"

struct LocalAds {
    std::string name;        // the caption
    std::string image_url;   // where the picture is downloaded from
    std::string url;         // opened on a tap
    bool show_title = false; // the caption shows
    core::PicturePtr image;  // the downloaded picture, once it has arrived

    void readFields(const core::JsonRecord& r) {
        r.member("name", name);
        r.member("image_url", image_url);
        r.member("url", url);
        r.member("show_title", show_title);
    }
};
