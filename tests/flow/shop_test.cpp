// The character and board shop in the whole scene: a price label that is not the entry's price in
// plain digits buys nothing (and breaks nothing), the entries named "m" are spacers, the character
// view shows the centred entry's model in front of the camera with the yard hidden and gives the
// menu back with the runner dressed as chosen, and the shop keeps the coin-and-key bar while open.

#include <string>

#include "FlowScene.hpp"
#include "core/scene/Camera.hpp"
#include "economy/CanvatbuyshopNew.hpp"
#include "economy/MyNewJson.hpp"
#include "game/SavedKeys.hpp"
#include "game/Vocabulary.hpp"
#include "track/rotaychilditem.hpp"

namespace flowtest {
namespace {

// Works the shop as a player would, by clicks, and compares the saved coins and ownership with
// what the scene shows. Most cases go through openShop first; the spacer case calls the shop
// component's Start directly. The price case rewrites the label itself, since a purchase depends
// on that text as well as on the coins.
struct ShopTest : FlowScene {
    CanvatbuyshopNew& shop() { return *object("shopcard").get<CanvatbuyshopNew>(); }
    std::string text(std::string_view name) { return object(name).get<core::Text>()->text; }
    void openShop() {
        ASSERT_TRUE(until([&] { return shown("btnshop"); }));
        click("btnshop");
        realSeconds(0.4f);
    }
    // The models under a display parent that are switched on.
    std::vector<std::string> shownModels(std::string_view parent) {
        std::vector<std::string> on;
        for (const core::SceneObject* model : object(parent).children())
            if (model->activeSelf()) on.push_back(model->name());
        // Reads each model's own switch, whatever its parents' state. Comparing the whole list
        // with a single name therefore also proves that no second model is on.
        return on;
    }
};

TEST_F(ShopTest, ALabelThatIsNotTheEntrysPriceInPlainDigitsBuysNothing) {
    // Far more coins than the price, so a refusal below can only come from the label.
    ASSERT_TRUE(saved().setInt(savedkey::coin, 1000000000));
    openShop();
    ASSERT_EQ(text("cost"), "95000");
    // Letters, nothing, stray characters, signs, a number too big for a 32-bit int, and two clean
    // numbers that are not the price: 94999 would be a discount of one coin.
    for (const char* label : {"abc", "", "95000x", " 95000", "-95000", "+95000", "99999999999", "1", "94999"}) {
        SCOPED_TRACE(label);
        object("cost").get<core::Text>()->text = label;
        click("btnbuy");
        EXPECT_EQ(saved().getInt(savedkey::coin), 1000000000);
        EXPECT_EQ(saved().getInt(savedkey::nvchinh), 0);
        EXPECT_EQ(saved().getString(savedkey::nowcharacter), "nvgirl");
    }
    // The same click with the right text goes through and leaves 999905000 coins, so the refusals
    // above were not a dead button.
    object("cost").get<core::Text>()->text = "95000";
    click("btnbuy");
    EXPECT_EQ(saved().getInt(savedkey::coin), 1000000000 - 95000) << "its own price buys it";
    EXPECT_EQ(saved().getInt(savedkey::nvchinh), 1);
}

TEST_F(ShopTest, EntriesNamedMAreSpacersOutOfTheLists) {
    CanvatbuyshopNew& s = shop();
    for (const core::ObjectRef* row : {&s.tranformlistcharacter, &s.tranformlist})
        scene().create(std::string(names::m), row->get());
    // The lists are gathered in Start, so it is called by hand once a spacer stands in each row.
    s.Start();
    ASSERT_EQ(s.imgcharacter.size(), 4u);
    ASSERT_EQ(s.img.size(), 3u);
    for (const auto* list : {&s.imgcharacter, &s.img})
        for (const core::ObjectRef& e : *list)
            EXPECT_NE(e->name(), names::m);
    EXPECT_EQ(s.groundb.size(), s.imgcharacter.size()) << "one highlight per character entry";
}

TEST_F(ShopTest, TheCharacterViewShowsTheCentredModelAndGivesTheYardBack) {
    openShop();
    const auto& lens = *object("camerafolow").get<core::Camera>();
    EXPECT_TRUE(lens.orthographic);
    EXPECT_FALSE(object(names::mainmap).activeSelf()) << "the yard is hidden";
    EXPECT_TRUE(shown("shopfigure"));
    EXPECT_EQ(shownModels("playeritemCharacter"), std::vector<std::string>{"nvchinh"});
    const core::ObjectRef lad = shop().imgcharacter.front();
    EXPECT_EQ(shop().bettent, lad) << "the centred entry";
    EXPECT_TRUE(lad->get<rotaychilditem>()->istrue) << "it spins";
    EXPECT_FALSE(shop().imgcharacter[1]->get<rotaychilditem>()->istrue);
    // The tab switch swaps the display parents: the boards' one shows and the characters' one
    // hides.
    click("btnboards");
    realSeconds(1.0f);
    EXPECT_TRUE(shown("charactershowvan"));
    EXPECT_FALSE(shown("characterselecshow"));
    EXPECT_EQ(shownModels("playeritem"), std::vector<std::string>{"vanchinh"});

    // The choice is written straight to the store, with no purchase; closing the shop has to pick
    // it up from there.
    ASSERT_TRUE(saved().setString(savedkey::nowcharacter, "santa"));
    // Taken while the yard is still hidden, so a fall or a jump when it comes back shows in the
    // comparison after closing.
    const float menuY = object(names::Player).position().y;
    click("btnbackshop");
    ASSERT_TRUE(until([&] { return !shown("selectcharacters"); }, 60));
    EXPECT_FALSE(lens.orthographic);
    EXPECT_EQ(lens.farClip, 100.0f);
    EXPECT_TRUE(object(names::mainmap).activeSelf());
    EXPECT_FALSE(shown("shopfigure"));
    EXPECT_TRUE(shown("panelmain"));
    EXPECT_NEAR(object(names::Player).position().y, menuY, 0.01f) << "the runner stood its ground meanwhile";
    EXPECT_EQ(Playermuving::instance()->playermodol->name(), "santa") << "the runner takes what was chosen";
}

TEST_F(ShopTest, TheShopKeepsTheCoinAndKeyBarWhileItIsOpen) {
    openShop();
    MyNewJson& json = *MyNewJson::instance();
    EXPECT_TRUE(json.CoinKeyBarVisible());
    json.CoinKeyBarVisible(false);
    EXPECT_TRUE(json.CoinKeyBarVisible()) << "a request to hide it waits";
    click("btnbackshop");
    ASSERT_TRUE(until([&] { return !shown("selectcharacters"); }, 60));
    // Nothing asks again after the shop closes, so the bar goes because the earlier request was
    // kept and not dropped.
    EXPECT_FALSE(json.CoinKeyBarVisible()) << "closed, the shop lets it go";
}

} // namespace
} // namespace flowtest
