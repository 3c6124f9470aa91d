#pragma once
// The promotion's picture and button on the menu: hands its own image to the ad-codes reader
// until the downloaded picture is on it, and opens the promoted app's link when pressed.

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class WebTextFileChecker;

class GoToUrl : public core::Behaviour {
public:
    // The object the reader sits on, and the name of the image the picture goes on.
    static constexpr const char* kReaderObject = "callADS";
    static constexpr const char* kPictureObject = "imgads";

    core::ObjectRef ReadFile; // the object carrying the reader

    void Start() override;
    void Update() override;

    // Bound to the promotion's button: opens the promoted app unless there is no link.
    void goToGamePage();

private:
    WebTextFileChecker* reader() const;
};
