#pragma once
// The pause panel. For now it holds the flag the police officer reads: a pause taken with the
// jetpack on holds the officer's chase for a while after the game resumes.

#include "core/scene/Behaviour.hpp"

class inthepanelpause : public core::Behaviour {
public:
    static bool fixFlylong;

    static void registerStatics();
};
