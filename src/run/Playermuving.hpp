#pragma once
// The runner: one object ("Player") with a physics body and a capsule collider, carrying the
// character models, board and power-up visuals and an animation controller. Forward motion is a
// per-frame displacement; lateral and vertical motion go through the body's velocity.
//
// Sources by concern: Playermuving.cpp (start, per-frame update, score, bounds, lane snapping),
// Playermuving_lanes.cpp (lane changes), Playermuving_jump.cpp (jump and roll),
// Playermuving_contacts.cpp (contacts, stumble, crash), Playermuving_models.cpp (characters,
// boards, poses), Playermuving_pickups.cpp (pickups and power-ups), Playermuving_flights.cpp (the
// short flight and the jetpack), Playermuving_restart.cpp (revive, reset, play again, pause).

#include <string>
#include <string_view>
#include <vector>

#include "core/base/Math.hpp"
#include "core/routine/Routine.hpp"
#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

namespace core {
class AnimParams;
} // namespace core
class UImanager;

class Playermuving : public core::Behaviour {
public:
    // The three lanes and the settling rules of a lane change.
    static constexpr float kLaneWidth = 2.5f;
    static constexpr float kLanes[3] = {-kLaneWidth, 0.0f, kLaneWidth};
    // Below this lateral speed the body counts as no longer changing lanes.
    static constexpr float kSettledLateralSpeed = 1.0f;

    // Shared run state.
    static float speedmuving;                           // forward speed, units per second of game time
    static bool isplay;                                 // a run is in progress
    static core::ObjectRef player;                      // the runner's object
    static float gettranformofplayerforitemvantomuving; // runner z at the last crash or absorbed hit
    static bool backnowmuvingship;                      // set while the track moves obstacles away

    // The runner behaviour, or nullptr when there is none.
    static Playermuving* instance();
    static void registerStatics();
    // The "runner" section of the state dump.
    static void registerStateDump();

    // Lateral speed of a lane change (a scene value with the game's default).
    float mainvectory = 15.0f;

    // Run state of the moves (read by tests and the dump).
    float poinstart = 0.0f;
    int stylemuving = 0; // 0 toward -x, 1 toward +x
    float lastvectoryx = 0.0f;
    float distince = 0.0f;
    bool touchtheship = false;
    bool alowjupm = true;
    bool allowcall = true;
    bool alowcallvan = true;
    bool delayleftright = false;
    float timeagainanimation = 0.0f;
    core::Vec3 posisonanimation{0.0f};
    core::Vec3 rotationanimation{0.0f};
    core::Vec3 gocquay{0.0f};
    float savethetranformcheckformuvingvoin = 0.0f;

    // Scene bindings.
    core::PhysicsBody* rb = nullptr;
    core::ObjectRef playermodol;
    core::ObjectRef head;
    core::ObjectRef checkdie;
    core::AnimParams* animationPlayer = nullptr;
    core::ObjectRef downvan;
    core::ObjectRef savemevid;
    core::ObjectRef savemekeybtn;
    core::ObjectRef itemeffct;
    std::string destroicoin; // prefab of the coin-pickup effect
    core::ObjectRef giayleft, giayrigh, santagiayleft, santagiayrigh;
    core::ObjectRef magnet, magnet1, magnet2;
    core::ObjectRef baycao;
    core::ObjectRef baycaodai, baycaodai1, baycaodai2;
    core::ObjectRef van, vangirl, vangau, vansanta;
    core::ObjectRef Rightcheck, LeftCheck;
    core::ObjectRef biinhxit, biinhxit1, biinhxit2;
    core::ObjectRef tagettranformgiayleft, tagettranformgiayright;
    core::ObjectRef tagettranformgiayleftgirl, tagettranformgiayrightgirl;
    core::ObjectRef tagettranformgiayleftgau, tagettranformgiayrightgau;
    core::ObjectRef tagettranformgiayleftsanta, tagettranformgiayrightsanta;
    core::ObjectRef vantranform, vantranformgau, vantranformgirl, vantranformsanta, vantranformdown;
    std::vector<core::ObjectRef> Allplayer;
    std::vector<core::ObjectRef> vantranformlist, vantranformlistgau, vantranformlistgirl, vantranformlistsanta,
        vantranformdownlist;

    // Lifecycle.
    void Start() override;
    void Update() override;
    void OnContactBegin(const core::Contact& contact) override;
    void OnContactStay(const core::Contact& contact) override;
    void OnContactEnd(const core::Contact& contact) override;
    void OnTriggerEnter(core::Collider& other) override;
    // Makes and destroys as many coin-pickup effects as a run shows at once (the track does it at
    // load), so that the effect's template keeps their storage and a pickup in play needs none.
    void warmPickupEffects();
    void OnTriggerStay(core::Collider& other) override;
    void OnTriggerExit(core::Collider& other) override;

    // Score and lanes.
    void Getscore(float timeScale) const;
    core::Routine backtotruposison();
    core::Routine CheckStop();

    // Moves. A right swipe runs Muvingleft (toward +x), a left swipe Muvingright (toward -x).
    core::Routine Muvingleft();
    core::Routine Muvingright();
    core::Routine jumptoleftorright(std::string_view style);
    void Jump();
    core::Routine FixJump();
    core::Routine delayforjumpdow();
    core::Routine Muvingdow();
    core::Routine backlastpositionright();
    core::Routine backlastpositionleft();
    void jupamin();
    void runamin();

    // Contacts, stumble and crash.
    void enterthedie();
    void Enterdieinfart();
    core::Routine OntheCasth();
    void OurtCut();
    void Inthecatch();
    core::Routine DelaytoFixAnimation();
    core::Routine checkhaveitemvan();
    void ExitAllItem();
    void backtodie();
    core::Routine delayanimationwentouchtheship();

    // Pickups and power-ups.
    void GetGiay();
    void GetIkmagnet();
    core::Routine EffectWenHavaeItem();

    // Flights.
    core::Routine delaydestroiitem();
    core::Routine exitdelaydestroiitem();
    core::Routine delaydestroiitemlong();
    core::Routine exitdelaydestroiitemlong();

    // Revive, reset, play again and the resume countdown.
    void playnowthehere();
    core::Routine playagain(int vlalue);
    void clicontheplayagainseleckey();
    void PauseGame();
    void ExitPause();

    // Board.
    core::Routine delayfordestroiitemmain();
    void setalowvan();
    void SetVan(bool on);
    void SetFLyLong(bool on);
    void stopanimationitem(std::string_view parameter, std::string_view name);

    // Models and poses.
    void setTranformitem();
    void loaddatavan();
    void playagainanimation();
    void OpenMenu3D();
    void loadinganimation();
    core::Routine delayFixposition();
    void muvingtomodelonthestart();
    void intheplaysceenmain();

    // The capsule collider sizes the rules switch between.
    void setStandingCollider();
    void setLowCollider();

    // Sets a parameter on the active model's controller (no-op without one).
    void setAnim(std::string_view parameter, bool value) const;
    bool anim(std::string_view parameter) const;

    // The lane nearest to x; ties go to the first of -2.5, 0, 2.5.
    static float nearestLane(float x);

private:
    core::Routine laneChange(int sign);
    core::Routine bounceBack(int sign);
    // The crash's stop (follow height, run over, the officer's catch, the crash place) and its pose.
    void crashStops();
    void crashPose();
    void updateMenu(float dt);
    void updateRun(float dt);
    void clampPosition(float minX, float maxX, float minY, float maxY);
    void setX(float x);
    void setHeight(float y);
    void placeModelUnderRunner();
    void moveModel(const core::Vec3& offset);
    void setModelRotation(const core::Vec3& euler);
    void countStumble();
    void stumble();
    void sideContact();
    void frontContact();
    void rampContact(bool jumping);
    core::Collider* findCapsule() const;
    static bool flying();
    core::Vec3 velocity() const;
    void setVelocity(const core::Vec3& v);
    void setBodyGravity(bool on);
    void setColliderEnabled(bool on);
    // The capsule and the head together (a flight's climb switches both off).
    void setCollidersEnabled(bool on);
    void setMass(float mass);
    void showSneakers(bool on);
    void showSideSensors(bool on);
    // A flight drops the board, back to the pose it was mounted in.
    void dropBoard();
    void climbStep(float climbSpeed);
    void startBar(core::Routine (UImanager::*bar)(int));
    // The run-start pose: on the middle lane at the start height, the model under the runner.
    void runStartPose();

    core::Collider* capsule_ = nullptr; // the solid capsule; the pickup trigger and sensors are separate
};
