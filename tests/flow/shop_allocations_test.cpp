// Visiting the shops allocates nothing once they have been visited: opening the character shop,
// dragging its carousel, switching its tabs, opening the item store, unfolding its entries and
// switching its pages, and the buy-hoverboard popup, all take storage made at the first visit.

#include <string>
#include <vector>

#include "FlowScene.hpp"
#include "core/base/Pool.hpp"
#include "support/HeapCounter.hpp"
#include "support/ShopVisit.hpp"

namespace flowtest {
namespace {

struct ShopAllocations : FlowScene {
    // One visit; the frames that allocated, with how much. Each screen of the visit must show.
    std::vector<std::string> visit() {
        testsupport::ShopVisit player(scene());
        std::vector<std::string> allocating;
        bool shop = false, boards = false, store = false, earn = false, popup = false;
        for (int frame = 0; player.beforeFrame(); ++frame) {
            shop = shop || shown("selectcharacters");
            boards = boards || shown("panebuyvan");
            store = store || shown("upgradeshoppanel");
            earn = earn || shown("earnshoppanel");
            popup = popup || shown("Panelbuy");
            const std::size_t heap = testsupport::heapAllocations();
            const std::size_t pool = core::Pool::heapAllocations();
            frames(1);
            const std::size_t grew = testsupport::heapAllocations() - heap + core::Pool::heapAllocations() - pool;
            if (grew > 0) allocating.push_back("frame " + std::to_string(frame) + ": " + std::to_string(grew));
        }
        EXPECT_TRUE(shop && boards && store && earn && popup) << "a screen of the visit did not show";
        return allocating;
    }
};

TEST_F(ShopAllocations, AVisitAfterTheFirstAllocatesNothing) {
    ASSERT_TRUE(until([&] { return shown("btnshop"); }));
    frames(30);
    const std::vector<std::string> first = visit();
    EXPECT_FALSE(first.empty()) << "the first visit makes the storage the later ones take";
    EXPECT_TRUE(shown("btnshop")) << "the visit ends back in the menu";
    EXPECT_EQ(saved().getInt("coin"), 0);
    // Several: what grows a little at each visit (a list gathered afresh) shows within a few.
    for (int again = 1; again <= 4; ++again) {
        SCOPED_TRACE("visit " + std::to_string(again + 1));
        const std::vector<std::string> later = visit();
        EXPECT_TRUE(later.empty()) << ::testing::PrintToString(later);
        EXPECT_TRUE(shown("btnshop"));
    }
}

} // namespace
} // namespace flowtest
