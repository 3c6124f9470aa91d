// The item store in the whole scene: its entries unfold one at a time (a second tap on the one
// unfolded keeps it so), the Earn page swaps the heights of the two tab buttons (each gliding to the
// other's place), and closing the store leaves the Earn page ready with both tab buttons there.

#include "FlowScene.hpp"
#include "core/anim/AnimParams.hpp"
#include "economy/PanelShopPopUp.hpp"
#include "game/Vocabulary.hpp"

namespace flowtest {
namespace {

struct ItemStoreTest : FlowScene {
    void openStore() {
        ASSERT_TRUE(until([&] { return shown("upgradebtnshop"); }));
        click("upgradebtnshop");
    }
    bool unfolded(std::string_view entry) {
        return object(entry).get<core::AnimParams>()->getBool(anim::open) &&
               object(entry).child(names::details)->activeSelf();
    }
    float height(std::string_view name) { return object(name).localPosition().y; }
};

TEST_F(ItemStoreTest, EntriesUnfoldOneAtATime) {
    openStore();
    for (const char* entry : {"imgjetpack", "imgHoverboard", "MysteryBox"}) {
        click(entry);
        frames(1);
        EXPECT_TRUE(unfolded(entry)) << entry;
        int open = 0;
        for (const char* other : {"imgjetpack", "imgSuperSneakers", "imgSuperMagnet", "imgX2Coin", "imgHoverboard",
                                  "MysteryBox", "imgheadstart"})
            open += unfolded(other) ? 1 : 0;
        EXPECT_EQ(open, 1) << entry;
    }
    EXPECT_TRUE(object("imgHoverboard").get<core::AnimParams>()->getBool(anim::close)) << "the one before folds";
    click("MysteryBox");
    frames(1);
    EXPECT_TRUE(unfolded("MysteryBox")) << "a second tap keeps it unfolded";
    // The entry under the unfolded one stands lower by the unfolded height.
    click("imgSuperMagnet");
    frames(1);
    EXPECT_FLOAT_EQ(height("imgSuperMagnet") - height("imgX2Coin"), 300.0f + 16.0f);
    EXPECT_FLOAT_EQ(height("imgSuperSneakers") - height("imgSuperMagnet"), 120.0f + 16.0f);
}

TEST_F(ItemStoreTest, TheEarnPageSwapsTheTabButtonsAndClosingLeavesItReady) {
    openStore();
    const float upgradeAt = height("btnupgrade");
    const float earnAt = height("btnearn");
    ASSERT_GT(upgradeAt, earnAt) << "the open page's button on top";
    click("btnearn");
    EXPECT_TRUE(shown("earnshoppanel"));
    EXPECT_FALSE(shown("upgradeshoppanel"));
    realSeconds(1.1f);
    EXPECT_NEAR(height("btnearn"), upgradeAt, 0.01f);
    EXPECT_NEAR(height("btnupgrade"), earnAt, 0.01f);
    click("btnupgrade");
    EXPECT_TRUE(shown("upgradeshoppanel"));
    realSeconds(1.1f);
    EXPECT_NEAR(height("btnupgrade"), upgradeAt, 0.01f);

    click("btncloseshop");
    ASSERT_TRUE(until([&] { return !shown("shoppanel"); }, 60));
    EXPECT_TRUE(object("earnshoppanel").activeSelf());
    EXPECT_FALSE(object("upgradeshoppanel").activeSelf());
    EXPECT_TRUE(object("btnearn").activeSelf());
    EXPECT_TRUE(object("btnupgrade").activeSelf());
    EXPECT_TRUE(shown("panelmain"));
    EXPECT_TRUE(shown("upgradebtnshop")) << "the menu's way back in";
}

} // namespace
} // namespace flowtest
