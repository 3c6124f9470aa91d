#pragma once
// Keeps exactly one of its menu object across the menu's reloads: the first one to wake stays for
// the whole session and every copy a reload makes removes itself.

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class testGPGMenu : public core::Behaviour {
public:
    static core::ObjectRef _instance;
    static void registerStatics();

    void Awake() override;
};
