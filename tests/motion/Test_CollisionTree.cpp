#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Files/Motion/Motion_Collision.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Option/Option_Main.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Collision.h"
#include "Files/Room/Room_RTree.h"
#include "Files/Run/Run_Command.h"
#include "tests/motion/Motion_TestSupport.h"
#include "tests/object/Game_TestSupport.h"

namespace {

CInstance* Fake(uintptr_t n) { return reinterpret_cast<CInstance*>(n * 16); }

bool Overlaps(const RTreeRect& a, const RTreeRect& b) {
    return a.maxX >= b.minX && b.maxX >= a.minX && a.maxY >= b.minY && b.maxY >= a.minY;
}

std::set<CInstance*> Found(const RTree& tree, const RTreeRect& query) {
    std::set<CInstance*> found;
    tree.Search(query, [](CInstance* data, void* user) {
        static_cast<std::set<CInstance*>*>(user)->insert(data);
        return true;
    }, &found);
    return found;
}

}  // namespace

TEST(RTree, ASeventhBranchSplitsAFullLeafIntoGroupsOfAtLeastTwo) {
    RTree tree;
    for (int32_t i = 0; i < RTree::kMaxBranches; ++i)
        EXPECT_FALSE(tree.InsertRect({i * 10, 0, i * 10 + 5, 5}, Fake(uintptr_t(i) + 1)));
    EXPECT_EQ(tree.RootLevel(), 0);
    EXPECT_TRUE(tree.InsertRect({100, 100, 105, 105}, Fake(99))) << "the root split";
    EXPECT_EQ(tree.RootLevel(), 1);
    EXPECT_TRUE(tree.IsConsistent()) << "both halves hold 2 to 5 branches";
    std::vector<CInstance*> all;
    tree.Collect(&all, nullptr);
    EXPECT_EQ(all.size(), 7u);
    const RTreeRect cover = tree.RootCover();
    EXPECT_EQ(cover.minX, 0);
    EXPECT_EQ(cover.maxY, 105);
}

TEST(RTree, RandomInsertionsAndRemovalsAnswerLikeAScanOfEveryEntry) {
    std::mt19937 random(12345);
    std::uniform_int_distribution<int32_t> coordinate(-500, 500), size(0, 60);
    RTree tree;
    std::vector<std::pair<CInstance*, RTreeRect>> entries;
    uintptr_t next = 1;
    for (int32_t round = 0; round < 3000; ++round) {
        if (entries.empty() || random() % 3 != 0) {
            const int32_t x = coordinate(random), y = coordinate(random);
            const RTreeRect r{x, y, x + size(random), y + size(random)};
            entries.emplace_back(Fake(next++), r);
            tree.InsertRect(r, entries.back().first);
        } else {
            const size_t k = random() % entries.size();
            // Half of the removals name a rectangle the entry is not under: the whole cover
            // finds it then.
            const RTreeRect where = (random() % 2) ? entries[k].second : RTreeRect{9999, 9999, 9999, 9999};
            if (tree.RemoveRect(where, entries[k].first)) {
                EXPECT_FALSE(tree.RemoveRect(tree.RootCover(), entries[k].first));
            }
            entries.erase(entries.begin() + long(k));
        }
        if (round % 100 == 0) {
            ASSERT_TRUE(tree.IsConsistent()) << "round " << round;
        }
    }
    EXPECT_TRUE(tree.RemoveRect({0, 0, 0, 0}, Fake(next + 5))) << "an entry that was never there";
    std::vector<CInstance*> all;
    tree.Collect(&all, nullptr);
    EXPECT_EQ(all.size(), entries.size());
    for (int32_t q = 0; q < 300; ++q) {
        const int32_t x = coordinate(random), y = coordinate(random);
        const RTreeRect query{x, y, x + size(random) * 3, y + size(random)};
        std::set<CInstance*> expected;
        for (const auto& [data, r] : entries)
            if (Overlaps(r, query)) expected.insert(data);
        EXPECT_EQ(Found(tree, query), expected);
    }
    // A callback that says stop ends the whole search after the first hit.
    int32_t calls = 0;
    const int32_t visited = tree.Search(tree.RootCover(), [](CInstance*, void* user) {
        ++*static_cast<int32_t*>(user);
        return false;
    }, &calls);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(visited, 1);
}

// Which entry a search meets first follows the tree's exact shape, so a removal straight from the
// entry's leaf must leave the very tree that a search from the root leaves: the same entries in
// the same branch order under the same covers, at every step. Entries move (out, then in under a
// new box) as the collision tree refiles them, now and then out under a box they are not filed
// under, and one case files an entry twice.
TEST(RTree, ARemovalFromTheLeafLeavesTheTreeASearchingRemovalLeaves) {
    struct Case {
        const char* name;
        int32_t entries;
        int32_t spread;  // coordinates lie in [0, spread)
        bool twice;      // one entry is filed a second time half way
    };
    const Case cases[] = {
        {"a few in one leaf and its splits", 9, 40, false},
        {"many crowded, so removals leave nodes too small", 400, 120, false},
        {"many spread out", 800, 4000, false},
        {"an entry filed twice", 200, 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(777);
        std::uniform_int_distribution<int32_t> coordinate(0, c.spread - 1), size(0, 24);
        auto box = [&] {
            const int32_t x = coordinate(random), y = coordinate(random);
            return RTreeRect{x, y, x + size(random), y + size(random)};
        };
        // The data words are leaf slots of their own, as instances carry theirs.
        std::vector<RTreeLeafSlot> slots(size_t(c.entries) + 1);
        auto data = [&](uintptr_t n) { return reinterpret_cast<CInstance*>(&slots[n]); };
        RTree direct([](CInstance* d) { return reinterpret_cast<RTreeLeafSlot*>(d); }), searching;
        std::vector<RTreeRect> filed(size_t(c.entries) + 1);
        std::vector<int32_t> in(filed.size(), 0);  // entries of each
        auto insert = [&](uintptr_t n, const RTreeRect& r) {
            direct.InsertRect(r, data(n));
            searching.InsertRect(r, data(n));
            filed[n] = r;
            ++in[n];
        };
        auto remove = [&](uintptr_t n, const RTreeRect& under) {
            const bool missed = direct.RemoveEntry(under, data(n));
            bool searchMissed = searching.RemoveRect(under, data(n));
            if (searchMissed) searchMissed = searching.RemoveRect(searching.RootCover(), data(n));
            EXPECT_EQ(missed, searchMissed);
            EXPECT_EQ(missed, in[n] == 0);
            if (in[n] > 0) --in[n];
        };
        auto same = [&](int32_t step) {
            std::vector<CInstance*> a, b;
            std::vector<RTreeRect> ra, rb;
            direct.Collect(&a, &ra);
            searching.Collect(&b, &rb);
            ASSERT_EQ(a, b) << "step " << step;
            if (!c.twice)  // (a second entry's removal leaves the first without its slot: removals search then)
                for (CInstance* d : a) ASSERT_NE(reinterpret_cast<RTreeLeafSlot*>(d)->leaf, nullptr);
            ASSERT_EQ(ra.size(), rb.size());
            for (size_t k = 0; k < ra.size(); ++k)
                ASSERT_TRUE(ra[k].minX == rb[k].minX && ra[k].minY == rb[k].minY && ra[k].maxX == rb[k].maxX &&
                            ra[k].maxY == rb[k].maxY)
                    << "step " << step;
            const RTreeRect ca = direct.RootCover(), cb = searching.RootCover();
            ASSERT_TRUE(ca.minX == cb.minX && ca.minY == cb.minY && ca.maxX == cb.maxX && ca.maxY == cb.maxY);
            ASSERT_EQ(direct.RootLevel(), searching.RootLevel()) << "step " << step;
            ASSERT_TRUE(direct.IsConsistent()) << "step " << step;
        };
        for (int32_t n = 1; n <= c.entries; ++n) insert(uintptr_t(n), box());
        same(0);
        for (int32_t step = 1; step <= 2000; ++step) {
            const uintptr_t n = uintptr_t(1 + random() % uint32_t(c.entries));
            if (c.twice && step == 1000) {
                insert(n, box());  // the first of its entries stays too
                continue;
            }
            switch (random() % 8) {
                case 0: remove(n, RTreeRect{-99, -99, -90, -90}); break;  // not where it is filed
                case 1:
                    if (in[n] > 0) remove(n, filed[n]);
                    else insert(n, box());
                    break;
                default:  // a refile: out under the old box, in under the new one
                    remove(n, filed[n]);
                    insert(n, box());
                    break;
            }
            same(step);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

// ---------------------------------------------------------------------------------------------

namespace {

// A game of three objects with collision events, loaded from a writer file, and a room of the
// test's own with the collision tree on.
class CollisionPhase : public ::testing::Test {
protected:
    CollisionPhase() {
        Writer::Object& rock = file.Objects().Add("obj_rock");  // 0
        rock.sprite = 0;
        Writer::Object& ball = file.Objects().Add("obj_ball");  // 1
        ball.sprite = 0;
        ball.AddEvent(kEventCollision, 0, 1);
        ball.AddEvent(kEventCollision, 1, 2);
        ball.AddEvent(kEventCollision, 2, 1);
        Writer::Object& wall = file.Objects().Add("obj_wall");  // 2, solid
        wall.sprite = 0;
        wall.solid = 1;
        wall.AddEvent(kEventCollision, 1, 3);
        Writer::Object& flicker = file.Objects().Add("obj_flicker");  // 3, animated precise mask
        flicker.sprite = 1;
        flicker.AddEvent(kEventCollision, 0, 4);
        game.LoadAndPrepare(file);
        Collision_Free();
        sprites.Add(0, 16, 16);
        sprites.Add(1, 16, 16, 0, 0, true, 2);
        sprites.Add(2, 16, 16, 0, 0, true, 1);
        Option_SetFlags(kOptionCollisionTree);
        room = new CRoom();
        Room_SetCurrent(room);
        for (int32_t code = 1; code <= 4; ++code) {
            test::LoadedGame::On(code, [this](CInstance* self, CInstance* other, ScriptValue*, int32_t, ScriptValue**) {
                trace.Add(std::to_string(self->id - first) + ">" + std::to_string(other->id - first) + "@" +
                          std::to_string(int(self->x)));
            });
        }
    }
    ~CollisionPhase() override {
        Room_SetCurrent(nullptr);
        delete room;
        Collision_Free();
    }

    CInstance* Make(int32_t object, float x, float y) {
        CInstance* i = room->CreateInstance(x, y, object);
        if (first < 0) first = i->id;
        return i;
    }
    // Where the instance was last frame, then where it goes now.
    static void Move(CInstance* i, float fromX, float toX) {
        i->xprevious = fromX;
        i->yprevious = i->y;
        i->SetPosition(toX, i->y);
    }

    test::ScriptErrorCapture errors;
    mtest::FakeSprites sprites;
    test::LoadedGame game;
    Writer::CGameDataWriter file;
    CRoom* room = nullptr;
    test::Trace trace;
    int32_t first = -1;
};

}  // namespace

TEST_F(CollisionPhase, TwoTouchingInstancesThatBothMovedMakeOnePair) {
    CInstance* a = Make(1, 0, 0);
    CInstance* b = Make(1, 100, 0);
    Run_CollisionEvents();  // the new instances are tested once
    EXPECT_EQ(trace.Joined(), "");
    Move(a, 0, 5);
    Move(b, 100, 20);
    Run_CollisionEvents();
    EXPECT_EQ(Collision_PairCount(), 1);
    EXPECT_EQ(trace.Joined(), "1>0@20 0>1@5") << "the last moved is the first candidate";
    EXPECT_FALSE(Collision_IsDirty(a) || Collision_IsDirty(b)) << "a game with collision events refiles each phase";
    EXPECT_EQ(Collision_GetStatistics().hits, 1);
    trace.Clear();
    // The other of a pair that met is tested again next frame, and finds its partner.
    Run_CollisionEvents();
    EXPECT_EQ(trace.Joined(), "0>1@5 1>0@20");
}

namespace {

// The candidates as a list kept by hand: the latest moved first.
struct LastMoves {
    std::vector<CInstance*> expected;  // the first at the front
    void Move(CInstance* i) {
        i->SetPosition(i->x, i->y + 1);
        Forget(i);
        expected.insert(expected.begin(), i);
    }
    void Forget(CInstance* i) { expected.erase(std::remove(expected.begin(), expected.end(), i), expected.end()); }
    // One of all, drawn at random, leaves the room and the lists.
    void RemoveAny(std::vector<CInstance*>& all, std::mt19937& random, CRoom* room) {
        CInstance* gone = all[random() % all.size()];
        all.erase(std::find(all.begin(), all.end(), gone));
        Forget(gone);
        room->RemoveInstance(gone);
    }
    static std::vector<CInstance*> Listed() {
        std::vector<CInstance*> out(size_t(Collision_GetCandidates(nullptr, 0)));
        Collision_GetCandidates(out.data(), int32_t(out.size()));
        return out;
    }
};

}  // namespace

// The candidates stand in the order of their last move, the latest first, however often they move
// again and whichever of them go: set beside a list kept by hand over enough moves that the
// places left behind are squeezed out many times.
TEST_F(CollisionPhase, CandidatesKeepTheOrderOfTheirLastMoveThroughManyMoves) {
    std::vector<CInstance*> all;
    for (int32_t k = 0; k < 150; ++k) all.push_back(Make(1, float(40 * k), 0));
    Run_CollisionEvents();
    LastMoves moves;
    std::mt19937 random(7);
    for (int32_t round = 0; round < 2000; ++round) {
        moves.Move(all[random() % all.size()]);
        if (round % 250 == 0) moves.Move(moves.expected.front());  // already first: stays first
        if (round % 400 == 399) moves.RemoveAny(all, random, room);
        if (round % 100 == 0) ASSERT_EQ(LastMoves::Listed(), moves.expected) << "round " << round;
    }
    ASSERT_EQ(LastMoves::Listed(), moves.expected);
    for (CInstance* i : all)
        EXPECT_EQ(Collision_IsCandidate(i), std::count(moves.expected.begin(), moves.expected.end(), i) == 1);
    Collision_UpdateDirty();
    for (CInstance* i : all) EXPECT_FALSE(Collision_IsDirty(i));
    Run_CollisionEvents();
    EXPECT_EQ(Collision_GetCandidates(nullptr, 0), 0) << "the phase takes every candidate";
}

// A room that moves its instances every frame marks them in the order of their last marks, with
// one that stands still since its first move the oldest of all. Sweeps of the others, oldest
// first, with a stray move, a removal and an instance made between them, keep the order of the
// last moves, and the dirty list is emptied in full.
TEST_F(CollisionPhase, CandidatesKeepTheOrderOfTheirLastMoveWhenAllMoveInTurn) {
    CInstance* still = Make(1, -400, 0);
    std::vector<CInstance*> all;
    for (int32_t k = 0; k < 300; ++k) all.push_back(Make(1, float(40 * k), 0));
    Run_CollisionEvents();
    LastMoves moves;
    moves.Move(still);
    for (CInstance* i : all) moves.Move(i);
    std::mt19937 random(11);
    for (int32_t sweep = 0; sweep < 12; ++sweep) {
        std::vector<CInstance*> order(moves.expected.rbegin(), moves.expected.rend());
        order.erase(std::find(order.begin(), order.end(), still));
        for (size_t k = 0; k < order.size(); ++k) {
            moves.Move(order[k]);
            if (sweep % 3 == 1 && k == order.size() / 2) moves.Move(all[random() % all.size()]);
        }
        if (sweep % 4 == 2) moves.RemoveAny(all, random, room);
        if (sweep == 5) {
            all.push_back(Make(1, 0, 500));
            moves.Move(all.back());
        }
        ASSERT_EQ(LastMoves::Listed(), moves.expected) << "sweep " << sweep;
        ASSERT_EQ(moves.expected.back(), still);
        for (CInstance* i : all) ASSERT_TRUE(Collision_IsDirty(i)) << "sweep " << sweep;
    }
    Collision_UpdateDirty();
    for (CInstance* i : all) EXPECT_FALSE(Collision_IsDirty(i));
    EXPECT_FALSE(Collision_IsDirty(still));
    Run_CollisionEvents();
    EXPECT_EQ(Collision_GetCandidates(nullptr, 0), 0) << "the phase takes every candidate";
}

TEST_F(CollisionPhase, ASolidPairGoesBackBeforeItsEventsAndStaysApart) {
    CInstance* wall = Make(2, 0, 0);
    CInstance* ball = Make(1, 40, 0);
    Run_CollisionEvents();
    ball->SetHSpeed(-30);
    Move(ball, 40, 10);
    Run_CollisionEvents();
    EXPECT_EQ(trace.Joined(), "1>0@40 0>1@0") << "both events see the ball where it was";
    EXPECT_FLOAT_EQ(ball->x, 40) << "moving on would meet the wall again: back it goes";
    EXPECT_FLOAT_EQ(wall->x, 0);
    EXPECT_FALSE(ball->CollisionInstance(wall, true));
}

TEST_F(CollisionPhase, OnlyAnimatedPreciseMasksAreTestedWhileStandingStill) {
    CInstance* flicker = Make(3, 8, 8);
    Run_CollisionEvents();
    EXPECT_TRUE(Collision_IsCandidate(flicker)) << "two precise frames: kept for the next frame";
    Run_CollisionEvents();
    EXPECT_EQ(Collision_GetStatistics().tests, 1) << "it searched the tree again without moving";
    EXPECT_TRUE(Collision_IsCandidate(flicker));

    flicker->SetMaskIndex(2);  // one precise frame
    Run_CollisionEvents();
    EXPECT_FALSE(Collision_IsCandidate(flicker));
    Run_CollisionEvents();
    EXPECT_EQ(Collision_GetStatistics().tests, 0) << "standing still, nothing tests it again";

    // A rock put next to it is the new candidate; it finds the flicker, whose event runs.
    Make(0, 0, 0);
    Run_CollisionEvents();
    EXPECT_EQ(trace.Joined(), "0>1@8");
}

TEST_F(CollisionPhase, ManyDestructionsRebuildTheTreeFromTheInstancesLeft) {
    for (int32_t count : {250, 251}) {
        std::vector<CInstance*> made;
        for (int32_t k = 0; k < count + 10; ++k) made.push_back(Make(0, float(k % 40) * 20, float(k / 40) * 20));
        for (int32_t k = 0; k < count; ++k) Command_DestroyInstance(made[size_t(k)]);
        EXPECT_EQ(Instance_DestroyedCount(), count);
        room->DeleteMarkedInstances();
        Collision_UpdateDirty();
        std::vector<CInstance*> entries;
        std::vector<RTreeRect> rects;
        Collision_GetTree()->Collect(&entries, &rects);
        ASSERT_EQ(entries.size(), 10u) << count;
        EXPECT_TRUE(Collision_GetTree()->IsConsistent());
        for (size_t k = 0; k < entries.size(); ++k) {
            EXPECT_EQ(rects[k].minX, entries[k]->bbox_left);
            EXPECT_EQ(rects[k].maxY, entries[k]->bbox_bottom);
        }
        EXPECT_NE(Command_CollisionRectangle(nullptr, 0, 0, 2000, 2000, 0, false, false), nullptr);
        room->DeleteAllInstances();
    }
}

// A refile takes the entry out and files it again even when its box came out the same, which puts
// it behind the entries of its leaf: the query that found it first now finds the other one first.
// Skipping such refiles (or putting them off past a query) would change what scripts are told.
TEST_F(CollisionPhase, ARefileOfAnUnchangedBoxPutsTheEntryBehindItsLeaf) {
    CInstance* a = Make(0, 10, 10);
    CInstance* b = Make(0, 10, 10);
    auto first = [] { return Command_CollisionRectangle(nullptr, 12, 12, 14, 14, -3, false, false); };
    EXPECT_EQ(first(), b) << "both were refiled before the search, the last made first, so a is behind";
    b->SetPosition(10.5f, 10.25f);  // boxes truncate: the same pixels
    EXPECT_EQ(b->bbox_left, 10);
    EXPECT_EQ(first(), a);
    EXPECT_EQ(first(), a) << "a second query finds nothing dirty";
    a->SetPosition(10.75f, 10);
    EXPECT_EQ(first(), b);
}

// Without a collision event anywhere in the game the collision phase has no pair to look for:
// moved instances wait on the dirty list, and the next query refreshes them before it searches, so
// it finds each instance where it is now and never where it was.
TEST(CollisionTreeWithoutEvents, MovedInstancesWaitForTheNextQuery) {
    mtest::MotionWorld world;
    world.sprites.Add(0, 16, 16);
    world.sprites.Add(1, 16, 16, 0, 0, true, 2);  // an animated precise mask
    const int32_t plain = world.AddObject("obj_plain", -1, 0);
    const int32_t flicker = world.AddObject("obj_flicker", -1, 1);
    CInstance* a = world.Make(plain, 0, 0);
    CInstance* b = world.Make(plain, 100, 0);
    CInstance* f = world.Make(flicker, 300, 0);
    Run_CollisionEvents();
    EXPECT_EQ(Collision_GetCandidates(nullptr, 0), 1) << "only the animated precise mask stays a candidate";
    EXPECT_TRUE(Collision_IsCandidate(f));

    for (int32_t frame = 1; frame <= 3; ++frame) {
        a->SetPosition(float(40 * frame), 0);
        Run_CollisionEvents();
        EXPECT_TRUE(Collision_IsDirty(a)) << frame;
        EXPECT_FALSE(Collision_IsCandidate(a)) << frame;
    }
    EXPECT_EQ(Command_CollisionRectangle(nullptr, 0, 0, 10, 10, -3, false, false), nullptr) << "not where it was";
    EXPECT_EQ(Command_CollisionRectangle(nullptr, 122, 2, 124, 4, -3, false, false), a) << "where it is";
    EXPECT_FALSE(Collision_IsDirty(a)) << "the query refreshed it";
    EXPECT_EQ(Command_CollisionRectangle(nullptr, 102, 2, 104, 4, plain, false, false), b);
    EXPECT_TRUE(Collision_GetTree()->IsConsistent());
}

TEST(CollisionTreeAbsent, AQueryBeforeAnyTreeAnswersAsAnEmptyTree) {
    mtest::MotionWorld world(false);
    world.sprites.Add(0, 16, 16);
    const int32_t object = world.AddObject("obj", -1, 0);
    CInstance* a = world.Make(object, 0, 0);
    Option_SetFlags(kOptionCollisionTree);  // the option is on, yet no instance was ever added
    ASSERT_EQ(Collision_GetTree(), nullptr);
    EXPECT_EQ(Collision_ResolveTarget(object, nullptr), 1);
    EXPECT_EQ(Command_CollisionRectangle(nullptr, 0, 0, 20, 20, -3, false, false), nullptr);
    EXPECT_EQ(Command_CollisionLine(nullptr, 0, 0, 20, 20, object, false, false), nullptr);
    EXPECT_FALSE(Instance_PositionMeeting(nullptr, nullptr, 5, 5, -3));
    // The list walks still see the instance.
    EXPECT_EQ(Command_CollisionPoint(nullptr, 5, 5, -3, false, false), a);
}

// Whether the game has collision events is kept between moves, and must follow the game data: one
// process loads games without and with collision events in turn (as the tests do), each time
// with instances that are tested once, then move into each other.
TEST(CollisionTreeGames, EachLoadedGameFindsPairsByItsOwnEvents) {
    const struct {
        bool events;
        const char* trace;
    } games[] = {{false, ""}, {true, "b>a a>b"}, {false, ""}, {true, "b>a a>b"}};
    for (const auto& g : games) {
        SCOPED_TRACE(g.events);
        mtest::FakeSprites sprites;
        sprites.Add(0, 16, 16);
        test::Trace trace;
        {
            test::LoadedGame game;
            Writer::CGameDataWriter file;
            Writer::Object& ball = file.Objects().Add("obj_ball");
            ball.sprite = 0;
            ball.AddEvent(g.events ? kEventCollision : kEventStep, 0, 1);
            game.LoadAndPrepare(file);
            Option_SetFlags(kOptionCollisionTree);
            auto* room = new CRoom();
            Room_SetCurrent(room);
            CInstance* a = room->CreateInstance(0, 0, 0);
            CInstance* b = room->CreateInstance(100, 0, 0);
            test::LoadedGame::On(1, [&](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
                trace.Add(self == a ? "a>b" : "b>a");
            });
            Run_CollisionEvents();
            EXPECT_EQ(trace.Joined(), "") << "apart when made";
            b->SetPosition(10, 0);
            Run_CollisionEvents();
            Room_SetCurrent(nullptr);
            delete room;
        }
        EXPECT_EQ(trace.Joined(), g.trace);
    }
}
