#pragma once
// The single owner of the player's saved progress: wallets, best score, stocks, upgrade levels,
// owned and chosen characters and boards, the sound switch. Every accessor reads or writes the
// SavedStore at once (no cached copies) and every write is on disk before it returns, so
// progress survives the game being killed at any moment. Also the item store's upgrade prices
// and the refresh of the menu's coin-and-key bar.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

namespace core {
class SavedStore;
}

class managerdata : public core::Behaviour {
public:
    // The live instance's object; set when it wakes.
    static core::ObjectRef manager;

    // The live instance, or nullptr when there is none.
    static managerdata* instance();
    static void registerStatics();

    // A setting of the scene: popups that slide in from the right stand still instead.
    bool timescale = false;

    // First start: writes the initial value of every key that is absent, in the game's order.
    void Awake() override;

    // Wallets and stocks: the add operations take a signed amount.
    int Getcoin() const;
    void savecoin(int amount);
    int getkey() const;
    void savekey(int amount);
    int getvan() const;
    void savevan(int amount);
    int GetFly() const;
    void SaveFly(int amount);
    // The best score only ever grows.
    int getmuving() const;
    void savemuving(int score);
    // Sound: 1 on, 0 off.
    int getsetting() const;
    void savesetting(int value);

    // Upgrade levels (add).
    int GetDataItemFly() const;
    void SaveDataItemFly(int amount);
    int GetDataItemGiay() const;
    void SaveDataItemGiay(int amount);
    int GetDataItemMagnet() const;
    void SaveDataItemMagnet(int amount);
    int GetDataItemX2() const;
    void SaveDataItemX2(int amount);

    // Boards owned (set) and the board in use.
    int Getvanchinh() const;
    void Savevanchinh(int v);
    int Getvantron() const;
    void Savevantron(int v);
    int Getvancamap() const;
    void Savevancamap(int v);
    std::string Getvanuser() const;
    void Savevanuser(std::string_view name);

    // Characters owned (set) and the character in use.
    int GetCharacternvchinh() const;
    void SetCharacternvchinh(int v);
    int GetCharacternvgirl() const;
    void SetCharacternvgirl(int v);
    int GetCharacternvGau() const;
    void SetCharacternvGau(int v);
    int GetCharactersaNta() const;
    void SetCharactersaNta(int v);
    std::string Getnowcharacter() const;
    void Setnowcharacter(std::string_view name);

    // Reserved notification bookkeeping (set).
    int getnotification() const;
    void savenotification(int v);
    int getnotificationid() const;
    void savenotificationid(int v);

    // The item store's price of the next upgrade from `level`.
    int Getprice(int level) const;

    // --- purchases ---
    // Each takes its price off the coins and gives what was bought in one write of the store: a
    // kill at any moment leaves both or neither, never the coins gone without the goods or the goods
    // without their price. Each refuses (false, nothing written) when the coins held are fewer than
    // the price, or when the store cannot write (logged there).
    enum class Upgrade { Jetpack, Sneakers, Magnet, DoubleCoins };
    // Upgrades stop at this level (the power-ups then last 28 s): past it no price is asked, so
    // nothing more is sold. A level read from the store is held to 0 ... this, as a count (coins,
    // keys, stocks, the best score) is held to 0 or more, before anything reckons with it: a value
    // another program or a script put there never turns into a negative bar or an overflow.
    static constexpr int kTopLevel = 6;
    int level(Upgrade upgrade) const;
    bool buyLevel(Upgrade upgrade);
    // Whether the character or board of that name is owned.
    bool owns(std::string_view name) const;
    // A character or a board, owned and in use from then on.
    bool buyCharacter(std::string_view name, int price);
    bool buyBoard(std::string_view name, int price);
    // A character given for a watched video: owned and in use, in one write.
    bool giveCharacter(std::string_view name);
    // One more hoverboard or headstart in stock.
    static constexpr int kHoverboardPrice = 300;
    static constexpr int kHeadstartPrice = 2000;
    bool buyHoverboard();
    bool buyHeadstart();
    // A mystery box is paid when it is bought and drawn when it is tapped: in between it is owed
    // (saved), so a kill before the tap loses it not; the next start or menu opens it.
    static constexpr int kMysteryBoxPrice = 500;
    bool buyMysteryBox();
    // A box given (the calendar's last day): owed until it is opened, like a bought one.
    bool giveMysteryBox();
    int owedBoxes() const;
    // Gives an owed box's reward and takes the box off what is owed, in one write.
    bool openOwedBox(int coins, int boards, int keys);

    // Writes the keys and then the coins held into the coin-and-key bar.
    void updateuicoinkey() const;

private:
    static core::SavedStore& store();
    // The price off the coins and `give`'s writes, together, if the coins are enough.
    static bool pay(int price, const std::function<bool()>& give);
    static bool addChecked(std::string_view key, int amount);
    static std::string_view levelKey(Upgrade upgrade);
    static int get(std::string_view key);
    // get(key) held to lowest ... highest; a value outside is logged once for each key.
    int held(std::string_view key, int lowest, int highest) const;
    int heldLevel(std::string_view key) const;
    int heldCount(std::string_view key) const;

    mutable std::vector<std::string> told_; // keys whose value was out of range, logged already
    static void set(std::string_view key, int value);
    static void add(std::string_view key, int amount);
    static void setIfAbsent(std::string_view key, int initial);
    static void setIfAbsent(std::string_view key, std::string_view initial);
};
