// A few hundred instances move, appear, sleep, wake and are destroyed (once more than 250 in one
// frame) for a number of frames. Every frame, rectangle, line, point and place queries through
// the collision tree must answer as the list walks do (and as a scan of every instance says), and
// the collision phase must record the pairs a scan of the candidates predicts, in candidate order.
// The same run again with the sprite table's precise masks: the answers still agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Files/Motion/Motion_Collision.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Option/Option_Main.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Collision.h"
#include "Files/Room/Room_RTree.h"
#include "Files/Run/Run_Command.h"
#include "tests/motion/Motion_TestSupport.h"
#include "tests/object/Game_TestSupport.h"
#include "tests/sprite/Sprite_TestSupport.h"

namespace {

constexpr int32_t kObjects = 4;
constexpr int32_t kFrames = 16;
constexpr int32_t kMassFrame = 6;
// The list walks are forced by switching the tree option off. Boxes round alike either way only
// when the game asks for rounding (with the tree alone they truncate).
constexpr uint32_t kTreeOn = kOptionCollisionTree | kOptionBoxRounding;
constexpr uint32_t kTreeOff = kOptionBoxRounding;

RTreeRect RectOf(const CInstance* i) {
    return {std::min(i->bbox_left, i->bbox_right), std::min(i->bbox_top, i->bbox_bottom),
            std::max(i->bbox_left, i->bbox_right), std::max(i->bbox_top, i->bbox_bottom)};
}

bool Overlap(const RTreeRect& a, const RTreeRect& b) {
    return a.maxX >= b.minX && b.maxX >= a.minX && a.maxY >= b.minY && b.maxY >= a.minY;
}

bool WantsPair(const CInstance* a, const CInstance* b) {
    return a->object->FindEvent(kEventCollision, b->object_index) ||
           b->object->FindEvent(kEventCollision, a->object_index);
}

class CollisionEquivalence : public ::testing::Test {
protected:
    // With precise, the objects' sprites come from the data file with per-pixel masks; every
    // position is then whole, since games with the tree place masks by truncated positions and
    // the others by rounded ones.
    explicit CollisionEquivalence(bool precise_ = false) : precise(precise_) {
        Writer::Object& wall = file.Objects().Add("obj_wall");  // 0: solid
        wall.sprite = 0;
        wall.solid = 1;
        Writer::Object& mover = file.Objects().Add("obj_mover");  // 1
        mover.sprite = 1;
        mover.AddEvent(kEventCollision, 0, 1);
        mover.AddEvent(kEventCollision, 2, 1);
        Writer::Object& child = file.Objects().Add("obj_child");  // 2: a mover
        child.sprite = 2;
        child.parent = 1;
        child.AddEvent(kEventCollision, 3, 1);
        Writer::Object& ghost = file.Objects().Add("obj_ghost");  // 3
        ghost.sprite = 3;
        ghost.AddEvent(kEventCollision, 3, 1);
        if (precise) WritePreciseSprites();
        game.LoadAndPrepare(file);
        if (precise) {
            resources = std::make_unique<spritetest::Resources>();
            EXPECT_TRUE(spritetest::LoadResources(game.bytes, false));
        }
        sprites.Add(0, 16, 16);
        sprites.Add(1, 8, 12, 4, 6);
        sprites.Add(2, 24, 4);
        sprites.Add(3, 5, 5, 2, 2);
        Collision_Free();
        Option_SetFlags(kTreeOn);
        room = new CRoom();
        room->width = room->height = 800;
        Room_SetCurrent(room);
    }
    ~CollisionEquivalence() override {
        Room_SetCurrent(nullptr);
        delete room;
        Collision_Free();
    }

    // The sizes and origins of the fake sprites, each solid in its own pattern.
    void WritePreciseSprites() {
        using spritetest::Mask;
        auto add = [&](const char* name, int32_t w, int32_t h, int32_t xo, int32_t yo, std::vector<uint8_t> mask) {
            Writer::Sprite& s = spritetest::AddSprite(file, name, w, h, xo, yo);
            s.frames = {-1};
            s.masks = {std::move(mask)};
        };
        add("spr_disc", 16, 16, 0, 0,
            Mask(16, 16, [](int x, int y) { return (x - 7.5) * (x - 7.5) + (y - 7.5) * (y - 7.5) <= 64; }));
        add("spr_corner", 8, 12, 4, 6, Mask(8, 12, [](int x, int y) { return x + y < 12; }));
        add("spr_checks", 24, 4, 0, 0, Mask(24, 4, [](int x, int y) { return (x / 2 + y / 2) % 2 == 0; }));
        add("spr_cross", 5, 5, 2, 2, Mask(5, 5, [](int x, int y) { return x == 2 || y == 2; }));
    }

    float Coordinate() {
        const double v = std::uniform_real_distribution<double>(-40, 440)(random);
        return float(precise ? std::round(v) : v);
    }

    // Often a corner just inside or just outside some instance's box (boxes reach below 0 too),
    // where the pixel rules of the tree and of the tests must agree.
    void QueryCorner(float* x, float* y) {
        CInstance* near = Pick(2) ? RandomLive() : nullptr;
        if (!near) {
            *x = Coordinate();
            *y = Coordinate();
            return;
        }
        near->UpdateBoundingBox();
        static const float kOffsets[] = {-1.0f, -0.999f, -0.5f, -0.001f, 0.0f, 0.25f, 0.5f, 0.999f, 1.0f};
        static const float kWholeOffsets[] = {-1.0f, 0.0f, 1.0f};
        const float dx = precise ? kWholeOffsets[Pick(3)] : kOffsets[Pick(9)];
        const float dy = precise ? kWholeOffsets[Pick(3)] : kOffsets[Pick(9)];
        *x = (Pick(2) ? float(near->bbox_right) + 1.0f : float(near->bbox_left)) + dx;
        *y = (Pick(2) ? float(near->bbox_bottom) + 1.0f : float(near->bbox_top)) + dy;
    }
    int32_t Pick(int32_t n) { return int32_t(random() % uint32_t(n)); }

    void Create(int32_t count) {
        for (int32_t k = 0; k < count; ++k) room->CreateInstance(Coordinate(), Coordinate(), Pick(kObjects));
    }

    std::vector<CInstance*> Active(bool liveOnly) const {
        std::vector<CInstance*> out;
        for (CInstance* i = room->active.first; i; i = i->next)
            if (!liveOnly || i->IsActive()) out.push_back(i);
        return out;
    }

    // The candidates of a list walk in its order.
    std::vector<CInstance*> ListOrder(int32_t target) const {
        std::vector<CInstance*> out;
        if (target == -3) return Active(true);
        if (target >= kObjectIndexLimit) {
            CInstance* i = Instance_FindById(target);
            if (i && i->IsActive()) out.push_back(i);
            return out;
        }
        if (CObject* o = target >= 0 ? Object_Find(target) : nullptr)
            for (ObjectInstanceNode* n = o->descendants.head; n; n = n->next)
                if (n->instance->IsActive()) out.push_back(n->instance);
        return out;
    }

    int32_t RandomTarget() {
        std::vector<CInstance*> all = Active(false);
        switch (Pick(6)) {
            case 0: return -3;
            case 1: return all.empty() ? -3 : all[size_t(Pick(int32_t(all.size())))]->id;
            case 2: return 9;  // no such object
            default: return Pick(kObjects);
        }
    }

    CInstance* RandomLive() {
        std::vector<CInstance*> live = Active(true);
        return live.empty() ? nullptr : live[size_t(Pick(int32_t(live.size())))];
    }

    // The answer through the tree and through the lists; the scan's matches in list order.
    template <typename Query, typename Test>
    void Compare(const char* what, int32_t target, CInstance* self, bool notMe, Query&& query, Test&& test) {
        std::vector<CInstance*> matches;
        for (CInstance* i : ListOrder(target))
            if (!(notMe && i == self) && test(i)) matches.push_back(i);
        CInstance* viaTree = query();
        Option_SetFlags(kTreeOff);
        CInstance* viaLists = query();
        Option_SetFlags(kTreeOn);
        const std::string where = std::string(what) + " frame " + std::to_string(frame) + " target " +
                                  std::to_string(target);
        ASSERT_EQ(viaLists, matches.empty() ? nullptr : matches.front()) << where;
        if (matches.empty())
            ASSERT_EQ(viaTree, nullptr) << where;
        else
            ASSERT_NE(std::find(matches.begin(), matches.end(), viaTree), matches.end()) << where;
        ++compared;
        if (!matches.empty()) ++found;
    }

    void Queries() {
        for (int32_t q = 0; q < 40; ++q) {
            const int32_t target = RandomTarget();
            CInstance* self = Pick(2) ? RandomLive() : nullptr;
            const bool notMe = Pick(2) != 0;
            float x1, y1;
            QueryCorner(&x1, &y1);
            const float x2 = x1 + float(Pick(240) - 120) / 4.0f, y2 = y1 + float(Pick(240) - 120) / 4.0f;
            Compare("rectangle", target, self, notMe,
                    [&] { return Command_CollisionRectangle(self, x1, y1, x2, y2, target, false, notMe); },
                    [&](CInstance* i) { return i->CollisionRectangle(x1, y1, x2, y2, false); });
            const float lx = x1 + float(Pick(400) - 200) / float(1 + Pick(3)), ly = y1 + float(Pick(400) - 200) / 3.0f;
            Compare("line", target, self, notMe,
                    [&] { return Command_CollisionLine(self, x1, y1, lx, ly, target, false, notMe); },
                    [&](CInstance* i) { return i->CollisionLine(x1, y1, lx, ly, false); });

            bool any = false;
            for (CInstance* i : ListOrder(target)) any = any || i->CollisionPoint(x1, y1, true);
            const bool viaTree = Instance_PositionMeeting(nullptr, nullptr, x1, y1, target);
            Option_SetFlags(kTreeOff);
            const bool viaLists = Instance_PositionMeeting(nullptr, nullptr, x1, y1, target);
            Option_SetFlags(kTreeOn);
            ASSERT_EQ(viaTree, any) << "point frame " << frame;
            ASSERT_EQ(viaLists, any) << "point frame " << frame;

            if (!self) continue;
            const float ox = self->x, oy = self->y;
            std::vector<CInstance*> meets;
            bool solidMet = false;
            self->SetPosition(x1, y1);
            for (CInstance* i : ListOrder(target))
                if (i != self && i->CollisionInstance(self, true)) meets.push_back(i);
            for (CInstance* i : Active(true))
                if (i != self && i->solid && i->CollisionInstance(self, true)) solidMet = true;
            self->SetPosition(ox, oy);
            Compare("place", target, self, false, [&] { return Command_InstancePlace(self, x1, y1, target); },
                    [&](CInstance* i) { return std::find(meets.begin(), meets.end(), i) != meets.end(); });
            const bool freeViaTree = Command_PlaceFree(self, x1, y1);
            Option_SetFlags(kTreeOff);
            const bool freeViaLists = Command_PlaceFree(self, x1, y1);
            Option_SetFlags(kTreeOn);
            ASSERT_EQ(freeViaTree, !solidMet) << "place_free frame " << frame;
            ASSERT_EQ(freeViaLists, !solidMet) << "place_free frame " << frame;
            ASSERT_FLOAT_EQ(self->x, ox);
        }
    }

    // The pairs the phase should record: each candidate in order with the entries of the tree it
    // meets, as a scan of the room finds them.
    std::vector<std::pair<CInstance*, std::set<CInstance*>>> ExpectedPairs() {
        Collision_UpdateDirty();
        std::vector<CInstance*> candidates(size_t(Collision_GetCandidates(nullptr, 0)));
        Collision_GetCandidates(candidates.data(), int32_t(candidates.size()));
        const int32_t pass = Collision_GetStatistics().pass;
        std::map<CInstance*, int32_t> passOf;
        for (CInstance* i : Active(false)) passOf[i] = i->collision_pass;
        std::vector<std::pair<CInstance*, std::set<CInstance*>>> expected;
        for (CInstance* c : candidates) {
            if (!Collision_IsSearchable(c)) continue;
            std::set<CInstance*> partners;
            for (CInstance* e : Active(false)) {
                if (e == c || !Collision_IsSearchable(e) || passOf[e] == pass) continue;
                if (!Overlap(RectOf(c), RectOf(e)) || !WantsPair(c, e)) continue;
                // The phase records every pair of boxes; the masks decide later whether they meet.
                if (precise && !c->CollisionInstance(e, true)) ++maskRejections;
                partners.insert(e);
            }
            passOf[c] = pass;
            if (!partners.empty()) expected.emplace_back(c, partners);
        }
        return expected;
    }

    std::vector<std::pair<CInstance*, std::set<CInstance*>>> RecordedPairs() {
        std::vector<std::pair<CInstance*, std::set<CInstance*>>> recorded;
        for (int32_t k = 0; k < Collision_PairCount(); ++k) {
            CInstance *a, *b;
            Collision_GetPair(k, &a, &b);
            if (recorded.empty() || recorded.back().first != a) recorded.emplace_back(a, std::set<CInstance*>{});
            recorded.back().second.insert(b);
        }
        return recorded;
    }

    // Every live instance has one entry, under its box; the tree keeps its shape.
    void CheckTree() {
        Collision_UpdateDirty();
        RTree* tree = Collision_GetTree();
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(tree->IsConsistent()) << "frame " << frame;
        std::vector<CInstance*> entries;
        std::vector<RTreeRect> rects;
        tree->Collect(&entries, &rects);
        std::map<CInstance*, RTreeRect> filed;
        std::set<CInstance*> asleep;
        for (CInstance* i = room->deactivated.first; i; i = i->next) asleep.insert(i);
        for (size_t k = 0; k < entries.size(); ++k) {
            ASSERT_TRUE(filed.emplace(entries[k], rects[k]).second) << "filed twice, frame " << frame;
            const bool live = entries[k]->IsActive() && Instance_FindById(entries[k]->id) == entries[k];
            ASSERT_TRUE(live || asleep.count(entries[k])) << "an entry of no live instance, frame " << frame;
        }
        for (CInstance* i : Active(true)) {
            auto it = filed.find(i);
            ASSERT_NE(it, filed.end()) << "instance " << i->id << " has no entry, frame " << frame;
            const RTreeRect box = RectOf(i);
            ASSERT_TRUE(it->second.minX == box.minX && it->second.minY == box.minY && it->second.maxX == box.maxX &&
                        it->second.maxY == box.maxY)
                << "a stale entry, frame " << frame;
        }
    }

    void Frame() {
        // Motion: the previous position, then a move, a turn or a new scale for some.
        for (CInstance* i : Active(true)) {
            i->xprevious = i->x;
            i->yprevious = i->y;
            switch (Pick(8)) {
                case 0:
                case 1:
                case 2: i->SetPosition(i->x + float(Pick(41) - 20), i->y + float(Pick(41) - 20)); break;
                case 3: i->SetXScale(Pick(2) ? -1.0f : 2.0f); break;
                case 4: i->SetImageAngle(float(Pick(4) * 45)); break;
                default: break;
            }
        }
        // Appearing, sleeping and waking, and destruction.
        Create(frame == kMassFrame + 1 ? 220 : 12);
        for (int32_t k = 0; k < 3; ++k)
            if (CInstance* i = RandomLive()) i->SetDeactivated(true);
        for (CInstance* i = room->deactivated.first; i; i = i->next)
            if (Pick(3) == 0) i->SetDeactivated(false);
        room->ApplyActivation();
        std::vector<CInstance*> live = Active(true);
        std::shuffle(live.begin(), live.end(), random);
        const size_t destroy = frame == kMassFrame ? 260 : 10;
        for (size_t k = 0; k < destroy && k < live.size(); ++k) Command_DestroyInstance(live[k]);
        if (frame == kMassFrame) {
            ASSERT_GT(Instance_DestroyedCount(), 250);
        }

        Queries();
        const auto expected = ExpectedPairs();
        Run_CollisionEvents();
        const auto recorded = RecordedPairs();
        ASSERT_EQ(recorded.size(), expected.size()) << "frame " << frame;
        for (size_t k = 0; k < expected.size(); ++k) {
            ASSERT_EQ(recorded[k].first, expected[k].first) << "candidate order, frame " << frame;
            ASSERT_EQ(recorded[k].second, expected[k].second) << "partners, frame " << frame;
        }
        pairs += Collision_PairCount();
        // Drawing begins: the marked instances go.
        room->DeleteMarkedInstances();
        CheckTree();
    }

    test::ScriptErrorCapture errors;
    mtest::FakeSprites sprites;
    std::unique_ptr<spritetest::Resources> resources;  // the real sprite table, when precise
    test::LoadedGame game;
    Writer::CGameDataWriter file;
    CRoom* room = nullptr;
    std::mt19937 random{20240611};
    int32_t frame = 0;
    int32_t compared = 0;
    int32_t found = 0;
    int32_t pairs = 0;
    int32_t maskRejections = 0;
    bool precise = false;
};

class PreciseCollisionEquivalence : public CollisionEquivalence {
protected:
    PreciseCollisionEquivalence() : CollisionEquivalence(true) {}
};

}  // namespace

TEST_F(CollisionEquivalence, TreeAndListsGiveTheSameAnswersAndPairs) {
    Create(300);
    CheckTree();
    for (frame = 0; frame < kFrames; ++frame) {
        Frame();
        if (HasFatalFailure()) return;
    }
    // The run was not empty: queries found things and pairs met.
    EXPECT_GT(found, compared / 10);
    EXPECT_GT(pairs, 100);
}

TEST_F(PreciseCollisionEquivalence, TreeAndListsStillAgreeWithPerPixelMasks) {
    ASSERT_NE(sprite_get(3), nullptr);
    ASSERT_TRUE(sprite_get(0)->precise);
    Create(300);
    CheckTree();
    for (frame = 0; frame < kFrames; ++frame) {
        Frame();
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(found, compared / 10);
    EXPECT_GT(pairs, 100);
    // The masks were consulted: some pairs of overlapping boxes do not meet.
    EXPECT_GT(maskRejections, 0);
}
