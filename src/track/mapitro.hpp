#pragma once
// The intro scene the menu camera looks at. For now it holds what the camera rig asks of it:
// hiding the intro's root once the run no longer needs it.

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class mapitro : public core::Behaviour {
public:
    static core::ObjectRef instance; // the intro's object, set when it starts

    // The intro behaviour, or nullptr when there is none.
    static mapitro* live();
    static void registerStatics();

    core::ObjectRef mapitroativer; // the root of the intro scene

    void Start() override;
    void HidemapItro();
};
