#pragma once
// The police officer who chases the runner. He counts the runner's stumbles: after a stumble he
// runs up close behind the runner and stays there for a while; a second stumble while he is close
// catches the runner. His place behind the runner comes from the trailing follower `folow`, whose
// `distance` and `height1` this class drives.
//
// Routines run on the officer's own object: start them through the officer,
//   if (emty* chaser = emty::instance()) chaser->startRoutine(chaser->animationrunplay());
// or with the starters below, which do nothing when there is no officer.

#include <string_view>

#include "core/routine/Routine.hpp"
#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

namespace core {
class AnimParams;
} // namespace core

class emty : public core::Behaviour {
public:
    static core::ObjectRef emtyplayer; // the officer's object (absent when there is none)
    static bool isactac;               // running up at the start of a run
    static int die;                    // stumble count; reaching 2 is a catch
    static bool alowcallhere;          // a new stumble may be counted

    // The stumble count at which the officer catches the runner.
    static constexpr int kCatchCount = 2;

    // The officer behaviour, or nullptr when there is none.
    static emty* instance();
    static void registerStatics();
    // The "chaser" section of the state dump.
    static void registerStateDump();

    // Scene bindings.
    core::AnimParams* amin = nullptr; // the officer's controller, taken from its own object
    core::ObjectRef con;              // the model child "police"
    core::ObjectRef conhat;           // a second visual shown with the model
    core::ObjectRef playertaget;      // the mark the officer runs up to at the start of a run

    void Start() override;
    void Update() override;

    // Start of a run.
    core::Routine intheplay();
    void actac();
    // Run-up, then the chase period that ends with the drop-back.
    core::Routine animationrunplay();
    // Counts a stumble; the second one is a catch.
    void startatact();
    // The 0.1 s lock after a counted stumble.
    core::Routine alowcalltheactact();
    void OnanimationCash();
    void ResutTranformemty();
    void Agan();
    void exittheactack();
    void jump();
    void ExitJump();
    void OnthePause();
    void OntheResume();

    // Starters for callers outside the officer; each does nothing without an officer.
    static void startAnimationrunplay();
    static void startAlowcalltheactact();
    static void startIntheplay();

    // Whether the model and its second visual are shown.
    bool visible() const;
    // "away", "running up", "close" or "catching", for the state dump.
    const char* state() const;

private:
    void setVisible(bool on);
    void setAnim(std::string_view parameter, bool value) const;
};
