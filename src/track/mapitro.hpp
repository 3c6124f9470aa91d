#pragma once
// The intro scene the menu camera looks at: when a run starts its trains drive off and the object
// standing in the runner's way is taken down; the camera rig hides the whole intro once the run no
// longer needs it.

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class mapitro : public core::Behaviour {
public:
    static core::ObjectRef instance; // the intro's object, set when it starts

    // The intro behaviour, or nullptr when there is none.
    static mapitro* live();
    static void registerStatics();

    core::ObjectRef muvingship;    // the intro trains (their behaviour is off until a run starts)
    core::ObjectRef CSSidie;       // hidden when a run starts
    core::ObjectRef mapitroativer; // the root of the intro scene

    void Start() override;
    // A run starts: hides CSSidie and switches on the intro train behaviour of `muvingship` and of
    // the trains under it.
    void Muvingship();
    void HidemapItro();
};
