// What the runner's pickup trigger meets: coins, keys, the mystery box, the six power-ups and a
// few zones of the track, and what each power-up shows on the runner.

#include "core/scene/Scene.hpp"
#include "core/ui/UiRefs.hpp"
#include "economy/managerdata.hpp"
#include "flow/Soundmanager.hpp"
#include "flow/UImanager.hpp"
#include "game/Vocabulary.hpp"
#include "run/IKanimation.hpp"
#include "run/Manageritem.hpp"
#include "run/Perencamera.hpp"
#include "run/Playermuving.hpp"
#include "track/Makesupway.hpp"

namespace {

// The rig's follow height inside the tunnel zone, inside a "dowleft" zone, and elsewhere.
constexpr float kTunnelFollowHeight = 1.0f;
constexpr float kLowFollowHeight = 0.0f;
constexpr float kFollowHeight = 3.0f;
// A coin counts 2 under double coins.
constexpr int kCoinValue = 1;
constexpr int kDoubleCoinValue = 2;
// A flight's coin trail starts this far ahead of its pickup.
constexpr float kShortFlightTrailAhead = 40.0f;
constexpr float kJetpackTrailAhead = 50.0f;
// The pickup flash lasts 0.6 s.
constexpr float kPickupFlashSeconds = 0.6f;

// The most coin-pickup effects shown at once: each lasts 0.3 s, and the magnet gathers every coin
// in its reach together (three lanes of coins 2 apart over the 14 units it reaches: 21) while the
// runner keeps taking more; twice that is room enough.
constexpr int kMostPickupEffects = 64;

void setFollowHeight(float h) { Perencamera::height = h; }

} // namespace

void Playermuving::warmPickupEffects() { scene().setAside(destroicoin, kMostPickupEffects, object()); }

void Playermuving::OnTriggerEnter(core::Collider& other) {
    core::SceneObject& item = other.object();
    const std::string_view t = item.tag();
    const std::string_view n = item.name();
    const float z = item.position().z;
    Makesupway* track = Makesupway::instance();
    if (t == tags::backmap) {
        setFollowHeight(kTunnelFollowHeight);
        if (track) track->startRoutine(track->CreaTeCoinInmap5());
    }
    if (t == tags::down) setAnim(anim::jump, true);
    if (t == tags::coin) {
        Soundmanager::PlayCoinSound();
        if (const core::Prefab* effect = destroicoin.empty() ? nullptr : scene().prefab(destroicoin))
            scene().instantiate(*effect, item.position(), object().rotation(), &object());
        if (n == names::coinend) startRoutine(exitdelaydestroiitem());
        if (n == names::coinendtem2) startRoutine(exitdelaydestroiitemlong());
        scene().destroy(item);
        UImanager::coin = core::saturatingAdd(UImanager::coin, Manageritem::x2coin ? kDoubleCoinValue : kCoinValue);
    }
    if (t == tags::iteamgiay) {
        GetGiay();
        scene().destroy(item);
        startBar(&UImanager::delayslideritemgiay);
    }
    if (t == tags::x2coin) {
        startRoutine(EffectWenHavaeItem());
        Soundmanager::Getitemplay();
        scene().destroy(item);
        startBar(&UImanager::delayslideritemx2);
    }
    if (t == tags::namcham) {
        GetIkmagnet();
        scene().destroy(item);
        startBar(&UImanager::delayslideritemhut);
    }
    if (t == tags::bay && allowcall) {
        scene().destroy(item);
        startRoutine(EffectWenHavaeItem());
        IKanimation::iklegth = 1.0f;
        IKanimation::iklegth1 = 1.0f;
        Soundmanager::Getitemplay();
        setVelocity(core::Vec3(0.0f));
        allowcall = false;
        startRoutine(delaydestroiitem());
        if (track) track->startRoutine(track->creacoinforitemfly(z + kShortFlightTrailAhead));
        Manageritem::baycoin = true;
    }
    if (t == tags::hopqua) {
        startRoutine(EffectWenHavaeItem());
        Soundmanager::Getitemplay();
        Manageritem::box = true;
        scene().destroy(item);
    }
    if (t == tags::key) {
        Soundmanager::Getitemplay();
        startRoutine(EffectWenHavaeItem());
        if (managerdata* data = managerdata::instance()) data->savekey(1);
        scene().destroy(item);
    }
    if (t == tags::baycao) {
        setAnim(anim::van, false);
        if (track) track->startRoutine(track->createcoinforitemflylong(z + kJetpackTrailAhead));
        if (Manageritem::baycoin) {
            // The jetpack takes over from the short flight on the spot.
            Manageritem::baycoin = false;
            IKanimation::Deleteikbay();
            setAnim(anim::bay, false);
            setMass(1.0f);
            setBodyGravity(false);
            uiref::show(baycao, false);
        }
        startRoutine(EffectWenHavaeItem());
        Soundmanager::Getitemplay();
        allowcall = false;
        scene().destroy(item);
        startRoutine(delaydestroiitemlong());
    }
    if (t == tags::van) {
        startRoutine(EffectWenHavaeItem());
        Soundmanager::Getitemplay();
        if (managerdata* data = managerdata::instance()) data->savevan(1);
        startRoutine(delayfordestroiitemmain());
        scene().destroy(item);
    }
    if (t == tags::dowleft) setFollowHeight(kLowFollowHeight);
}

void Playermuving::OnTriggerStay(core::Collider& other) {
    core::SceneObject& item = other.object();
    if (item.compareTag(tags::backmap)) setFollowHeight(kTunnelFollowHeight);
    if (item.compareTag(tags::coin)) scene().destroy(item);
}

void Playermuving::OnTriggerExit(core::Collider& other) {
    core::SceneObject& item = other.object();
    if (item.compareTag(tags::backmap) || item.compareTag(tags::dowleft)) setFollowHeight(kFollowHeight);
    if (item.compareTag(tags::coin)) scene().destroy(item);
}

void Playermuving::startBar(core::Routine (UImanager::*bar)(int)) {
    if (UImanager* flow = UImanager::instance()) flow->startRoutine((flow->*bar)(0));
}

core::Routine Playermuving::EffectWenHavaeItem() {
    uiref::show(itemeffct, true);
    co_await core::WaitSeconds{kPickupFlashSeconds};
    uiref::show(itemeffct, false);
}

void Playermuving::GetGiay() {
    startRoutine(EffectWenHavaeItem());
    Soundmanager::Getitemplay();
    setLowCollider();
    setAnim(anim::rungiay, true);
    showSneakers(true);
}

void Playermuving::GetIkmagnet() {
    startRoutine(EffectWenHavaeItem());
    Soundmanager::Getitemplay();
    IKanimation::iklegth = 1.0f;
    if (IKanimation* hands = IKanimation::instance()) hands->positionRighHand = hands->positionmangnetl;
    for (const core::ObjectRef* visual : {&magnet, &magnet1, &magnet2})
        uiref::show(*visual, true);
}

void Playermuving::showSneakers(bool on) {
    for (const core::ObjectRef* visual : {&giayleft, &giayrigh, &santagiayleft, &santagiayrigh})
        uiref::show(*visual, on);
}
