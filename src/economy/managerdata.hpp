#pragma once
// The single owner of the player's saved progress: wallets, best score, stocks, upgrade levels,
// owned and chosen characters and boards, the sound switch. Every accessor reads or writes the
// SavedStore at once (no cached copies) and every write is on disk before it returns, so
// progress survives the game being killed at any moment. Also the item store's upgrade prices
// and the refresh of the menu's coin-and-key bar.

#include <string>
#include <string_view>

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

    // Writes the keys and then the coins held into the coin-and-key bar.
    void updateuicoinkey() const;

private:
    static core::SavedStore& store();
    static int get(std::string_view key);
    static void set(std::string_view key, int value);
    static void add(std::string_view key, int amount);
    static void setIfAbsent(std::string_view key, int initial);
    static void setIfAbsent(std::string_view key, std::string_view initial);
};
