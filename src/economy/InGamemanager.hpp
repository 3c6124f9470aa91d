#pragma once
// References from the remote-settings and ads component to the screens it drives (bound by each
// build of the scene), and the marks of the rewarded video on screen: what it pays when it is
// watched to the end.

#include "core/scene/ObjectRef.hpp"

struct InGamemanager {
    core::ObjectRef NotiInfo;                                   // the reward notice
    core::ObjectRef Information;                                // text object: the notice's words
    core::ObjectRef shopearm;                                   // the earn shop panel
    core::ObjectRef connecttointernet;                          // the no-connection popup
    core::ObjectRef AdsAvailablePopUp;                          // the no-ads-available popup
    core::ObjectRef UpdatepopUpgame;                            // the update popup
    core::ObjectRef PrivacypolicyPopup;                         // the privacy popup
    core::ObjectRef CoinKeyBar;                                 // the coin-and-key bar
    core::ObjectRef Coin;                                       // text object: coins held
    core::ObjectRef Key;                                        // text object: keys held
    core::ObjectRef shoppanel, earnshoppanel, upgradeshoppanel; // the item store and its two pages
    core::ObjectRef eranbtnshop, upgradebtnshop;                // the menu buttons opening them
    core::ObjectRef selectcharacters;                           // the character selection popup
    core::ObjectRef cost;                                       // text object: the character shop's price label
    core::ObjectRef imgshowads;                                 // the character shop's video marker
    bool issavemeads = false;                                   // the video on screen revives the runner
    bool isfreecharacter = false;                               // the video on screen gives the free character
    int isCoinOrKey = 0;                                        // the video on screen pays coins (1) or keys (2)
};
