/*
 * On waking, finds the reader's object by name and clears its flag, or does nothing if no reader
 * is there.
 */
#include "economy/fixGetAd.hpp"

#include "core/scene/Scene.hpp"
#include "economy/GoToUrl.hpp"
#include "economy/WebTextFileChecker.hpp"

void fixGetAd::Awake() {
    ReadFile = scene().find(GoToUrl::kReaderObject);
    if (WebTextFileChecker* file = ReadFile.as<WebTextFileChecker>()) file->imageChnagedSuccessfully = false;
}
