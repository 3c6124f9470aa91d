#pragma once
// The game's sound effects and music: one audio player per child object, asked for by name. Each
// call plays only while the saved sound switch ("setting") is 1. The operations act on the live
// manager and do nothing when there is none.

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class Soundmanager : public core::Behaviour {
public:
    static core::ObjectRef soundmanager;

    static Soundmanager* instance();
    static void registerStatics();

    core::ObjectRef backgrod, police, slide, coin, rung, Getitem, UIclick, PlayAgian, newhighscore;

    void Start() override;

    static void PlayPoliceSound();
    static void PlaySwipe();
    static void Playruang();
    static void PlayAgain();

private:
    static bool soundOn();
    static void playChild(core::ObjectRef Soundmanager::*child);
};
