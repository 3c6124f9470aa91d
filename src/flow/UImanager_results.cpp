// The results: the panel whose score and coins count up from zero, the new-high-score screen that
// comes first when the run beat the best, and now and then the request to rate the game.

#include <cstdio>
#include <string>

#include "core/base/Log.hpp"
#include "core/platform/Platform.hpp"
#include "core/scene/Scene.hpp"
#include "core/services/SavedStore.hpp"
#include "core/ui/UiRefs.hpp"
#include "economy/MyNewJson.hpp"
#include "economy/managerdata.hpp"
#include "flow/NewHighscore.hpp"
#include "flow/PopupUI.hpp"
#include "flow/Soundmanager.hpp"
#include "flow/UImanager.hpp"
#include "game/SavedKeys.hpp"
#include "run/Playermuving.hpp"

namespace {

// The results show 1 s after the panel; the play-again button 1 s after the count-up starts.
constexpr float kResultsWait = 1.0f;
// The count-up: 20 steps of 0.06 s, each adding a twentieth; the last shows the exact values.
constexpr int kCountUpSteps = 20;
constexpr float kCountUpStep = 0.06f;
// The rate-us request comes at the fourth new-high-score continue and every fourth after; closing
// it puts the counter back so that it takes fourteen more.
constexpr int kRateUsAt = 3;
constexpr int kRateUsAfterClose = -11;
constexpr std::string_view kStorePage = "market://details?id=";

core::SavedStore* store() { return core::SavedStore::instance(); }

int coinsOwned() {
    const managerdata* data = managerdata::instance();
    return data ? data->Getcoin() : 0;
}

void showCoinsOwned() {
    if (MyNewJson* json = MyNewJson::instance()) json->Updatecoin(std::to_string(coinsOwned()));
}

// The rating request's state as the results log it, written into a line of its own rather than
// built of strings on the heap.
void logRatingState(int israting, int canshowrateus) {
    char line[64];
    std::snprintf(line, sizeof line, "israting = %dand canshowrateus =%d", israting, canshowrateus);
    core::Log::info(line);
}

std::string currentCharacter() {
    const managerdata* data = managerdata::instance();
    return data ? data->Getnowcharacter() : std::string();
}

} // namespace

core::Routine UImanager::playopenmenumainsocore() {
    Playermuving::isplay = false;
    if (!showthenewsocore) {
        showResultsPanel();
        uiref::show(panelcoin, false);
        co_await core::WaitSeconds{kResultsWait};
        startRoutine(delayforcoinmuving(coinmuving, coin));
        showCoinsOwned();
        uiref::setNumber(yourkeytxt, keysOwned());
        resetRunCounters();
    } else {
        Soundmanager::PlaynewHighscore();
        uiref::show(newcoinmaxmung, true);
        LoaDingcharacterOnshowNewHideSocore();
        // The counters stay until the player taps to continue: the count-up comes then.
        showthenewsocore = false;
    }
    PopupUI::close(panelseleckey);
    co_await core::WaitSeconds{kResultsWait};
    alowcall = true;
    uiref::show(Playagainshowhide, true);
    uiref::show(notinapkey, false);
}

void UImanager::tabtabcontinued() { startRoutine(taptocontinuedinthenewsocore()); }

core::Routine UImanager::taptocontinuedinthenewsocore() {
    if (NewHighscore* trophy = NewHighscore::instance()) trophy->backtotranform();
    uiref::show(panelcoin, false);
    uiref::show(opennewHideSocore, false);
    uiref::show(newcoinmaxmung, false);
    showResultsPanel();
    uiref::show(showPlayeronlost, true);

    core::SavedStore* saved = store();
    const int israting = saved ? saved->getInt(savedkey::israting, 0) : 0;
    const int canshowrateus = saved ? saved->getInt(savedkey::canshowrateus, 0) : 0;
    logRatingState(israting, canshowrateus);
    if (saved && israting == 0) {
        if (canshowrateus == kRateUsAt) {
            uiref::show(prateus, true);
            (void)saved->setInt(savedkey::canshowrateus, 0);
        } else {
            saved->addInt(savedkey::canshowrateus, 1);
        }
    }

    co_await core::WaitSeconds{kResultsWait};
    startRoutine(delayforcoinmuving(coinmuving, coin));
    showCoinsOwned();
    resetRunCounters();
    showResultsPanel();
}

core::Routine UImanager::delayforcoinmuving(int value, int value1) {
    const int step = value / kCountUpSteps;
    const int step1 = value1 / kCountUpSteps;
    int shown = 0;
    int shown1 = 0;
    for (int k = 1; k <= kCountUpSteps; ++k) {
        co_await core::WaitSeconds{kCountUpStep};
        shown += step;
        shown1 += step1;
        const bool last = k == kCountUpSteps;
        uiref::setNumber(yourcoinmuvingnow, last ? value : shown);
        uiref::setNumber(yourcoinnow, last ? value1 : shown1);
    }
}

void UImanager::LoaDingcharacterOnshowNewHideSocore() {
    Playermuving::isplay = false;
    uiref::show(panelcoin, false);
    uiref::show(opennewHideSocore, true);
    uiref::gatherChildren(Lischaracter, showlisChaRacTer);
    uiref::showOnlyNamed(showlisChaRacTer, currentCharacter());
}

void UImanager::showprateus() { uiref::show(prateus, true); }

void UImanager::closeprateus() {
    PopupUI::close(prateus);
    if (core::SavedStore* saved = store()) (void)saved->setInt(savedkey::canshowrateus, kRateUsAfterClose);
}

void UImanager::gotourlrateus() {
    core::Platform& platform = core::Platform::instance();
    (void)platform.openUrl(std::string(kStorePage) + platform.packageIdentifier());
    PopupUI::close(prateus);
    if (core::SavedStore* saved = store()) (void)saved->setInt(savedkey::israting, 1);
}
