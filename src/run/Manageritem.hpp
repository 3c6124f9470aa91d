#pragma once
// The power-up flags shared by the whole game: which power-ups are active right now.

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class Manageritem : public core::Behaviour {
public:
    static bool giay;            // sneakers
    static bool x2coin;          // each coin counts 2
    static bool hutcoin;         // coin magnet
    static bool baycoin;         // short flight
    static bool van;             // board
    static bool baylongcoin;     // jetpack
    static bool box;             // a mystery box was picked up in this run
    static bool usingbayitembuy; // a bought jetpack is in use
    static core::ObjectRef mngitem;

    static void registerStatics();
    // Clears every flag but `box` (when the object wakes, and at a crash through the continue offer).
    static void resetFlags();

    void Awake() override;
    void Start() override;
    // The continue offer opens after a crash: every power-up ends, a picked-up mystery box stays.
    void DeleteAllItemWendie();
};
