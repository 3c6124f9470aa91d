#pragma once
// The HUD's numbers in a fixed width: while a run is under way the score and the run's coins get
// zeros in front (a score of 99 reads "000099", coins of 7 "0007"), so the digits do not jump about
// as the numbers grow. The HUD writes the plain numbers each frame; this puts the zeros in front of
// what it wrote, after it in the same frame (and once more when the game pauses).

#include <cstddef>
#include <string>

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class autoscale : public core::Behaviour {
public:
    // The live instance.
    static core::ObjectRef atsc;
    static autoscale* instance();
    static void registerStatics();

    core::ObjectRef distance;     // the HUD's score text
    core::ObjectRef valuecointxt; // the HUD's coin text

    // The zeros in front of a score, and of a run's coins, of this many characters.
    static std::size_t scoreZeros(std::size_t characters);
    static std::size_t coinZeros(std::size_t characters);

    void Start() override;
    void Update() override;
    void toscale();
};
