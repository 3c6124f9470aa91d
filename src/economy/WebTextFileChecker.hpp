#pragma once
// The menu's reader of the ad-codes file: a plain text file of nine lines that switches the
// rate-us button and a promotional icon on or off, names the picture and the store link of one
// promoted app and carries three ad codes, which are kept in the saved store. The file is read
// once each time the menu's scene starts; the picture is fetched once the text has arrived.
//
//   1 imgLink   2 appLink   3 myicongo   4 banercode   5 fulladscode   6 videoadscode
//   7 myrateusbtn   8 mydowanloadadsapp   9 onoffadmob
//
// A file whose whole text is "0" means there is nothing to show. Lines end in CR LF, CR or LF;
// lines the file does not have read as empty.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/media/Picture.hpp"
#include "core/routine/Routine.hpp"
#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class WebTextFileChecker : public core::Behaviour {
public:
    static constexpr std::size_t kLines = 9;
    // The file's text in lines, split at CR LF, CR or LF; an empty text has none.
    static std::vector<std::string_view> splitLines(std::string_view text);

    // The file's address given on the command line, in place of the one the settings name.
    static std::string configuredLink;

    std::string txtFileLink; // where the file is: the configured link, or the settings' once they are in
    std::string txtContent;  // the whole text received

    std::string imgLink;           // the promoted app's picture; empty: no picture
    std::string appLink;           // opened by the promotion
    std::string myicongo;          // "true" shows the promotional icon
    std::string banercode;         // banner code
    std::string fulladscode;       // interstitial code
    std::string videoadscode;      // rewarded-video code
    std::string myrateusbtn;       // "true" shows the rate-us button
    std::string mydowanloadadsapp; // carried and stored
    std::string onoffadmob;        // "false" moves the menu's button group to its centre

    core::ObjectRef img;        // the image the picture goes on (handed over by GoToUrl)
    core::ObjectRef showicon;   // the promotional icon
    core::ObjectRef botnrateus; // the rate-us button
    core::ObjectRef maingui;    // the main menu's button group

    bool startLoadImage = false;
    bool LoadingTxtIsDone = false;
    bool LoadingImageIsDone = false;
    bool errorYes = false; // the text or the picture did not arrive, or the file said "0"
    bool imageChnagedSuccessfully = false;
    float itsok = 0.0f; // 1 until the rate-us button has been decided, then 3

    void Start() override;
    void Update() override;

    // Puts the downloaded picture on `img` at its own size, once it has arrived whole.
    void changeImage();
    // Moves the button group to its centre position.
    void changemainbuttonlocation();
    // Opens the promoted app's link.
    void urladsapp();

    // The nine fields from a file's text, in the order of its lines; lines it lacks read as empty.
    void takeLines(std::string_view text);

private:
    core::Routine readFile();
    core::Routine loadImage();
    void storeCodes();

    core::PicturePtr picture_;
};
