#pragma once
// The keys of the saved progress, shared by everything that reads or writes it.

#include <string_view>

namespace savedkey {
inline constexpr std::string_view coin = "coin";
inline constexpr std::string_view key = "key";
inline constexpr std::string_view coinmuving = "coinmuving";
inline constexpr std::string_view van = "van";
inline constexpr std::string_view fly = "fly";
inline constexpr std::string_view setting = "setting";
inline constexpr std::string_view itemfly = "itemfly";
inline constexpr std::string_view giay = "giay";
inline constexpr std::string_view magnet = "magnet";
inline constexpr std::string_view x2 = "x2";
inline constexpr std::string_view vanchinh = "vanchinh";
inline constexpr std::string_view vantron = "vantron";
inline constexpr std::string_view vancamap = "vancamap";
inline constexpr std::string_view selectedvan = "selectedvan";
inline constexpr std::string_view nvchinh = "nvchinh";
inline constexpr std::string_view nvgirl = "nvgirl";
inline constexpr std::string_view nvgau = "nvgau";
inline constexpr std::string_view santa = "santa";
inline constexpr std::string_view boxowed = "boxowed"; // mystery boxes bought and not yet opened
inline constexpr std::string_view nowcharacter = "nowcharacter";
inline constexpr std::string_view notificationnum = "notificationnum";
inline constexpr std::string_view notificationmid = "notificationmid";
inline constexpr std::string_view hd = "hd";                 // the tutorial is done (written at the first lost run)
inline constexpr std::string_view firstStart = "firstStart"; // written at the first start, never read
inline constexpr std::string_view firstStartgdbr = "firstStartgdbr"; // present once consent is given
inline constexpr std::string_view israting = "israting";             // the player went to the store page to rate
inline constexpr std::string_view canshowrateus =
    "canshowrateus"; // new-high-score continues toward the rate-us request
// Copies of lines of the ad-codes file; nothing in the game reads them back.
inline constexpr std::string_view banercode = "banercode";
inline constexpr std::string_view fulladscode = "fulladscode";
inline constexpr std::string_view videoadscode = "videoadscode";
inline constexpr std::string_view mydowanloadadsapp = "mydowanloadadsapp";
inline constexpr std::string_view myrateusbtn = "myrateusbtn";
inline constexpr std::string_view onoffadmob = "onoffadmob";
} // namespace savedkey
