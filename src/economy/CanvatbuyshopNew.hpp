#pragma once
// The character and board shop. For now: which of its two carousels is open, which the carousel
// entries read to choose their spin.

class CanvatbuyshopNew {
public:
    static bool openshopcharacter; // the characters' tab is open (otherwise the boards')

    static void registerStatics();
};
