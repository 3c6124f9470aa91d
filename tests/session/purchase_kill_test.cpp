// Purchases survive the game being killed at any moment. The game plays a sequence of every kind
// of purchase through the pointer (tests/session/purchases.script) from a wallet of a million coins
// and is killed at a random moment of it, again and again. After each kill the saved store holds
// exactly as much as before, counting what was bought at its price (coins plus the value of what
// is owned never changes): nothing paid for is missing and nothing is had for free, a bought
// character or board is the one in use only once it is owned, and a box bought and not opened is
// still owed. A start after a kill that left a box owed opens it in the menu and gives its reward.
//
// The test command kills the game 12 times; RAILYARD_PURCHASE_KILLS asks for more (the long run,
// ctest -L long, kills it 250 times).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "core/base/Log.hpp"
#include "core/services/SavedStore.hpp"
#include "economy/CanvatbuyshopNew.hpp"
#include "economy/managerdata.hpp"
#include "game/SavedKeys.hpp"
#include "support/TempDir.hpp"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWallet = 1000000;
// The mystery box's rewards as the value they add: 500 or 1000 coins, three boards, or a key (which
// has no price).
constexpr int kBoxRewardValues[] = {500, 1000, 3 * managerdata::kHoverboardPrice, 0};

int killRounds() {
    constexpr int kShortRun = 12;
    const char* asked = std::getenv("RAILYARD_PURCHASE_KILLS");
    return asked && std::atoi(asked) > 0 ? std::atoi(asked) : kShortRun;
}

std::string script(const char* name) { return std::string(RAILYARD_TEST_DIR) + "/session/" + name; }

// The game, headless and offline, playing `scriptFile` on the saved data in `dir`.
pid_t startGame(const std::filesystem::path& dir, const std::string& scriptFile) {
    const std::string data = dir.string();
    const char* argv[] = {RAILYARD_BINARY, "--headless", "--offline", "--log-level",      "off",
                          "--data-dir",    data.c_str(), "--script",  scriptFile.c_str(), nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, RAILYARD_BINARY, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return -1;
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// What the saved progress is worth: the coins, and each thing bought at its price.
struct Worth {
    int coins = 0;
    int value = 0;
    int boxesOwed = 0;
    int keys = 0;
    std::vector<int> bought; // the lad, two boards, the jetpack's level, hoverboards, headstarts
    std::vector<std::string> faults;
};

Worth worthOf(const std::filesystem::path& dir) {
    core::LogCapture quiet;
    const auto store = core::SavedStore::open(dir);
    Worth w;
    w.coins = store->getInt(savedkey::coin);
    w.keys = store->getInt(savedkey::key);
    w.value = w.coins;
    // The girl and the plain board come with the game; the rest is bought (the bear is won with a
    // video and has no price).
    for (const CanvatbuyshopNew::Entry& e : CanvatbuyshopNew::catalogue()) {
        const bool owned = store->getInt(e.name) == 1;
        const bool given = e.name == savedkey::nvgirl || e.name == savedkey::vanchinh;
        if (owned && !given) w.value += e.price;
    }
    for (const std::string_view level : {savedkey::itemfly, savedkey::giay, savedkey::magnet, savedkey::x2}) {
        const int reached = store->getInt(level);
        if (reached < 0 || reached > managerdata::kTopLevel) w.faults.push_back(std::string(level) + " out of range");
        static const int kPrices[] = {500, 1500, 3000, 10000, 30000, 100000};
        for (int l = 0; l < reached && l < managerdata::kTopLevel; ++l)
            w.value += kPrices[l];
    }
    w.value += store->getInt(savedkey::van) * managerdata::kHoverboardPrice;
    w.value += store->getInt(savedkey::fly) * managerdata::kHeadstartPrice;
    w.boxesOwed = store->getInt(savedkey::boxowed);
    w.value += w.boxesOwed * managerdata::kMysteryBoxPrice;
    if (w.boxesOwed < 0) w.faults.push_back("a negative number of boxes owed");
    // (Before its first start has written the defaults the store names none in use.)
    for (const auto& [chosen, what] :
         {std::pair{savedkey::nowcharacter, "character"}, {savedkey::selectedvan, "board"}}) {
        const std::string name = store->getString(chosen);
        if (store->has(chosen) && store->getInt(name) != 1)
            w.faults.push_back(std::string("the ") + what + " in use, " + name + ", is not owned");
    }
    w.bought = {store->getInt(savedkey::nvchinh), store->getInt(savedkey::vantron), store->getInt(savedkey::vancamap),
                store->getInt(savedkey::itemfly), store->getInt(savedkey::van),     store->getInt(savedkey::fly)};
    return w;
}

class PurchaseKills : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    void SetUp() override { fresh(); }
    // A first start's data with a wallet of a million coins.
    void fresh() {
        std::filesystem::remove_all(dir.path() / core::SavedStore::kFileName);
        for (const char* side : {"-wal", "-shm"})
            std::filesystem::remove(dir.path() / (std::string(core::SavedStore::kFileName) + side));
        ASSERT_TRUE(core::SavedStore::open(dir.path())->setInt(savedkey::coin, kWallet));
    }
};

// How long the game takes to play a script through, in microseconds.
long long playTime(const std::filesystem::path& dir, const char* scriptName) {
    const Clock::time_point began = Clock::now();
    const pid_t game = startGame(dir, script(scriptName));
    if (game <= 0) return -1;
    const int status = waitFor(game);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - began).count();
}

TEST_F(PurchaseKills, CoinsAndWhatTheyBoughtAddUpAfterAKillAtAnyMoment) {
    // The sequence up to the menu, and the whole of it, to know when the purchases are made; and
    // that it buys what it means to.
    // Each the median of three plays: a shared machine's load comes and goes.
    constexpr int kPlays = 3;
    std::vector<long long> menu, whole;
    for (int play = 0; play < kPlays; ++play) {
        fresh();
        menu.push_back(playTime(dir.path(), "to_the_menu.script"));
        fresh();
        whole.push_back(playTime(dir.path(), "purchases.script"));
        ASSERT_GT(menu.back(), 0) << "the game did not come to the menu";
        ASSERT_GT(whole.back(), 0) << "the purchase sequence did not play through";
    }
    std::sort(menu.begin(), menu.end());
    std::sort(whole.begin(), whole.end());
    const long long toTheMenu = menu[kPlays / 2];
    const long long length = std::max(whole[kPlays / 2], toTheMenu);
    const Worth all = worthOf(dir.path());
    EXPECT_TRUE(all.faults.empty()) << all.faults.front();
    EXPECT_EQ(all.value, kWallet);
    EXPECT_EQ(all.boxesOwed, 2);
    EXPECT_EQ(all.bought, (std::vector<int>{1, 1, 1, managerdata::kTopLevel, 3, 2})) << "the sequence buys it all";

    const int rounds = killRounds();
    std::mt19937 random(20260104);
    int killedMidWay = 0, boxesOpenedAfter = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        fresh();
        const pid_t game = startGame(dir.path(), script("purchases.script"));
        ASSERT_GT(game, 0);
        // Mostly while it buys, now and then while it starts.
        const long long from = round % 10 == 0 ? 0 : toTheMenu;
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<long long>(from, length)(random)));
        ::kill(game, SIGKILL);
        const int killed = waitFor(game);
        ASSERT_TRUE(WIFSIGNALED(killed) || (WIFEXITED(killed) && WEXITSTATUS(killed) == 0));
        const Worth after = worthOf(dir.path());
        for (const std::string& fault : after.faults)
            ADD_FAILURE() << fault;
        ASSERT_EQ(after.value, kWallet) << "coins " << after.coins << " and what they bought no longer add up";
        if (after.coins < kWallet && after.coins > all.coins) ++killedMidWay;

        // A box left owed opens at the next start, in the menu, and its reward comes with it.
        if (after.boxesOwed > 0) {
            const pid_t next = startGame(dir.path(), script("open_owed_box.script"));
            ASSERT_GT(next, 0);
            const int opened = waitFor(next);
            ASSERT_TRUE(WIFEXITED(opened) && WEXITSTATUS(opened) == 0) << "the owed box did not open";
            const Worth later = worthOf(dir.path());
            EXPECT_EQ(later.boxesOwed, after.boxesOwed - 1);
            const int reward = later.value - (after.value - managerdata::kMysteryBoxPrice);
            const bool key = reward == 0 && later.keys == after.keys + 1;
            EXPECT_TRUE(key || reward == kBoxRewardValues[0] || reward == kBoxRewardValues[1] ||
                        reward == kBoxRewardValues[2])
                << "the box gave " << reward;
            ++boxesOpenedAfter;
        }
    }
    std::printf("purchases: %d kills (%d in the middle of the sequence), the sum held every time; %d owed "
                "boxes opened at the next start\n",
                rounds, killedMidWay, boxesOpenedAfter);
}

} // namespace
