/*
 * Reads the promotion file in routines and lets Update act on the flags they leave. readFile waits
 * for the settings, downloads the text, cuts it into fields and stores the codes; Update then
 * starts the picture's download and, once that has ended, sets the rate-us button and the icon.
 * errorYes marks a dead end at either download and sends the button group to its centre.
 * changeImage puts the picture on screen and does nothing until it is in.
 */
#include "economy/WebTextFileChecker.hpp"

#include "core/base/Log.hpp"
#include "core/platform/Platform.hpp"
#include "core/scene/SceneObject.hpp"
#include "core/services/HttpClient.hpp"
#include "core/services/SavedStore.hpp"
#include "core/ui/UiRefs.hpp"
#include "core/ui/Widget.hpp"
#include "economy/MyNewJson.hpp"
#include "game/SavedKeys.hpp"

namespace {

// The text that means "nothing to show".
constexpr std::string_view kNothingToShow = "0";
constexpr std::string_view kTrue = "true";
constexpr std::string_view kFalse = "false";
// itsok: the rate-us button is still to be decided, then it has been.
constexpr float kRateUsUndecided = 1.0f;
constexpr float kRateUsDecided = 3.0f;

// Why a download did not bring what was asked: its own failure, or an answer that is not one.
std::string failure(const core::HttpRequest& request) {
    // An empty result means success. A request can complete and still bring an error page, so the
    // status counts too: 299 passes, 300 gives "HTTP status 300".
    if (!request.ok()) return request.error();
    constexpr int kFirstSuccess = 200;
    constexpr int kPastSuccess = 300;
    if (request.status() < kFirstSuccess || request.status() >= kPastSuccess)
        return "HTTP status " + std::to_string(request.status());
    return {};
}

} // namespace

// The lines are views into the caller's text, which must outlive them.
std::vector<std::string_view> WebTextFileChecker::splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    if (text.empty()) return lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i; // CR LF is one break
        start = i + 1;
    }
    // What follows the last break is a line even when empty: "a", CR LF, "b", LF gives "a", "b"
    // and "".
    lines.push_back(text.substr(start));
    return lines;
}

void WebTextFileChecker::Start() {
    itsok = kRateUsUndecided;
    startRoutine(readFile());
}

std::string WebTextFileChecker::configuredLink;

core::Routine WebTextFileChecker::readFile() {
    // The settings name the file; wait until they are in (or known not to come).
    co_await core::WaitUntil{[] {
        const MyNewJson* json = MyNewJson::instance();
        // Any later stage ends the wait, Offline included, since the settings then stand as they
        // are. With no settings object there is nothing to wait for.
        return !json ||
               (json->stage() != MyNewJson::Stage::NotStarted && json->stage() != MyNewJson::Stage::Downloading);
    }};
    // An address already set on this object wins over the one in the settings.
    if (txtFileLink.empty())
        if (const MyNewJson* json = MyNewJson::instance()) txtFileLink = json->gamesttings_data.ad_codes_link;
    if (txtFileLink.empty()) {
        core::Log::debug("ad codes: no file is named; the menu shows no promotion");
        LoadingTxtIsDone = true;
        errorYes = true;
        co_return;
    }
    core::HttpRequestPtr request = core::HttpClient::instance().getText(txtFileLink);
    co_await core::WaitHttp{request};
    // Raised for a failed download too: it says the wait is over, and errorYes says whether the
    // text is usable.
    LoadingTxtIsDone = true;
    if (const std::string why = failure(*request); !why.empty()) {
        core::Log::info("Error .. " + why);
        errorYes = true;
        co_return;
    }
    core::Log::info("Found ... ==>" + request->text() + "<==");
    txtContent = request->text();
    // The whole text must be the single character; with a line break after it, "0" is read as the
    // first line instead.
    if (txtContent == kNothingToShow || splitLines(txtContent).empty()) {
        errorYes = true;
        co_return;
    }
    takeLines(txtContent);
    storeCodes();
}

void WebTextFileChecker::takeLines(std::string_view text) {
    // The order here is the file's line order, so moving an entry changes which line fills which
    // field.
    std::array<std::string*, kLines> fields = {&imgLink,     &appLink,           &myicongo,
                                               &banercode,   &fulladscode,       &videoadscode,
                                               &myrateusbtn, &mydowanloadadsapp, &onoffadmob};
    const std::vector<std::string_view> lines = splitLines(text);
    // Missing lines clear their fields instead of keeping old values, and lines past the ninth are
    // ignored.
    for (std::size_t i = 0; i < kLines; ++i)
        fields[i]->assign(i < lines.size() ? lines[i] : std::string_view());
}

void WebTextFileChecker::storeCodes() {
    core::SavedStore* store = core::SavedStore::instance();
    // With all three codes empty, the saved ones are left untouched and only the other three
    // values are written. A single code present writes all three, empty ones included.
    const bool noCodes = banercode.empty() && fulladscode.empty() && videoadscode.empty();
    if (noCodes) changemainbuttonlocation();
    if (!store) return;
    // The && chains stop at the first write that fails, and the false they return leads to the
    // warning below.
    const bool stored = store->writeTogether([&] {
        if (!noCodes && !(store->setString(savedkey::banercode, banercode) &&
                          store->setString(savedkey::fulladscode, fulladscode) &&
                          store->setString(savedkey::videoadscode, videoadscode)))
            return false;
        return store->setString(savedkey::mydowanloadadsapp, mydowanloadadsapp) &&
               store->setString(savedkey::myrateusbtn, myrateusbtn) &&
               store->setString(savedkey::onoffadmob, onoffadmob);
    });
    if (!stored) core::Log::warning("WebTextFileChecker: the ad codes could not be kept");
}

void WebTextFileChecker::Update() {
    // Reached once the picture's download has ended, even in failure. The rate-us button is set a
    // single time, guarded by itsok, while the icon is set again every frame.
    if (LoadingImageIsDone) {
        if (itsok == kRateUsUndecided) {
            uiref::show(botnrateus, myrateusbtn == kTrue);
            itsok = kRateUsDecided;
        }
        if (onoffadmob == kFalse) changemainbuttonlocation();
        uiref::show(showicon, myicongo == kTrue);
    }
    if (!imgLink.empty() && !startLoadImage && LoadingTxtIsDone && !errorYes) {
        // Raised before the routine starts, so later frames do not begin a second download.
        startLoadImage = true;
        startRoutine(loadImage());
    }
    if (errorYes) changemainbuttonlocation();
}

core::Routine WebTextFileChecker::loadImage() {
    core::HttpRequestPtr request = core::HttpClient::instance().getPicture(imgLink);
    co_await core::WaitHttp{request};
    // Set before the outcome is known, which is why changeImage also checks errorYes and the
    // picture itself.
    LoadingImageIsDone = true;
    if (const std::string why = failure(*request); !why.empty()) {
        core::Log::info("Error .. " + why);
        errorYes = true;
        co_return;
    }
    picture_ = request->picture();
}

void WebTextFileChecker::changeImage() {
    if (!startLoadImage || !LoadingImageIsDone || errorYes || !picture_) return;
    core::Image* image = img.as<core::Image>();
    if (!image) return;
    image->picture = picture_;
    // One unit per pixel: a 256 by 128 picture makes the image 256 by 128.
    image->size = {static_cast<float>(picture_->width), static_cast<float>(picture_->height)};
    image->pivot = {0.0f, 0.0f};
    imageChnagedSuccessfully = true;
}

void WebTextFileChecker::changemainbuttonlocation() {
    if (core::SceneObject* group = maingui.get()) group->setLocalPosition({0.0f, 0.0f, 0.0f});
}

void WebTextFileChecker::urladsapp() {
    if (!appLink.empty()) (void)core::Platform::instance().openUrl(appLink);
}
