// The saved data: first-start defaults, a second start keeping what is there, every accessor on
// its own key, the keep-larger best score, the price table, and the coin-and-key bar refresh.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "core/base/Log.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/Statics.hpp"
#include "core/services/SavedStore.hpp"
#include "core/ui/Widget.hpp"
#include "economy/MyNewJson.hpp"
#include "economy/managerdata.hpp"
#include "support/TempDir.hpp"

namespace {

using core::SavedStore;
using nlohmann::json;

// Checks the component through two views of the same data: what its accessors return and what lies
// in the store behind them. SetUp opens a store in a temporary directory, and start() then builds
// a scene in which the component wakes against whatever that store holds by then. A test that
// needs earlier data therefore writes it before start(), and one that needs odd values later
// writes them straight to the store, past the accessors. TearDown takes the scene down before the
// statics and the store that its objects use.
struct ManagerdataTest : ::testing::Test {
    // gtest builds a new fixture for each test, so no saved value passes from one test to the
    // next. TearDown closes the store before the members are destroyed, so the directory outlives
    // the store.
    testsupport::TempDir temp;
    std::unique_ptr<core::Scene> scene;

    void SetUp() override {
        managerdata::registerStatics();
        MyNewJson::registerStatics();
        SavedStore::openInstance(temp.path());
    }
    void TearDown() override {
        scene.reset();
        core::Statics::resetAll();
        SavedStore::closeInstance();
    }
    // Needs an open store, since the pointer is not checked. A test that closes the store must not
    // call this until it has opened another.
    SavedStore& store() { return *SavedStore::instance(); }
    // Starts the game's saved data the way the scene does: the object wakes.
    managerdata& start() {
        scene = std::make_unique<core::Scene>();
        managerdata* data = nullptr;
        // The component is handed out through a captured pointer because build() runs the lambda
        // itself. The reference start() returns is good only while the scene keeps the object.
        scene->build([&] { data = &scene->create("managerdata").add<managerdata>(); });
        return *data;
    }
};

TEST_F(ManagerdataTest, FirstStartWritesExactlyTheInitialValues) {
    start();
    // Compared with the whole dump, so an extra key fails as much as a missing one. That is why
    // "santa" and the notification keys, which get no initial value, are not listed.
    const json expected = {{"key", 0},        {"coin", 0},
                           {"coinmuving", 0}, {"van", 0},
                           {"setting", 1},    {"fly", 0},
                           {"itemfly", 0},    {"giay", 0},
                           {"magnet", 0},     {"x2", 0},
                           {"vanchinh", 1},   {"vantron", 0},
                           {"vancamap", 0},   {"selectedvan", "vanchinh"},
                           {"nvchinh", 0},    {"nvgirl", 1},
                           {"nvgau", 0},      {"nowcharacter", "nvgirl"}};
    EXPECT_EQ(store().dumpAll(), expected);
    EXPECT_EQ(managerdata::instance(), scene->find("managerdata")->get<managerdata>());
    EXPECT_EQ(managerdata::instance()->GetCharactersaNta(), 0) << "never initialised, reads as not owned";

    // On disk when Awake returns: a store opened afresh on the file sees the same.
    EXPECT_EQ(SavedStore::open(temp.path())->dumpAll(), expected);
}

TEST_F(ManagerdataTest, ASaveFileThatIsNotADatabaseStartsTheGameOnDefaults) {
    // SetUp has already opened a good store on this path. It has to be closed before its file is
    // overwritten and opened again.
    SavedStore::closeInstance();
    {
        std::ofstream garbage(temp.path() / SavedStore::kFileName, std::ios::binary | std::ios::trunc);
        garbage << std::string(3000, '\x13');
    }
    // Capturing starts before the store is opened, because the open itself must report the bad
    // file; afterwards the line would be missed.
    core::LogCapture log;
    SavedStore::openInstance(temp.path());
    const managerdata& data = start();
    EXPECT_EQ(log.count("is not a usable database"), 1u);
    EXPECT_EQ(data.Getnowcharacter(), "nvgirl");
    EXPECT_EQ(data.getsetting(), 1);
    EXPECT_EQ(data.GetCharacternvgirl(), 1);
    EXPECT_EQ(store().file(), temp.path() / SavedStore::kFileName) << "a fresh file, not a store in memory";
}

TEST_F(ManagerdataTest, ASecondStartKeepsWhatIsThere) {
    // Written before the component wakes. The zeros for "setting" and "nvgirl" matter: both start
    // at 1, so a first-start check that took 0 for absent would overwrite them.
    EXPECT_TRUE(store().setInt("coin", 1234));
    EXPECT_TRUE(store().setInt("setting", 0));
    EXPECT_TRUE(store().setInt("nvgirl", 0));
    EXPECT_TRUE(store().setString("nowcharacter", "santa"));
    EXPECT_TRUE(store().setInt("santa", 1));
    managerdata& data = start();
    EXPECT_EQ(data.Getcoin(), 1234);
    EXPECT_EQ(data.getsetting(), 0);
    EXPECT_EQ(data.GetCharacternvgirl(), 0);
    EXPECT_EQ(data.Getnowcharacter(), "santa");
    EXPECT_EQ(data.GetCharactersaNta(), 1);
    EXPECT_EQ(data.Getvanuser(), "vanchinh") << "an absent key still gets its initial value";
}

TEST_F(ManagerdataTest, EveryAccessorReadsAndWritesItsOwnKey) {
    managerdata& d = start();
    using Get = std::function<int()>;
    using Put = std::function<void(int)>;
    // One row for each integer key, with the getter and setter wrapped so that a single loop can
    // drive them all. The two text keys do not fit this shape and are checked after the loop.
    struct Case {
        const char* key;
        Get get;
        Put put;
        bool adds; // add a signed amount rather than set
    } cases[] = {
        {"coin", [&] { return d.Getcoin(); }, [&](int v) { d.savecoin(v); }, true},
        {"key", [&] { return d.getkey(); }, [&](int v) { d.savekey(v); }, true},
        {"van", [&] { return d.getvan(); }, [&](int v) { d.savevan(v); }, true},
        {"fly", [&] { return d.GetFly(); }, [&](int v) { d.SaveFly(v); }, true},
        {"itemfly", [&] { return d.GetDataItemFly(); }, [&](int v) { d.SaveDataItemFly(v); }, true},
        {"giay", [&] { return d.GetDataItemGiay(); }, [&](int v) { d.SaveDataItemGiay(v); }, true},
        {"magnet", [&] { return d.GetDataItemMagnet(); }, [&](int v) { d.SaveDataItemMagnet(v); }, true},
        {"x2", [&] { return d.GetDataItemX2(); }, [&](int v) { d.SaveDataItemX2(v); }, true},
        {"setting", [&] { return d.getsetting(); }, [&](int v) { d.savesetting(v); }, false},
        {"vanchinh", [&] { return d.Getvanchinh(); }, [&](int v) { d.Savevanchinh(v); }, false},
        {"vantron", [&] { return d.Getvantron(); }, [&](int v) { d.Savevantron(v); }, false},
        {"vancamap", [&] { return d.Getvancamap(); }, [&](int v) { d.Savevancamap(v); }, false},
        {"nvchinh", [&] { return d.GetCharacternvchinh(); }, [&](int v) { d.SetCharacternvchinh(v); }, false},
        {"nvgirl", [&] { return d.GetCharacternvgirl(); }, [&](int v) { d.SetCharacternvgirl(v); }, false},
        {"nvgau", [&] { return d.GetCharacternvGau(); }, [&](int v) { d.SetCharacternvGau(v); }, false},
        {"santa", [&] { return d.GetCharactersaNta(); }, [&](int v) { d.SetCharactersaNta(v); }, false},
        {"notificationnum", [&] { return d.getnotification(); }, [&](int v) { d.savenotification(v); }, false},
        {"notificationmid", [&] { return d.getnotificationid(); }, [&](int v) { d.savenotificationid(v); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Taken anew for each row, so changes made by earlier rows are part of the baseline and
        // only this row's writes count.
        const json before = store().dumpAll();
        const int start = c.get();
        // The 5 comes first so that an adding key stays above zero: from 0 it goes to 5, then 3. A
        // setting key simply ends on the last value, -2.
        c.put(5);
        c.put(-2);
        const int expected = c.adds ? start + 3 : -2;
        EXPECT_EQ(c.get(), expected);
        // The default of -1 is neither 3 nor -2, so a setter that wrote to some other key cannot
        // pass by way of the default.
        EXPECT_EQ(store().getInt(c.key, -1), expected);
        json after = store().dumpAll();
        // The row's own key is removed from both dumps before they are compared. Erasing a key
        // that is not there does nothing, which covers "santa" and the notification keys on their
        // first write.
        after.erase(c.key);
        json untouched = before;
        untouched.erase(c.key);
        EXPECT_EQ(after, untouched) << "no other key changed";
    }

    d.Savevanuser("vantron");
    d.Setnowcharacter("nvgau");
    EXPECT_EQ(store().getString("selectedvan"), "vantron");
    EXPECT_EQ(d.Getvanuser(), "vantron");
    EXPECT_EQ(store().getString("nowcharacter"), "nvgau");
    EXPECT_EQ(d.Getnowcharacter(), "nvgau");
}

TEST_F(ManagerdataTest, TheBestScoreOnlyGrowsAndWalletsTakeSignedAmounts) {
    managerdata& d = start();
    // 800 is stored, 500 is smaller and leaves it, 900 replaces it, and -5 is ignored like any
    // lower score.
    d.savemuving(800);
    d.savemuving(500);
    EXPECT_EQ(d.getmuving(), 800);
    d.savemuving(900);
    EXPECT_EQ(d.getmuving(), 900);
    d.savemuving(-5);
    EXPECT_EQ(store().getInt("coinmuving"), 900);

    d.savecoin(1000);
    d.savecoin(-300);
    EXPECT_EQ(d.Getcoin(), 700);
    d.savecoin(-1000); // the callers check balances; the store keeps the sum as it is
    EXPECT_EQ(store().getInt("coin"), -300);
    EXPECT_EQ(d.Getcoin(), 0) << "a count reads as 0 or more";
    // Even counted from the debt of -300, the two additions would come to 3,999,999,700. That is
    // past the largest int, 2,147,483,647, where the balance stops.
    d.savecoin(2'000'000'000);
    d.savecoin(2'000'000'000);
    EXPECT_EQ(d.Getcoin(), 2'147'483'647) << "saturates rather than wrapping to a debt";
}

// What another program or a script put in the store is held to its range as it is read, before
// any bar length, trail or price is reckoned from it, and said once for each key.
TEST_F(ManagerdataTest, OutOfRangeSavedValuesAreHeldToTheirRangeAsTheyAreRead) {
    managerdata& d = start();
    struct Case {
        const char* key;
        int stored;
        // A pointer to a const member function lets the loop call each getter on the same object.
        // A getter that stopped being const would no longer fit the table.
        int (managerdata::*get)() const;
        int read;
    } cases[] = {
        {"x2", -1'000'000'000, &managerdata::GetDataItemX2, 0},
        {"magnet", 2'147'483'647, &managerdata::GetDataItemMagnet, managerdata::kTopLevel},
        {"giay", 7, &managerdata::GetDataItemGiay, managerdata::kTopLevel},
        {"itemfly", 3, &managerdata::GetDataItemFly, 3},
        {"coin", -5, &managerdata::Getcoin, 0},
        {"key", -2'147'483'647 - 1, &managerdata::getkey, 0},
        {"van", -1, &managerdata::getvan, 0},
        {"fly", 2'147'483'647, &managerdata::GetFly, 2'147'483'647},
        {"coinmuving", -40, &managerdata::getmuving, 0},
    };
    // The upgrade levels are held at both ends, 0 and kTopLevel, so a stored 7 reads as 6. The
    // counts are held only from below, which is why "fly" may read back as the largest int.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        store().setInt(c.key, c.stored);
        // A new capture for each row, begun after the write, so that only lines logged by the two
        // reads are counted.
        core::LogCapture log;
        EXPECT_EQ((d.*c.get)(), c.read);
        // The second read must give the same value without logging again. It would catch a warning
        // repeated on each call, which a getter called every frame would turn into a flood.
        EXPECT_EQ((d.*c.get)(), c.read);
        EXPECT_EQ(log.lines().size(), c.read == c.stored ? 0u : 1u) << "said once";
        EXPECT_EQ(store().getInt(c.key), c.stored) << "the store keeps what it was given";
    }
}

TEST_F(ManagerdataTest, UpgradePricesByLevel) {
    const managerdata& d = start();
    // The price at a level is what the step to the next one costs: 500 takes level 0 to 1, and
    // 100000 takes level 5 to 6. Outside 0 to 5 the answer is 0, which means nothing is for sale,
    // not that it is free.
    const std::pair<int, int> prices[] = {{0, 500},   {1, 1500},   {2, 3000}, {3, 10000},
                                          {4, 30000}, {5, 100000}, {6, 0},    {-1, 0}};
    for (const auto& [level, price] : prices)
        EXPECT_EQ(d.Getprice(level), price) << "level " << level;
}

TEST_F(ManagerdataTest, PurchasesAskTheirPriceAndStopAtTheTopLevel) {
    managerdata& data = start();
    using Upgrade = managerdata::Upgrade;
    // Each level of an upgrade at its price, exactly enough each time; none past the sixth.
    int total = 0;
    for (const int price : {500, 1500, 3000, 10000, 30000, 100000}) {
        // One coin short must change nothing. Had the refused call raised the level, the next step
        // would cost more and the exact price set below would no longer buy it.
        ASSERT_TRUE(store().setInt("coin", price - 1));
        EXPECT_FALSE(data.buyLevel(Upgrade::Magnet)) << "one coin short at " << price;
        ASSERT_TRUE(store().setInt("coin", price));
        EXPECT_TRUE(data.buyLevel(Upgrade::Magnet)) << price;
        EXPECT_EQ(data.Getcoin(), 0);
        total += price;
    }
    EXPECT_EQ(data.GetDataItemMagnet(), managerdata::kTopLevel);
    EXPECT_EQ(total, 145000);
    // More than any price in the table, so the refusal can only come from the level and not from
    // the balance.
    ASSERT_TRUE(store().setInt("coin", 1000000));
    EXPECT_FALSE(data.buyLevel(Upgrade::Magnet)) << "the top level sells no more, though its price reads 0";
    EXPECT_EQ(data.Getcoin(), 1000000);
    // A level outside the table (an old or edited save) is held to it: past the top nothing is
    // sold, under the first the first level is, at its price, and saved as level 1.
    for (const int level : {7, 2147483647}) {
        ASSERT_TRUE(store().setInt("x2", level));
        EXPECT_FALSE(data.buyLevel(Upgrade::DoubleCoins)) << level;
    }
    EXPECT_EQ(data.Getcoin(), 1000000);
    // The stored -1 counts as level 0, so the step costs 500 and saves 1. Adding one to the raw
    // value would have saved 0, taking the coins for nothing.
    ASSERT_TRUE(store().setInt("x2", -1));
    EXPECT_TRUE(data.buyLevel(Upgrade::DoubleCoins));
    EXPECT_EQ(store().getInt("x2"), 1);
    EXPECT_EQ(data.Getcoin(), 1000000 - 500);
    // Back to a round balance, so the sums below do not depend on the upgrades bought above.
    ASSERT_TRUE(store().setInt("coin", 1000000));

    // The rest: each takes its price and gives its goods, in one write.
    EXPECT_TRUE(data.buyCharacter("nvchinh", 95000));
    EXPECT_EQ(data.GetCharacternvchinh(), 1);
    EXPECT_EQ(data.Getnowcharacter(), "nvchinh");
    EXPECT_TRUE(data.buyBoard("vantron", 47000));
    EXPECT_EQ(data.Getvantron(), 1);
    EXPECT_EQ(data.Getvanuser(), "vantron");
    EXPECT_TRUE(data.buyHoverboard());
    EXPECT_TRUE(data.buyHeadstart());
    EXPECT_TRUE(data.buyMysteryBox());
    // The hoverboard, headstart and mystery box cost 2800 together, which with the character and
    // the board leaves 855200.
    EXPECT_EQ(data.Getcoin(), 1000000 - 95000 - 47000 - 300 - 2000 - 500);
    EXPECT_EQ(data.getvan(), 1);
    EXPECT_EQ(data.GetFly(), 1);
    // Buying a box only records that one is owed; the reward comes from openOwedBox, which uses up
    // the debt. The second call below finds none and must leave the coins alone.
    EXPECT_EQ(data.owedBoxes(), 1);
    EXPECT_TRUE(data.openOwedBox(1000, 0, 0));
    EXPECT_EQ(data.owedBoxes(), 0);
    EXPECT_FALSE(data.openOwedBox(1000, 0, 0)) << "no box is owed: no reward";
    EXPECT_EQ(data.Getcoin(), 1000000 - 95000 - 47000 - 300 - 2000 - 500 + 1000);
    ASSERT_TRUE(store().setInt("coin", 46999));
    // Too few coins for 99000: the board does not become owned, and the one in use stays in use.
    EXPECT_FALSE(data.buyBoard("vancamap", 99000));
    EXPECT_EQ(data.Getvancamap(), 0);
    EXPECT_EQ(data.Getvanuser(), "vantron");
    EXPECT_TRUE(data.giveCharacter("nvgau"));
    EXPECT_EQ(data.Getcoin(), 46999) << "given, not sold";
    EXPECT_EQ(data.Getnowcharacter(), "nvgau");
}

TEST_F(ManagerdataTest, TheCoinAndKeyBarShowsKeysAndCoinsHeld) {
    // Built by hand rather than by start(), because the bar's two labels and the component that
    // refers to them must be in the same scene.
    scene = std::make_unique<core::Scene>();
    managerdata* data = nullptr;
    core::Text* coinText = nullptr;
    core::Text* keyText = nullptr;
    scene->build([&] {
        data = &scene->create("managerdata").add<managerdata>();
        MyNewJson& json = scene->create("MyNewJson").add<MyNewJson>();
        core::SceneObject& coin = scene->create("Coin");
        core::SceneObject& key = scene->create("Key");
        coinText = &coin.add<core::Text>();
        keyText = &key.add<core::Text>();
        // The refresh reaches the labels through these references, so without them the texts would
        // stay empty.
        json.GameUimanager.Coin = coin.ref();
        json.GameUimanager.Key = key.ref();
    });
    data->savecoin(150);
    data->savekey(3);
    // Saving alone does not redraw the bar; the labels change only when updateuicoinkey() is
    // called.
    EXPECT_EQ(coinText->text, "");
    data->updateuicoinkey();
    EXPECT_EQ(coinText->text, "150");
    EXPECT_EQ(keyText->text, "3");
    EXPECT_EQ(MyNewJson::instance()->Updatecoin(), "150");
    EXPECT_EQ(MyNewJson::instance()->Updatekey(), "3");

    // With the instance gone the refresh does nothing.
    data->savecoin(1);
    // Only the static handle is cleared. The object still lives in the scene, so calling through
    // data remains valid, and the label staying at 150 while 151 coins are held shows that the
    // refresh stopped early.
    managerdata::manager.reset();
    data->updateuicoinkey();
    EXPECT_EQ(coinText->text, "150");
}

TEST_F(ManagerdataTest, TheInstanceIsARegisteredHandleThatGoesAbsentWithItsObject) {
    // The returned reference is dropped on purpose, as the object is destroyed below and the
    // reference would dangle.
    start();
    EXPECT_EQ(core::Statics::dump()["managerdata"]["manager"], "managerdata");
    scene->destroy(*scene->find("managerdata"));
    // A frame runs between the destroy call and the checks, so they see the state after the scene
    // has processed it.
    scene->tick(1.0f / 60.0f);
    EXPECT_EQ(managerdata::instance(), nullptr);
    EXPECT_EQ(core::Statics::dump()["managerdata"]["manager"], nullptr);
}

TEST_F(ManagerdataTest, WithoutAnOpenStoreProgressIsKeptInMemoryAndSaysSo) {
    // Closed before the component wakes, so it never sees a store. TearDown then closes again,
    // which must stay harmless when nothing is open.
    SavedStore::closeInstance();
    // Capturing from before the wake until after the save and the read makes the count cover all
    // three, so the line must come once and not once per access.
    core::LogCapture log;
    managerdata& d = start();
    d.savecoin(5);
    EXPECT_EQ(d.Getcoin(), 5);
    EXPECT_EQ(log.count("managerdata: no saved store is open"), 1u);
}

} // namespace
