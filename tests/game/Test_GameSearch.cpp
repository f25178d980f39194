// The AI's searches: the first instance along a line, the n-th nearest instance, and whether the
// caller stands on an instance.
#include <gtest/gtest.h>

#include <vector>

#include "Game/Code/Game_Scripts.h"
#include "tests/game/GameTestSupport.h"

namespace {

using gametest::GameTest;
using qvl::Value;
namespace obj = game::obj;

constexpr int32_t kSprController = 444;  // 64 x 64, origin at its top-left corner
constexpr int32_t kBlock = obj::obj_Dumpster;
constexpr int32_t kSearcher = obj::obj_Tree1;

class GameSearch : public GameTest {
protected:
    GameSearch() {
        file.Objects()[kBlock].sprite = kSprController;
        file.Objects()[kSearcher].sprite = kSprController;
        // The borrowed props have events and bodies of their own now; here they only stand.
        for (int32_t borrowed : {kBlock, kSearcher}) {
            Passive(borrowed);
            file.Objects()[size_t(borrowed)].usesPhysics = 0;
        }
    }
    static double Id(CInstance* i) { return Var(i, "id").Real(); }
};

TEST_F(GameSearch, LineFindsTheBlockNearestItsStart) {
    // A row of blocks along y = 32: x from 200 to 1000 in steps of 200.
    for (int32_t x = 200; x <= 1000; x += 200) Place(kBlock, x, 0);
    Place(kSearcher, 0, 500);
    Start();
    const std::vector<CInstance*> blocks = All(kBlock);
    ASSERT_EQ(blocks.size(), 5u);
    CInstance* searcher = First(kSearcher);
    const struct {
        double x1, y1, x2, y2;
        double expected;  // index into blocks, -1 for noone
    } table[] = {
        {0, 32, 1200, 32, 0},      // the whole row: the first block from the left
        {1200, 32, 0, 32, 4},      // from the other end: the last one
        {500, 32, 1500, 32, 2},    // starting between blocks
        {230, 32, 900, 32, 0},     // starting inside a block
        {0, 200, 1200, 200, -1},   // beside the row: nothing
        {0, 32, 150, 32, -1},      // short of the first block
        {210.2, 32, 210.6, 32, 0}, // under a pixel: the one test, unrefined
        {620, -100, 620, 300, 2},  // across one block
    };
    for (const auto& row : table) {
        const Value got = CallAs(searcher, game::qvl_Script_collision_line_first, row.x1, row.y1, row.x2, row.y2,
                                 kBlock, false, true);
        const double want = row.expected < 0 ? -4 : Id(blocks[size_t(row.expected)]);
        EXPECT_TRUE(got == want) << row.x1 << "," << row.y1 << " to " << row.x2 << "," << row.y2 << ": "
                                 << got.Real();
    }
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameSearch, LineTakesTheNearerOfTwoAtAQuarterAndThreeQuarters) {
    Place(kBlock, 734, 0);  // three quarters of 1000, minus the half block
    Place(kBlock, 218, 0);  // a quarter
    Place(kSearcher, 0, 500);
    Start();
    const std::vector<CInstance*> blocks = All(kBlock);
    const Value got = CallAs(First(kSearcher), game::qvl_Script_collision_line_first, 0, 32, 1000, 32, kBlock, true,
                             true);
    EXPECT_TRUE(got == Id(blocks[1]));
}

TEST_F(GameSearch, NthNearestCountsFromTheNearestAndClampsTheRank) {
    // Blocks at 100, 300, 600 and 1000 pixels right of the point (0, 32).
    for (int32_t x : {600, 100, 1000, 300}) Place(kBlock, x, 0);
    Place(kSearcher, 0, 500);
    Start();
    const std::vector<CInstance*> blocks = All(kBlock);
    auto at = [&](int32_t x) {
        for (CInstance* b : blocks)
            if (Var(b, "x").Real() == x) return Id(b);
        return -1.0;
    };
    const struct {
        double n;
        int32_t x;
    } table[] = {{1, 100}, {2, 300}, {3, 600}, {4, 1000}, {0, 100}, {-3, 100}, {2.7, 300}, {99, 1000}};
    CInstance* searcher = First(kSearcher);
    for (const auto& row : table) {
        const Value got = CallAs(searcher, game::qvl_Script_instance_nth_nearest, kBlock, 0, 32, row.n, 0, -4);
        EXPECT_TRUE(got == at(row.x)) << "n " << row.n << ": " << got.Real();
    }
    // Every visited instance carries the reference; the caller keeps mode and reference.
    CallAs(searcher, game::qvl_Script_instance_nth_nearest, kBlock, 0, 32, 1, 0, 1234);
    for (CInstance* b : blocks) EXPECT_TRUE(Var(b, "variable2") == 1234);
    EXPECT_TRUE(Var(searcher, "variable") == 0);
    EXPECT_TRUE(Var(searcher, "variable2") == 1234);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameSearch, NthNearestWithTiesNoInstancesAndExclusions) {
    Place(kBlock, 100, 0);
    Place(kBlock, 100, 0);  // on the first: the same distance
    Place(kBlock, 500, 0);
    Place(kSearcher, 0, 500);
    Start();
    const std::vector<CInstance*> blocks = All(kBlock);
    CInstance* searcher = First(kSearcher);
    auto nth = [&](double n, double mode, double ref) {
        return CallAs(searcher, game::qvl_Script_instance_nth_nearest, kBlock, 0, 32, n, mode, ref);
    };
    // A tie: the two equal ones come first and second, each once.
    const Value first = nth(1, 0, -4), second = nth(2, 0, -4);
    EXPECT_TRUE((first == Id(blocks[0]) && second == Id(blocks[1])) ||
                (first == Id(blocks[1]) && second == Id(blocks[0])))
        << first.Real() << " " << second.Real();
    EXPECT_TRUE(nth(3, 0, -4) == Id(blocks[2]));
    // An object without instances gives noone.
    EXPECT_TRUE(CallAs(searcher, game::qvl_Script_instance_nth_nearest, obj::obj_Crow, 0, 32, 1, 0, -4) == -4);
    // Mode 1: the searcher's last targets are left out; too few left gives the real 0.
    Variable_SetByIndex(searcher, kVariableIdGameBase + game::v::PrevTarget.slot, kArrayNoIndex,
                        Value(Id(blocks[0])).Raw());
    Variable_SetByIndex(searcher, kVariableIdGameBase + game::v::PrevTarget2.slot, kArrayNoIndex,
                        Value(Id(blocks[1])).Raw());
    Variable_SetByIndex(searcher, kVariableIdGameBase + game::v::PrevTarget3.slot, kArrayNoIndex, Value(-4).Raw());
    const double ref = Id(searcher);
    EXPECT_TRUE(nth(1, 1, ref) == Id(blocks[2]));
    const Value tooFew = nth(2, 1, ref);
    EXPECT_TRUE(tooFew.IsNumber() && tooFew == 0) << tooFew.Real();
    // Any other mode counts none.
    EXPECT_TRUE(nth(1, 7, ref) == 0);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameSearch, ColCheckTestsTheCallersOwnPosition) {
    Place(kBlock, 100, 100);
    Place(kSearcher, 130, 130);  // inside the block
    Place(kSearcher, 400, 400);  // on no block
    Start();
    const std::vector<CInstance*> searchers = All(kSearcher);
    EXPECT_TRUE(CallAs(searchers[0], game::qvl_Script_col_check, kBlock) == 1);
    EXPECT_TRUE(CallAs(searchers[1], game::qvl_Script_col_check, kBlock) == 0);
    EXPECT_TRUE(Var(searchers[1], "obj") == kBlock) << "written either way";
    // Its own mask counts when it is an instance of the object.
    EXPECT_TRUE(CallAs(searchers[1], game::qvl_Script_col_check, kSearcher) == 1);
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace
