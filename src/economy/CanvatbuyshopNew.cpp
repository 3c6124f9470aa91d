/*
 * Runs the shop's carousel and its single button. CheckiteminTheList measures the open tab's
 * entries against the centre object, and an entry within reach passes its name to the model
 * display and to showCostCharacter or GetCost, which set labelled_ and the price label together.
 * ClicBuyvan acts on that pair: the text picks selecting, video or purchase, and labelled_ says
 * for which entry. Ownership, coins and the entry in use are asked of managerdata each time, not
 * cached here. Start fills the lists the other methods walk, and the static openshopcharacter
 * decides which tab counts as open.
 */
#include "economy/CanvatbuyshopNew.hpp"

#include <charconv>
#include <cmath>
#include <string>

#include "core/base/Log.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/Statics.hpp"
#include "core/ui/UiRefs.hpp"
#include "core/ui/Widget.hpp"
#include "economy/MyNewJson.hpp"
#include "economy/managerdata.hpp"
#include "game/Vocabulary.hpp"
#include "track/rotaychilditem.hpp"

namespace {

using Entry = CanvatbuyshopNew::Entry;
using Tab = CanvatbuyshopNew::Tab;

// buyLabelled parses the shown label and compares it with price, so the two must change together,
// as 95000 and "95000" do. The entry won with a video has a label that is no number and a price of
// 0.
constexpr Entry kCatalogue[] = {
    {names::nvchinh, Tab::Characters, false, 95000, "95000"}, {names::nvgirl, Tab::Characters, false, 75000, "75000"},
    {names::nvgau, Tab::Characters, true, 0, "FREE"},         {names::santa, Tab::Characters, false, 1, "1"},
    {names::vanchinh, Tab::Boards, false, 55000, "55000"},    {names::vantron, Tab::Boards, false, 47000, "47000"},
    {names::vancamap, Tab::Boards, false, 99000, "99000"},
};

// ClicBuyvan compares the shown label with these texts, so kFree has to match the catalogue's
// video label exactly.
constexpr std::string_view kSelected = "SELECTED";
constexpr std::string_view kSelect = "SELECT";
constexpr std::string_view kFree = "FREE";
// The centred character's highlight, and the others'.
constexpr core::Colour kHighlightOn{0.0f, 1.0f, 0.0f, 1.0f};
constexpr core::Colour kHighlightOff{0.0f, 0.0f, 0.0f, 1.0f};

core::Image* imageOf(const core::ObjectRef& ref) {
    core::SceneObject* o = ref.get();
    return o ? o->get<core::Image>() : nullptr;
}

// The entry's place on the screen, in reference units.
core::Vec2 centreOf(const core::Scene& scene, const core::SceneObject& o) {
    const auto* widget = o.get<core::Widget>();
    // An object without a widget counts as lying at the origin.
    if (!widget) return core::Vec2(0.0f);
    return core::WidgetSystem::toReference(scene.input(), core::WidgetSystem::screenRect(scene, *widget).centre());
}

// The entries of a carousel: its children but those named "m" (spacers).
void gatherEntries(const core::ObjectRef& parent, std::vector<core::ObjectRef>& into) {
    into.clear();
    if (const core::SceneObject* p = parent.get())
        for (const core::SceneObject* child : p->children())
            if (child->name() != names::m) into.push_back(child);
}

// A price label read back as a number: the whole text, in decimal, and nothing else.
bool readPrice(std::string_view label, int& price) {
    if (label.empty()) return false;
    // from_chars skips no leading space and accepts no plus sign, and the end check refuses
    // trailing text: "75000" gives 75000, while "75000 c" and a number too big for int both fail.
    const auto [end, error] = std::from_chars(label.data(), label.data() + label.size(), price);
    return error == std::errc() && end == label.data() + label.size() && price >= 0;
}

} // namespace

bool CanvatbuyshopNew::openshopcharacter = false;

void CanvatbuyshopNew::registerStatics() {
    core::Statics::of("CanvatbuyshopNew").add("openshopcharacter", &openshopcharacter);
}

std::span<const Entry> CanvatbuyshopNew::catalogue() { return kCatalogue; }

const Entry* CanvatbuyshopNew::entry(std::string_view name) {
    for (const Entry& e : kCatalogue)
        if (e.name == name) return &e;
    return nullptr;
}

void CanvatbuyshopNew::Start() {
    openshopcharacter = true;
    gatherEntries(tranformlist, img);
    uiref::gatherChildren(playeritem, item);
    gatherEntries(tranformlistcharacter, imgcharacter);
    uiref::gatherChildren(playeritemCharacter, itemcharacter);
}

// Without a managerdata nothing counts as owned, so the labels fall back to prices and buyLabelled
// stops before buying.
bool CanvatbuyshopNew::owned(const Entry& e) const {
    const managerdata* data = managerdata::instance();
    return data && data->owns(e.name);
}

bool CanvatbuyshopNew::inUse(const Entry& e) const {
    const managerdata* data = managerdata::instance();
    if (!data) return false;
    return (e.tab == Tab::Characters ? data->Getnowcharacter() : data->Getvanuser()) == e.name;
}

void CanvatbuyshopNew::refreshBar() {
    if (MyNewJson* json = MyNewJson::instance()) json->updatcoinkey();
}

void CanvatbuyshopNew::setLabel(std::string_view text) { uiref::setText(cost, text); }

// The price tag (the icon's parent) and the icon in it.
void CanvatbuyshopNew::showTag(bool tag, bool icon) {
    core::SceneObject* o = coinbuyicon.get();
    if (!o) return;
    o->setActive(icon);
    if (core::SceneObject* priceTag = o->parent()) priceTag->setActive(tag);
}

void CanvatbuyshopNew::CheckiteminTheList() {
    if (openshopcharacter)
        checkList(imgcharacter, true);
    else
        checkList(img, false);
}

void CanvatbuyshopNew::checkList(const std::vector<core::ObjectRef>& entries, bool characters) {
    const core::SceneObject* centre = Objectcheck.get();
    if (!centre) return;
    const core::Vec2 middle = centreOf(scene(), *centre);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        core::SceneObject* e = entries[i].get();
        if (!e) continue;
        // The bound is exclusive: with a reach of 20, an entry 19.9 units away is the candidate
        // and one at exactly 20 is not.
        const bool centred = glm::distance(centreOf(scene(), *e), middle) < kCentreReach;
        // Spin and scale are written for every live entry, not just the centred one, so an entry
        // that leaves the centre stops spinning and returns to scale 1.
        if (auto* spin = e->get<rotaychilditem>()) spin->istrue = centred;
        e->setLocalScale(core::Vec3(centred ? kCandidateScale : 1.0f));
        // Highlights are matched by index, so groundb must keep the order of imgcharacter;
        // characters beyond its end get no highlight.
        if (characters && i < groundb.size())
            if (core::Image* highlight = imageOf(groundb[i]))
                highlight->colour = centred ? kHighlightOn : kHighlightOff;
        if (!centred) continue;
        // Should two entries lie within reach, the later one in the list wins, as it overwrites
        // bettent and is shown last. With none in reach, the previous candidate and label stay.
        bettent = e;
        if (characters) {
            ShowCharacter(e->name());
            showCostCharacter(e->name());
        } else {
            Showiteminplayer(e->name());
            GetCost(e->name());
        }
    }
}

void CanvatbuyshopNew::showCostCharacter(std::string_view name) {
    uiref::show(imgshowads, false);
    core::Image* icon = imageOf(coinbuyicon);
    // Undoes the video icon left by an earlier entry, since the code below sets only the video
    // picture and not the coin.
    if (icon && icon->picture == videoadsicon) icon->picture = coinicon;
    const Entry* e = entry(name);
    // An unknown name or a board returns before labelled_ and the label are touched, so those two
    // still agree.
    if (!e || e->tab != Tab::Characters) return;
    // The pointer leads into kCatalogue, which lives as long as the program, so it can be kept
    // between calls.
    labelled_ = e;
    if (owned(*e)) {
        showTag(false, false);
        setLabel(inUse(*e) ? kSelected : kSelect);
        return;
    }
    setLabel(e->priceLabel);
    showTag(true, true);
    if (icon && e->forVideo) icon->picture = videoadsicon;
}

// The boards' counterpart of showCostCharacter. It sets the coin picture itself because both tabs
// share one icon, which a character may have left showing the video.
void CanvatbuyshopNew::GetCost(std::string_view name) {
    const Entry* e = entry(name);
    if (!e || e->tab != Tab::Boards) return;
    labelled_ = e;
    if (owned(*e)) {
        showTag(false, false);
        setLabel(inUse(*e) ? kSelected : kSelect);
        return;
    }
    showTag(true, true);
    if (core::Image* icon = imageOf(coinbuyicon)) icon->picture = coinicon;
    setLabel(e->priceLabel);
}

void CanvatbuyshopNew::ClicBuyvan() {
    const core::Text* label = uiref::text(cost);
    if (!label) return;
    // What the button does is what its label says, read once.
    const std::string shown = label->text;
    const Entry* e = labelled_;
    const Tab open = openshopcharacter ? Tab::Characters : Tab::Boards;
    // openTab leaves labelled_ alone, so just after a switch the label can still belong to the
    // other tab. A press then changes nothing until a centred or tapped entry sets the label anew.
    if (!e || e->tab != open) {
        core::Log::warning("shop: the label \"" + shown + "\" is not of an entry of the open tab: nothing is done");
        refreshBar();
        return;
    }
    if (shown == kSelected) return;
    if (shown == kSelect) {
        selectLabelled(*e);
    } else if (shown == kFree) {
        // Nothing is granted here: the press only asks MyNewJson for the reward video, and not for
        // an entry already owned.
        if (e->forVideo && !owned(*e))
            if (MyNewJson* json = MyNewJson::instance()) json->showRewardvideo(MyNewJson::kFreeCharacterVideo);
    } else {
        buyLabelled(*e, shown);
    }
    refreshBar();
}

// Ownership is checked again against the saved data, so the text "SELECT" alone cannot put an
// entry in use.
void CanvatbuyshopNew::selectLabelled(const Entry& e) {
    managerdata* data = managerdata::instance();
    if (!data || !owned(e)) return;
    if (e.tab == Tab::Characters)
        data->Setnowcharacter(e.name);
    else
        data->Savevanuser(e.name);
    setLabel(kSelected);
}

void CanvatbuyshopNew::buyLabelled(const Entry& e, std::string_view label) {
    int price = 0;
    // The label must be the entry's own price: for vantron "47000" passes, while "55000" is a
    // valid number but is refused.
    if (!readPrice(label, price) || price != e.price || e.forVideo) {
        core::Log::warning("shop: the label \"" + std::string(label) + "\" is not the price of " + std::string(e.name) +
                           ": nothing is bought");
        return;
    }
    managerdata* data = managerdata::instance();
    // Exactly enough coins will do: 47000 coins buy an entry priced 47000. With fewer the press
    // ends quietly and the label keeps the price.
    if (!data || data->Getcoin() < price) return;
    const bool bought = e.tab == Tab::Characters ? data->buyCharacter(e.name, price) : data->buyBoard(e.name, price);
    if (!bought) return;
    // Labels the entry again from the saved data; once it is owned, the price tag disappears and
    // the label says whether it is in use.
    if (e.tab == Tab::Characters)
        showCostCharacter(e.name);
    else
        GetCost(e.name);
}

void CanvatbuyshopNew::BTNbuyCharacter() { openTab(true); }

void CanvatbuyshopNew::BTNbuyvan() { openTab(false); }

// Both tabs share the one scroll view, so its content has to be switched along with the visible
// list. The label is not refreshed here.
void CanvatbuyshopNew::openTab(bool characters) {
    openshopcharacter = characters;
    const core::ObjectRef& list = characters ? panebuycharacter : panebuyvan;
    const core::ObjectRef& picture = characters ? characterselecshow : charactershowvan;
    if (core::SceneObject* view = panebuyall.get())
        if (auto* scroll = view->get<core::ScrollView>()) scroll->content = list;
    // the tab's own first, then the other's hidden
    uiref::show(list, true);
    uiref::show(picture, true);
    uiref::show(characters ? panebuyvan : panebuycharacter, false);
    uiref::show(characters ? charactershowvan : characterselecshow, false);
}

// A tap labels and shows a character without moving the carousel or changing bettent, so the next
// CheckiteminTheList that finds a character at the centre replaces it.
void CanvatbuyshopNew::GetCharacTerOnClic(const core::ObjectRef& tapped) {
    const core::SceneObject* e = tapped.get();
    if (!e) return;
    showCostCharacter(e->name());
    ShowCharacter(e->name());
}

void CanvatbuyshopNew::ShowCharacter(std::string_view name) { uiref::showOnlyNamed(itemcharacter, name); }

void CanvatbuyshopNew::Showiteminplayer(std::string_view name) { uiref::showOnlyNamed(item, name); }
