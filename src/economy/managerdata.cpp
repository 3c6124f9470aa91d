#include "economy/managerdata.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "core/base/Log.hpp"
#include "core/scene/SceneObject.hpp"
#include "core/scene/Statics.hpp"
#include "core/services/SavedStore.hpp"
#include "economy/MyNewJson.hpp"
#include "game/SavedKeys.hpp"

namespace {

namespace key = savedkey;

// A fresh install: empty wallets, sound on, the girl and the plain board owned and in use.
constexpr int kSoundOn = 1;
constexpr int kOwned = 1;
constexpr int kNotOwned = 0;
constexpr std::string_view kFirstBoard = "vanchinh";
// Has to equal the name of a character model, because the character display picks the child to
// show by this stored text.
constexpr std::string_view kFirstCharacter = "nvgirl";

// The item store's upgrade prices by current level; past the last level an upgrade is free (0).
constexpr std::array<int, 6> kUpgradePrices = {500, 1500, 3000, 10000, 30000, 100000};
static_assert(kUpgradePrices.size() == managerdata::kTopLevel, "the store sells each level that has a price");

} // namespace

core::ObjectRef managerdata::manager;

managerdata* managerdata::instance() { return manager.as<managerdata>(); }

void managerdata::registerStatics() { core::Statics::of("managerdata").add("manager", &manager); }

// Gives the helpers a usable reference even with no store open, so none of them needs a null
// check. Values written to the fallback last only as long as the process.
core::SavedStore& managerdata::store() {
    if (core::SavedStore* s = core::SavedStore::instance()) return *s;
    core::Log::error("managerdata: no saved store is open; progress is kept in memory only");
    return core::SavedStore::openInMemoryInstance();
}

int managerdata::get(std::string_view k) { return store().getInt(k, 0); }

int managerdata::held(std::string_view k, int lowest, int highest) const {
    const int value = get(k);
    if (value >= lowest && value <= highest) return value;
    const int used = std::clamp(value, lowest, highest);
    if (std::find(told_.begin(), told_.end(), k) == told_.end()) {
        told_.emplace_back(k);
        core::Log::warning("managerdata: the saved \"" + std::string(k) + "\" is " + std::to_string(value) +
                           ", outside " + std::to_string(lowest) + " to " + std::to_string(highest) + ": " +
                           std::to_string(used) + " is used");
    }
    return used;
}

int managerdata::heldLevel(std::string_view k) const { return held(k, 0, kTopLevel); }
int managerdata::heldCount(std::string_view k) const { return held(k, 0, std::numeric_limits<int>::max()); }
// A write the file cannot take now is kept by the store and saved once it can be (the store says
// so, once); the game plays on with the value in memory at once. The store is told what each write
// means, so writes kept meanwhile merge with what the file holds: amounts add, the best score only
// grows, initial values fill only what is absent.
void managerdata::set(std::string_view k, int value) { store().setInt(k, value); }
// Wallet arithmetic saturates instead of wrapping: a huge reward never turns into a debt.
void managerdata::add(std::string_view k, int amount) { store().addInt(k, amount); }

// Every write is durable when it returns, so each initial value is flushed as it is written.
void managerdata::setIfAbsent(std::string_view k, int initial) { store().setIntIfAbsent(k, initial); }
void managerdata::setIfAbsent(std::string_view k, std::string_view initial) { store().setStringIfAbsent(k, initial); }

void managerdata::Awake() {
    // The wallet block comes before the instance is published, the rest after: the game's order.
    setIfAbsent(key::key, 0);
    setIfAbsent(key::coin, 0);
    setIfAbsent(key::coinmuving, 0);
    setIfAbsent(key::van, 0);
    // Needs a real initial value, because an absent switch would read as 0, which means off.
    setIfAbsent(key::setting, kSoundOn);
    setIfAbsent(key::fly, 0);

    // Assigned without a check, so the last component to wake is the one instance() returns.
    manager = object().ref();

    // Level 0 is the first entry of the price table, so each first upgrade costs 500.
    for (std::string_view level : {key::itemfly, key::giay, key::magnet, key::x2})
        setIfAbsent(level, 0);

    setIfAbsent(key::vanchinh, kOwned);
    setIfAbsent(key::vantron, kNotOwned);
    setIfAbsent(key::vancamap, kNotOwned);
    // Names the one board marked as owned just above; change the two together, or a new player
    // starts on a board they do not own.
    setIfAbsent(key::selectedvan, kFirstBoard);

    setIfAbsent(key::nvchinh, kNotOwned);
    setIfAbsent(key::nvgirl, kOwned);
    setIfAbsent(key::nvgau, kNotOwned);
    setIfAbsent(key::nowcharacter, kFirstCharacter);
    // "santa" stays absent until bought: it reads as not owned.
}

int managerdata::Getcoin() const { return heldCount(key::coin); }
void managerdata::savecoin(int amount) { add(key::coin, amount); }
int managerdata::getkey() const { return heldCount(key::key); }
void managerdata::savekey(int amount) { add(key::key, amount); }
int managerdata::getvan() const { return heldCount(key::van); }
void managerdata::savevan(int amount) { add(key::van, amount); }
int managerdata::GetFly() const { return heldCount(key::fly); }
void managerdata::SaveFly(int amount) { add(key::fly, amount); }

int managerdata::getmuving() const { return heldCount(key::coinmuving); }
void managerdata::savemuving(int score) { store().raiseInt(key::coinmuving, score); }

int managerdata::getsetting() const { return get(key::setting); }
void managerdata::savesetting(int value) { set(key::setting, value); }

int managerdata::GetDataItemFly() const { return heldLevel(key::itemfly); }
void managerdata::SaveDataItemFly(int amount) { add(key::itemfly, amount); }
int managerdata::GetDataItemGiay() const { return heldLevel(key::giay); }
void managerdata::SaveDataItemGiay(int amount) { add(key::giay, amount); }
int managerdata::GetDataItemMagnet() const { return heldLevel(key::magnet); }
void managerdata::SaveDataItemMagnet(int amount) { add(key::magnet, amount); }
int managerdata::GetDataItemX2() const { return heldLevel(key::x2); }
void managerdata::SaveDataItemX2(int amount) { add(key::x2, amount); }

int managerdata::Getvanchinh() const { return get(key::vanchinh); }
void managerdata::Savevanchinh(int v) { set(key::vanchinh, v); }
int managerdata::Getvantron() const { return get(key::vantron); }
void managerdata::Savevantron(int v) { set(key::vantron, v); }
int managerdata::Getvancamap() const { return get(key::vancamap); }
void managerdata::Savevancamap(int v) { set(key::vancamap, v); }
std::string managerdata::Getvanuser() const { return store().getString(key::selectedvan); }
void managerdata::Savevanuser(std::string_view name) { store().setString(key::selectedvan, name); }

int managerdata::GetCharacternvchinh() const { return get(key::nvchinh); }
void managerdata::SetCharacternvchinh(int v) { set(key::nvchinh, v); }
int managerdata::GetCharacternvgirl() const { return get(key::nvgirl); }
void managerdata::SetCharacternvgirl(int v) { set(key::nvgirl, v); }
int managerdata::GetCharacternvGau() const { return get(key::nvgau); }
void managerdata::SetCharacternvGau(int v) { set(key::nvgau, v); }
int managerdata::GetCharactersaNta() const { return get(key::santa); }
void managerdata::SetCharactersaNta(int v) { set(key::santa, v); }
std::string managerdata::Getnowcharacter() const { return store().getString(key::nowcharacter); }
void managerdata::Setnowcharacter(std::string_view name) { store().setString(key::nowcharacter, name); }

int managerdata::getnotification() const { return get(key::notificationnum); }
void managerdata::savenotification(int v) { set(key::notificationnum, v); }
int managerdata::getnotificationid() const { return get(key::notificationmid); }
void managerdata::savenotificationid(int v) { set(key::notificationmid, v); }

int managerdata::Getprice(int level) const {
    // Level 5 is the last with a price, 100000. Level 6 and negative levels give 0 here instead of
    // indexing outside the table.
    if (level < 0 || level >= static_cast<int>(kUpgradePrices.size())) return 0;
    return kUpgradePrices[static_cast<std::size_t>(level)];
}

std::string_view managerdata::levelKey(Upgrade upgrade) {
    switch (upgrade) {
    case Upgrade::Jetpack: return key::itemfly;
    case Upgrade::Sneakers: return key::giay;
    case Upgrade::Magnet: return key::magnet;
    case Upgrade::DoubleCoins: return key::x2;
    }
    return key::itemfly;
}

// An amount added as such, so that a purchase kept while the file was out of reach merges with
// what it holds (inside a write together it is true once made).
bool managerdata::addChecked(std::string_view k, int amount) { return store().addInt(k, amount); }

bool managerdata::pay(int price, const std::function<bool()>& give) {
    if (price < 0 || get(key::coin) < price) return false;
    return store().writeTogether([&] { return addChecked(key::coin, -price) && give(); });
}

bool managerdata::owns(std::string_view name) const { return get(name) == kOwned; }

int managerdata::level(Upgrade upgrade) const { return heldLevel(levelKey(upgrade)); }

bool managerdata::buyLevel(Upgrade upgrade) {
    const std::string_view k = levelKey(upgrade);
    // The level as it is held (a saved -1 is level 0): the next one is sold at its price and saved
    // as that level, whatever was saved before.
    const int current = level(upgrade);
    if (current >= kTopLevel) return false;
    return pay(Getprice(current), [k, current] { return store().setInt(k, current + 1); });
}

bool managerdata::buyCharacter(std::string_view name, int price) {
    return pay(price, [name] { return store().setInt(name, kOwned) && store().setString(key::nowcharacter, name); });
}

bool managerdata::buyBoard(std::string_view name, int price) {
    return pay(price, [name] { return store().setInt(name, kOwned) && store().setString(key::selectedvan, name); });
}

bool managerdata::giveCharacter(std::string_view name) { return buyCharacter(name, 0); }

bool managerdata::buyHoverboard() {
    return pay(kHoverboardPrice, [] { return addChecked(key::van, 1); });
}

bool managerdata::buyHeadstart() {
    return pay(kHeadstartPrice, [] { return addChecked(key::fly, 1); });
}

bool managerdata::buyMysteryBox() {
    return pay(kMysteryBoxPrice, [] { return addChecked(key::boxowed, 1); });
}

bool managerdata::giveMysteryBox() { return addChecked(key::boxowed, 1); }

int managerdata::owedBoxes() const { return get(key::boxowed); }

bool managerdata::openOwedBox(int coins, int boards, int keys) {
    if (get(key::boxowed) <= 0) return false;
    return store().writeTogether([&] {
        return addChecked(key::boxowed, -1) && (!coins || addChecked(key::coin, coins)) &&
               (!boards || addChecked(key::van, boards)) && (!keys || addChecked(key::key, keys));
    });
}

void managerdata::updateuicoinkey() const {
    // The bar is left as it is until an instance has been published and while the bar's own
    // component is absent.
    if (!manager) return;
    MyNewJson* json = MyNewJson::instance();
    if (!json) return;
    json->Updatekey(std::to_string(getkey()));
    json->Updatecoin(std::to_string(Getcoin()));
}
