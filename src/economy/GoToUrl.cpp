/*
 * Finds the reader at start, then hands it this object's image each frame until it reports success
 * or an error.
 */
#include "economy/GoToUrl.hpp"

#include "core/platform/Platform.hpp"
#include "core/scene/Scene.hpp"
#include "economy/WebTextFileChecker.hpp"

WebTextFileChecker* GoToUrl::reader() const { return ReadFile.as<WebTextFileChecker>(); }

void GoToUrl::Start() { ReadFile = scene().find(kReaderObject); }

void GoToUrl::Update() {
    WebTextFileChecker* file = reader();
    // On an object with another name only the button's action has an effect.
    if (!file || object().name() != kPictureObject) return;
    if (file->imageChnagedSuccessfully || file->errorYes) return;
    file->img = object().ref();
    file->changeImage();
}

void GoToUrl::goToGamePage() {
    const WebTextFileChecker* file = reader();
    if (file && !file->appLink.empty()) (void)core::Platform::instance().openUrl(file->appLink);
}
