#include "track/Cotdien.hpp"

#include "core/scene/Scene.hpp"
#include "core/ui/UiRefs.hpp"
#include "game/Vocabulary.hpp"

void Cotdien::Start() { Child = object().child(names::cd); }

void Cotdien::Update() {
    time += scene().time().deltaTime;
    if (time < kBlink) return;
    OnOFF();
    time = 0.0f; // a long frame switches once; the time beyond the half second is dropped
}

void Cotdien::OnOFF() {
    uiref::show(Child, onoff);
    onoff = !onoff;
}
