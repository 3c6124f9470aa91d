#pragma once
// The character and board shop: a carousel of entries in two tabs (characters, boards) sharing one
// scroll view, one price label and one buy/select button. The entry at the carousel's centre is
// the candidate: it grows and spins, its model stands on the display figure, and the label says
// what the button does with it: its price in coins, "FREE" for a video, "SELECT" or "SELECTED".
//
// The button acts on the entry whose label it shows (set by the centre or by a tap on an entry),
// at that entry's own price from the catalogue, and only on an entry of the tab that is open: a
// label left from the other tab, or one that is not the entry's own price, buys nothing. A
// purchase takes the coins, gives the entry and puts it in use in one write of the saved store.

#include <span>
#include <string_view>
#include <vector>

#include "core/media/Picture.hpp"
#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class CanvatbuyshopNew : public core::Behaviour {
public:
    static bool openshopcharacter; // the characters' tab is open (otherwise the boards')

    static void registerStatics();

    enum class Tab { Characters, Boards };
    // An entry of the catalogue: its name (that of its carousel entry, its model and its saved
    // keys), its tab, whether it is won with a video instead of bought, its price and its label
    // when not owned.
    struct Entry {
        std::string_view name;
        Tab tab;
        bool forVideo;
        int price;
        std::string_view priceLabel;
    };
    static std::span<const Entry> catalogue();
    static const Entry* entry(std::string_view name);
    // An entry's within this distance of the carousel's centre (reference units, about a sixteenth of
    // the entries' spacing) is the candidate.
    static constexpr float kCentreReach = 20.0f;
    static constexpr float kCandidateScale = 1.5f;

    core::ObjectRef tranformlist, tranformlistcharacter; // parents of the board and character entries
    std::vector<core::ObjectRef> img, imgcharacter;      // their entries but those named "m"
    core::ObjectRef playeritem, playeritemCharacter;     // parents of the display figure's models
    std::vector<core::ObjectRef> item, itemcharacter;
    std::vector<core::ObjectRef> groundb; // one highlight per character entry
    core::ObjectRef Objectcheck;          // the carousel's centre
    core::ObjectRef bettent;              // the entry at the centre
    core::ObjectRef cost;                 // the price label (the button's state)
    core::ObjectRef coinbuyicon;          // the currency icon; its parent is the price tag
    core::PicturePtr coinicon, videoadsicon;
    core::ObjectRef imgshowads; // the button's video marker: the shop only hides it
    core::ObjectRef panebuyall; // the carousel's scroll view
    core::ObjectRef panebuycharacter, panebuyvan;
    core::ObjectRef characterselecshow, charactershowvan;

    void Start() override;

    void CheckiteminTheList();
    void BTNbuyCharacter();
    void BTNbuyvan();
    void ClicBuyvan();
    void GetCharacTerOnClic(const core::ObjectRef& tapped);
    void ShowCharacter(std::string_view name);
    void Showiteminplayer(std::string_view name);
    void showCostCharacter(std::string_view name);
    void GetCost(std::string_view name);

    // The entry whose label the button shows, if any.
    const Entry* labelled() const { return labelled_; }

private:
    // The characters' tab (true) or the boards', its list in the carousel and the other hidden.
    void openTab(bool characters);
    bool owned(const Entry& e) const;
    bool inUse(const Entry& e) const;
    void showTag(bool tag, bool icon);
    void setLabel(std::string_view text);
    void selectLabelled(const Entry& e);
    void buyLabelled(const Entry& e, std::string_view label);
    void checkList(const std::vector<core::ObjectRef>& entries, bool characters);
    static void refreshBar();

    const Entry* labelled_ = nullptr;
};
