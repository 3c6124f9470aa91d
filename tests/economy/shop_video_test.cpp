// The shop's free character through the pointer and the development ad network: the bear's
// "FREE" (with the video mark) starts a rewarded video; closed early it gives nothing and the
// label still offers it; watched to the end the bear is owned and in use and the label says so.

#include <gtest/gtest.h>

#include <cstdlib>

#include "SettingsScene.hpp"
#include "economy/CanvatbuyshopNew.hpp"
#include "game/SavedKeys.hpp"

namespace {

using namespace settingstest;

struct ShopVideo : SettingsScene {
    // The carousel dragged by whole entries (300 pixels each), to the left for a positive count.
    void drag(int entries) {
        const core::Vec2 from(540.0f, 520.0f);
        const core::Vec2 step(entries < 0 ? 300.0f : -300.0f, 0.0f);
        scene().input().setPointer(from, true);
        frame();
        core::Vec2 at = from;
        for (int i = 0; i < std::abs(entries); ++i) {
            at += step;
            scene().input().setPointer(at, true);
            frame();
        }
        scene().input().setPointer(at, false);
        seconds(1.0f);
    }
    const CanvatbuyshopNew& shop() { return *object("shopcard").get<CanvatbuyshopNew>(); }
    bool iconIsVideo() { return object("coinbuyicon").get<core::Image>()->picture == shop().videoadsicon; }
};

TEST_F(ShopVideo, TheFreeCharacterIsGivenOnlyForAVideoWatchedToTheEnd) {
    startWithAds();
    ASSERT_TRUE(until([&] { return shown("btnshop"); }));
    click("btnshop");
    seconds(0.4f);
    EXPECT_EQ(text("cost"), "95000");
    EXPECT_FALSE(iconIsVideo());
    drag(2);
    ASSERT_EQ(text("cost"), "FREE");
    EXPECT_TRUE(shown("pricetag"));
    EXPECT_TRUE(iconIsVideo());

    click("btnbuy");
    ASSERT_TRUE(ads().showing());
    seconds(kAdSeconds / 2);
    click("adclose");
    EXPECT_EQ(core::SavedStore::instance()->getInt(savedkey::nvgau), 0);
    EXPECT_EQ(core::SavedStore::instance()->getString(savedkey::nowcharacter), "nvgirl");
    EXPECT_EQ(text("cost"), "FREE");

    waitForVideo();
    click("btnbuy");
    watchToTheEnd();
    EXPECT_EQ(core::SavedStore::instance()->getInt(savedkey::nvgau), 1);
    EXPECT_EQ(core::SavedStore::instance()->getString(savedkey::nowcharacter), "nvgau");
    EXPECT_EQ(text("cost"), "SELECTED");
    EXPECT_FALSE(shown("imgshowads"));

    // Moving on to the lad brings the coin back.
    drag(-2);
    EXPECT_EQ(text("cost"), "95000");
    EXPECT_FALSE(iconIsVideo());
}

} // namespace
