#pragma once
// The track assembler: lays the railway yard out ahead of the runner from a fixed stock of pieces.
// Each time the runner reaches the trigger distance `checkshowx`, the next track section of the
// ring is laid at the end of the track and a pooled obstacle set is moved about 96 ahead, with a
// fresh coin layout of its own on it. Clearing (a board-absorbed hit, a continue, the next run)
// sends every obstacle back, removes coins and power-ups and lays a fresh set in front.
//
// Sources by concern: Makesupway.cpp (start-up, statics, the per-frame trigger, the state dump),
// Makesupway_sections.cpp (initial layout and section ring), Makesupway_obstacles.cpp (obstacle
// kinds, the fifteen set builders, the chooser and the placing of a set), Makesupway_coins.cpp
// (coin patterns, set layouts, the tunnel's coins, the clearing coins, the flight trails),
// Makesupway_items.cpp (power-ups), Makesupway_clearing.cpp (both clearings, Deletecoin, Enable).

#include <array>
#include <string_view>
#include <vector>

#include "core/base/Math.hpp"
#include "core/routine/Routine.hpp"
#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

namespace core {
struct Prefab;
class SceneObject;
} // namespace core

class Makesupway : public core::Behaviour {
public:
    // Coin patterns, in the game's order.
    enum class stylecreatecoin { line, backtolef, backtoright, up };
    // Where a pattern's first coin goes; `foritemfle` keeps the previous pattern's x and y.
    enum class stylecreatecoinposisition { left, bettwen, right, leftup, betwenup, rightup, foritemfle };
    // Where a power-up goes; the three `jump...` spots set only x.
    enum class createitemposition {
        lef,
        righ,
        betten,
        lefup,
        righup,
        bettenup,
        jumpleft,
        jupmrifht,
        jumpbetten,
        jumpupleft,
        jumpupright,
        jumpupbetten,
    };

    // The obstacle-set pools mapemty1 ... mapemty20 (sets 1-15 are used).
    static constexpr int kPools = 20;
    static constexpr int kSets = 15;
    // Rows of a set are 8 apart; a set lands 16 beyond the trigger distance, which moves 80 a step.
    static constexpr float kRowSpacing = 8.0f;
    static constexpr float kTriggerStep = 80.0f;
    static constexpr float kSetAheadOfTrigger = 16.0f;

    static core::ObjectRef makemap;
    static bool isnewgame;
    static float checkshowx;
    static float backtobehigh;
    static float usingflyitemtranform;
    // While set, no obstacle set is placed (a clearing clears it and places one). Nothing in the
    // game sets it; scenarios and tests do, to run along a yard without obstacles.
    static bool Dontrandum;

    static Makesupway* instance();
    static void registerStatics();
    // The "track" section of the state dump.
    static void registerStateDump();

    // --- Scene bindings ---------------------------------------------------------------------
    core::ObjectRef makesupway; // must exist for the initial layout to place anything
    core::ObjectRef Map1, Map2, Map4, Map5, Map6hamcho, MapHowToPlay;
    core::ObjectRef tha1, th2, th3;
    const core::Prefab* makesupwaymap3 = nullptr;
    // Obstacle templates.
    const core::Prefab* makeembars_smore = nullptr;
    const core::Prefab* makeembars_big = nullptr;
    const core::Prefab* makeembars_biger = nullptr;
    const core::Prefab* makeemtyship = nullptr;
    const core::Prefab* makeemtyshipdie1 = nullptr;
    const core::Prefab* makeemtyshipdie2 = nullptr;
    const core::Prefab* makeemtyshipdiemuving = nullptr;
    const core::Prefab* powerpoles = nullptr;
    const core::Prefab* makeembridge = nullptr;
    const core::Prefab* makeembridgeleft = nullptr;
    const core::Prefab* makeembridgerigh = nullptr;
    // Pickup templates.
    const core::Prefab* makeitemcoin = nullptr;
    const core::Prefab* makeitemx2coin = nullptr;
    const core::Prefab* makeitemnhay = nullptr;
    const core::Prefab* makeitemhutcoin = nullptr;
    const core::Prefab* makeitembay = nullptr;
    const core::Prefab* makeitembaylong = nullptr;
    const core::Prefab* makeitemkey = nullptr;
    const core::Prefab* makeitembox = nullptr;
    const core::Prefab* makeitemvan = nullptr;
    // Binds every template field to the scene's prefab of the same name (absent ones stay null
    // and place nothing); done when the assembler starts.
    void bindTemplates();

    // --- Scene values -----------------------------------------------------------------------
    float addlocation = 0.0f; // base z of the initial layout; then the start of the stretch laid
    float delayy = 0.01f;     // wait before each row of a set builder
    float timedelay = 0.2f;   // wait between the steps of a coin layout
    float distinctplayer = 30.0f;
    float muving = -300.0f; // forward move of every obstacle on clearing

    // --- Track state ------------------------------------------------------------------------
    std::vector<core::ObjectRef> map2, map21, map22;          // the three two-piece sections
    std::array<std::vector<core::ObjectRef>, kPools> mapemty; // mapemty[n - 1] is mapemtyN
    std::vector<core::ObjectRef> allemty;                     // every pooled obstacle
    std::vector<core::ObjectRef> ManagerAllcoin;
    std::vector<core::ObjectRef> ManagerAllitem;
    std::vector<core::ObjectRef> hidecoin;
    core::Vec3 location{0.0f};
    int valueofmap = 0;
    float checkshow = 0.0f;
    float distinct = 0.0f;
    float DistanceTranslate = 0.0f;
    int lasrandum = 0;
    bool call = true;
    bool alowback = true;
    bool callback = true;
    bool AlowlcreatecoinforFly = true;
    bool ismakecoin = true;
    core::ObjectRef coinend;
    core::Vec3 locationemty{0.0f};
    int cchangeship = 0;
    core::Vec3 tranformcoin{0.0f};
    core::Vec3 tranformiteflybt{0.0f}, tranformiteflyl{0.0f}, tranformiteflyr{0.0f};
    core::Vec3 tranformitem{0.0f};

    // The set placed last and its reference z (for the dump and the laying-rule checks).
    int lastSetPlaced = 0;
    float lastSetZ = 0.0f;

    // --- Lifecycle --------------------------------------------------------------------------
    void Start() override;
    void Update() override;

    // --- Sections (Makesupway_sections.cpp) -------------------------------------------------
    void Getthac();
    core::Routine CheckshowGameOject();
    core::Routine randumallmap();

    // --- Obstacle sets (Makesupway_obstacles.cpp) --------------------------------------------
    void createemty(std::string_view name, int style, int namemap);
    // The builder of set `set` (emty1 ... emty15), laying its rows from base z `tranformz`, then
    // starting the next builder of the chain.
    core::Routine emty(int set, float tranformz);
    void randumtheemty();
    core::Routine whatcallbackmap();
    core::Routine Randummap(int set);
    void RandumMapInThestartGame(int set);
    void Addallitem(const std::vector<core::ObjectRef>& map);
    void Enable();
    // The pool of set `set` (1-20).
    std::vector<core::ObjectRef>& pool(int set) { return mapemty[static_cast<std::size_t>(set - 1)]; }

    // --- Coins (Makesupway_coins.cpp) --------------------------------------------------------
    core::Routine Createitem(int value, float tranformz, stylecreatecoin style, stylecreatecoinposisition styleposison);
    core::Routine Createcoinformap(int map, float tranormzz);
    core::Routine CreaTeCoinInmap5();
    core::Routine CreateCoinWenDie(float ztranform);
    core::Routine creacoinforitemfly(float tranformzst);
    core::Routine createcoinforitemflylong(float tranformzst);
    // The jetpack trail's length for an upgrade level.
    static int jetpackTrailLength(int level);

    // --- Power-ups (Makesupway_items.cpp) ----------------------------------------------------
    void createallitem(float transformz, createitemposition stylecreate);
    // Copies of the coin and power-up templates come and go all run long, and each template keeps
    // the storage of its copies for the next ones: making (and destroying) at start-up as many as a
    // run holds at once means no copy in a run needs new storage.
    void warmPickupPools();
    // The same again once the track's own pieces exist (they take some of what start-up set
    // aside), with what only a run adds: the box a trail's end gives a coin, the double coins that
    // stay until a clearing, and the runner's coin-pickup effects.
    void topUpPickupPools();

    // --- Clearing (Makesupway_clearing.cpp) ---------------------------------------------------
    core::Routine MuvingbackAllemtyWenhaveitemVan(bool checkvan);
    core::Routine delay(bool cv);
    core::Routine MuvingbackAllemtyWendie();
    core::Routine delaycallback();
    void Deletecoin();
    core::Routine Delaydestroi();

private:
    // A copy of a template at a position with the assembler's rotation (nullptr without template).
    core::SceneObject* copy(const core::Prefab* prefab, const core::Vec3& position) const;
    // A coin at a position, kept in ManagerAllcoin.
    core::SceneObject* makeCoin(const core::Vec3& position);
    // Appends to a list of handles, first dropping handles of destroyed objects when it is full,
    // so a long run keeps the lists bounded without growing them.
    static void keep(std::vector<core::ObjectRef>& list, core::ObjectRef ref);
    // Places set `set` through the start-up placement.
    void placeStartupChoice(bool discard);
    // Whether the runner stands on a section `length` long.
    bool runnerOn(const core::ObjectRef& section, float length) const;
    int drawSet(int choices);
    // The runner's z (0 without a runner).
    static float runnerZ();
    bool nearTunnel(float z, float before, float after) const;
    // The common parts of both clearings: every pooled obstacle moved by `muving`; then all
    // switched off, coins and power-ups cleared, a fresh set and the clearing coins laid, the
    // runner snapped onto its lane and, inside the tunnel, put `pastTunnel` beyond its start.
    void sendObstaclesBack();
    void clearAhead(float pastTunnel);
    void leaveTunnel(float pastTunnel) const;
    void makeTrailPowerUps(const std::array<const core::Prefab*, 3>& kinds) const;
    // Storage for the routines of coins, coin patterns, clearings and trails, taken at start-up
    // while the first warming copies still hold theirs.
    void warmRoutines();
    // Each pickup template and the most copies of it a run holds at once.
    using PickupStock = std::array<std::pair<const core::Prefab*, int>, 9>;
    PickupStock pickupStock(int doubleCoins) const;

    // Bumped by every clearing: placements and coin layouts begun before it stop, so nothing of
    // the old track comes back after it.
    int clearings_ = 0;
    // The jetpack trail being laid (kept between trails so laying one allocates nothing).
    std::vector<core::ObjectRef> trail_;
    // The switched-off holder of the copies topUpPickupPools makes.
    core::ObjectRef warmingCopies_;
};
