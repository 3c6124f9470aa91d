// The double tap that mounts a board from the saved stock, through the real pointer.

#include "RunnerFixture.hpp"
#include "economy/managerdata.hpp"
#include "flow/UImanager.hpp"
#include "game/Vocabulary.hpp"

namespace runtest {
namespace {

// Drives two pointer taps at a chosen spacing and checks whether a board is mounted and the saved
// stock pays for it. A test starts a run, sets the stock, calls doubleTap and then lets three
// frames pass before reading the results, so the run's own code has time to react. The board and
// flight flags are static and the stock lives in the process-wide managerdata, so the tests set
// the stock they need.
class DoubleTapTest : public RunnerScene {
protected:
    // Two taps whose presses are `gap` seconds of game time apart (at time scale 1).
    void doubleTap(float gap) {
        const core::Vec2 at{540.0f, 900.0f};
        const double first = scene().time().time;
        press(at);
        release(at);
        scene().input().setPointer(at, false);
        // Stops one frame short of the gap, leaving that frame for the second press. The 1e-6
        // keeps rounding in the summed time from adding another frame.
        while (scene().time().time + 1e-6 < first + gap - kFrame)
            frames(1);
        press(at);
        release(at);
    }
    int stock() { return managerdata::instance()->getvan(); }
    // savevan takes a change, not a total: with 3 boards saved, setStock(1) passes -2.
    void setStock(int boards) { managerdata::instance()->savevan(boards - stock()); }
};

struct TapCase {
    const char* what;
    float gap;
    int stock;
    bool mounts;
};

TEST_F(DoubleTapTest, SecondPressWithinATenthsOfASecondMountsABoardOnlyWithStock) {
    const TapCase cases[] = {
        {"0.15 s apart, one board owned", 0.15f, 1, true},
        {"0.15 s apart, no board owned", 0.15f, 0, false},
        {"0.25 s apart, one board owned", 0.25f, 1, false},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.what);
        build({});
        startRun(0.0f, 16.0f, 1.0f);
        setStock(c.stock);
        doubleTap(c.gap);
        frames(3);
        EXPECT_EQ(Manageritem::van, c.mounts);
        EXPECT_EQ(runner().anim(anim::van), c.mounts);
        // A mount costs exactly one board (1 to 0); a refused one leaves the stock as it was, so 0
        // never goes negative.
        EXPECT_EQ(stock(), c.mounts ? c.stock - 1 : c.stock);
        EXPECT_EQ(scene().find("timeriteam") != nullptr, c.mounts) << "the board's bar runs";
    }
}

TEST_F(DoubleTapTest, NoBoardDuringAShortFlightNorWhileTheSwitchIsOff) {
    struct Case {
        const char* what;
        bool flight;
        bool switchOn;
    };
    for (const Case c : {Case{"short flight", true, true}, Case{"board switch off", false, false}}) {
        SCOPED_TRACE(c.what);
        build({});
        startRun(0.0f, 16.0f, 1.0f);
        // With stock in hand and taps only 0.1 s apart, just the flight or the switch can refuse
        // the board.
        setStock(3);
        Manageritem::baycoin = c.flight;
        UImanager::getvan = c.switchOn;
        doubleTap(0.1f);
        frames(3);
        EXPECT_FALSE(Manageritem::van);
        EXPECT_EQ(stock(), 3);
        Manageritem::baycoin = false;
    }
}

TEST_F(DoubleTapTest, ALaterPressClearsThePairAfterASecond) {
    startRun(0.0f, 16.0f, 1.0f);
    setStock(2);
    doubleTap(0.4f); // too slow: the pair is kept for 1 s, then forgotten
    frames(3);
    EXPECT_FALSE(Manageritem::van);
    gameSeconds(1.1f);
    doubleTap(0.1f);
    frames(3);
    EXPECT_TRUE(Manageritem::van);
    // From 2 to 1: the slow pair cost nothing.
    EXPECT_EQ(stock(), 1);
}

TEST_F(DoubleTapTest, TheBoardBarEndsTheBoardAfterThirtySeconds) {
    startRun(0.0f, 16.0f, 1.0f);
    setStock(1);
    doubleTap(0.1f);
    frames(3);
    ASSERT_TRUE(Manageritem::van);
    // Together with the next wait this brackets the limit: still mounted at about 29.5 s, gone by
    // about 30.5 s.
    gameSeconds(29.5f);
    EXPECT_TRUE(Manageritem::van);
    gameSeconds(1.0f);
    EXPECT_FALSE(Manageritem::van);
    EXPECT_FALSE(runner().anim(anim::van));
}

} // namespace
} // namespace runtest
