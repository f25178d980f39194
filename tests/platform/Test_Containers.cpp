/*
 * Checks an integer-keyed chained hash table with its iterator, and four growable arrays that
 * differ in what they do with the elements they drop. The hash tests insert pointers under keys
 * picked to share buckets, then look at lookup, removal, disposal and visiting order. Ownership is
 * judged from outside, by a static count of live Tracked objects and by the memory manager's count
 * of live blocks. The object count is shared by the tests, so one that left it above zero would
 * upset the exact figures expected in the next.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Platform/Hash.h"
#include "Platform/StartValues.h"
#include "Platform/cARRAY_CLASS.h"

namespace {

// Copies are not counted: the implicit copy constructor leaves alive as it is, while the
// destructor still lowers it. Tests that read the count must therefore avoid copying a Tracked.
struct Tracked {
    static int alive;
    int id;
    explicit Tracked(int i) : id(i) { ++alive; }
    virtual ~Tracked() { --alive; }
};
int Tracked::alive = 0;

}  // namespace

TEST(Hash, InsertFindDelete) {
    Hash<Tracked> table(StartValues::kInstanceIdBuckets);
    EXPECT_EQ(table.Mask(), 511);
    Tracked a(100000), b(100512), c(7);
    table.Insert(a.id, &a);
    table.Insert(b.id, &b);  // same bucket as a: 100000 & 511 == 100512 & 511
    table.Insert(c.id, &c);
    EXPECT_EQ(table.Count(), 3);
    EXPECT_EQ(table.Find(100000), &a);
    EXPECT_EQ(table.Find(100512), &b);
    EXPECT_EQ(table.Find(7), &c);
    EXPECT_EQ(table.Find(519), nullptr);  // bucket 7, different key
    // -5 & 511 is 507, so a negative key still picks a bucket inside the table, here an empty one.
    EXPECT_EQ(table.Find(-5), nullptr);

    EXPECT_TRUE(table.Delete(100000));
    EXPECT_FALSE(table.Delete(100000));
    EXPECT_EQ(table.Find(100000), nullptr);
    // Taking out the head of a shared chain must leave the node behind it reachable.
    EXPECT_EQ(table.Find(100512), &b);
    EXPECT_EQ(table.Count(), 2);
}

TEST(Hash, DisposeModes) {
    Hash<Tracked> table(16);
    table.Insert(1, new Tracked(1));
    table.Insert(2, new Tracked(2));
    auto* placed = static_cast<Tracked*>(MemoryManager_Alloc(sizeof(Tracked), __FILE__, __LINE__, true));
    new (placed) Tracked(3);
    table.Insert(3, placed);
    auto* raw = static_cast<Tracked*>(MemoryManager_Alloc(64, __FILE__, __LINE__, true));
    // No Tracked was constructed in this block, so alive stays at 3 and kHashFree is the fitting
    // mode: a destructor call would go through a vtable pointer that was never set.
    table.Insert(4, raw);
    EXPECT_EQ(Tracked::alive, 3);

    EXPECT_TRUE(table.DeleteAndDispose(1, kHashDelete));
    EXPECT_EQ(Tracked::alive, 2);
    EXPECT_TRUE(table.DeleteAndDispose(3, kHashDestroyFree));
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_TRUE(table.DeleteAndDispose(4, kHashFree));
    EXPECT_FALSE(table.DeleteAndDispose(4, kHashFree));
    // Only key 2 is left by now, so this takes alive from 1 to 0.
    table.Clear(kHashDelete);
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.Find(2), nullptr);
}

TEST(Hash, OwningTableDeletesItsValuesAtTheEnd) {
    // Taken before the table exists, so that its own buckets and nodes count as well as its
    // values.
    const int64_t before = MemoryManager_LiveBlocks();
    {
        Hash<Tracked> table(StartValues::kSurfaceBuckets, kHashDelete);
        for (int i = 0; i < 50; ++i) table.Insert(i, new Tracked(i));
        EXPECT_EQ(Tracked::alive, 50);
    }
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(MemoryManager_LiveBlocks(), before) << "buckets and nodes are given back";
}

TEST(Hash, IteratorVisitsEveryValueOnce) {
    Hash<Tracked> table(8);
    std::vector<Tracked> values;
    // Prevents regrowth, which would copy the elements and destroy the old ones, driving alive
    // below its true value.
    values.reserve(20);
    for (int i = 0; i < 20; ++i) values.emplace_back(i * 3);
    for (Tracked& v : values) table.Insert(v.id, &v);

    // A multiset, because a plain set would hide a value visited twice.
    std::multiset<int> seen;
    HashIterator<Tracked> it;
    for (Tracked* v = HashIterator_First(it, &table); v; v = HashIterator_Next(it)) seen.insert(v->id);
    EXPECT_EQ(seen.size(), 20u);
    for (const Tracked& v : values) EXPECT_EQ(seen.count(v.id), 1u) << v.id;
    EXPECT_EQ(it.bucket, -1);
    EXPECT_EQ(it.node, nullptr);
    EXPECT_EQ(HashIterator_Next(it), nullptr);

    // Bucket order: chains are walked from their head, buckets upwards.
    Hash<Tracked> small(4);
    // With four buckets, 1 & 3 and 5 & 3 both give bucket 1, and 2 gives bucket 2.
    Tracked x(1), y(5), z(2);
    small.Insert(1, &x);
    small.Insert(5, &y);
    small.Insert(2, &z);
    HashIterator<Tracked> order;
    EXPECT_EQ(HashIterator_First(order, &small), &x);
    EXPECT_EQ(order.bucket, 1);
    EXPECT_EQ(HashIterator_Next(order), &y);
    EXPECT_EQ(HashIterator_Next(order), &z);
    EXPECT_EQ(order.bucket, 2);
    // Bucket 3 is empty, so no chain is left to move on to.
    EXPECT_EQ(order.NextBucket(), nullptr);

    Hash<Tracked> empty(4);
    HashIterator<Tracked> none;
    EXPECT_EQ(HashIterator_First(none, &empty), nullptr);
    EXPECT_EQ(none.bucket, -1);
}

TEST(Array, ClassArrayOwnsItsElements) {
    {
        cARRAY_CLASS<Tracked> rooms;
        rooms.SetLength(3);
        EXPECT_EQ(rooms.length, 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(rooms[i], nullptr) << "new places are empty";
        rooms[0] = new Tracked(0);
        rooms[2] = new Tracked(2);
        rooms.SetLength(8);
        EXPECT_EQ(rooms.Get(0)->id, 0);
        EXPECT_EQ(rooms.Get(2)->id, 2);
        for (int i = 3; i < 8; ++i) EXPECT_EQ(rooms[i], nullptr);
        EXPECT_EQ(rooms.Get(8), nullptr);
        EXPECT_EQ(rooms.Get(-1), nullptr);

        // Shrinking lets go of the dropped elements, and growing again finds empty places.
        rooms.SetLength(1);
        // Element 2 was deleted and element 0 kept, so one object remains.
        EXPECT_EQ(Tracked::alive, 1);
        rooms.SetLength(4);
        EXPECT_EQ(rooms[2], nullptr);
        EXPECT_EQ(rooms[0]->id, 0);
    }
    EXPECT_EQ(Tracked::alive, 0);

    cARRAY_CLASS<Tracked> table;
    table.SetLength(5);
    table[4] = new Tracked(4);
    table.SetLength(0);
    EXPECT_EQ(table.items, nullptr);
    EXPECT_EQ(table.length, 0);
    EXPECT_EQ(Tracked::alive, 0);
    table.SetLength(0);  // nothing to free
}

TEST(Array, NoDeleteArrayLeavesElementsToTheirOwner) {
    Tracked kept(1);
    {
        cARRAY_CLASS_NO_DELETE<Tracked> carried;
        carried.SetLength(StartValues::kCarriedInstancesCapacity);
        carried[0] = &kept;
        // Elements can be let go by shrinking or by the array's destructor; kept, which lives on
        // the stack, has to survive both.
        carried.SetLength(0);
        carried.SetLength(2);
        carried[1] = &kept;
    }
    EXPECT_EQ(Tracked::alive, 1);
}

TEST(Array, MemoryArrayFreesItsBlocks) {
    const int64_t before = MemoryManager_LiveBlocks();
    {
        cARRAY_MEMORY<char> names;
        names.SetLength(2);
        names[0] = static_cast<char*>(MemoryManager_Alloc(12, __FILE__, __LINE__, true));
        // 12 bytes come from a pool and 400 get a header, so both kinds of block are released.
        names[1] = static_cast<char*>(MemoryManager_Alloc(400, __FILE__, __LINE__, true));
    }
    EXPECT_EQ(MemoryManager_LiveBlocks(), before);
}

TEST(Array, StructureArrayKeepsElementsInPlace) {
    struct Tile {
        int32_t x, y;
    };
    cARRAY_STRUCTURE<Tile> tiles;
    tiles.SetLength(2);
    tiles[0] = {1, 2};
    tiles[1] = {3, 4};
    tiles.SetLength(100);
    EXPECT_EQ(tiles[1].y, 4);
    EXPECT_EQ(tiles[99].x, 0);
    tiles.SetLength(1);
    tiles.SetLength(2);
    EXPECT_EQ(tiles[1].x, 0) << "a place dropped and regrown comes back empty";
    tiles.SetLength(0);
    EXPECT_EQ(tiles.items, nullptr);
}

TEST(Hash, ForEachVisitsBucketsInOrderEachFromHeadToTail) {
    Hash<Tracked> table(4);
    // 5, 1 and 9 all fall in bucket 1, so key 2 comes out last although it was inserted second.
    Tracked a(5), b(2), c(1), d(9);
    for (Tracked* t : {&a, &b, &c, &d}) table.Insert(t->id, t);
    std::vector<int> keys;
    table.ForEach([&](int32_t key, Tracked* value) {
        EXPECT_EQ(value->id, key);
        keys.push_back(key);
    });
    EXPECT_EQ(keys, (std::vector<int>{5, 1, 9, 2}));  // bucket 1 in insertion order, then bucket 2
}
