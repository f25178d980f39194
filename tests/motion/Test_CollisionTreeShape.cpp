// The collision tree's exact shape is what scripts see of it: the first entry a query meets, and
// whether a target is walked as a list, follow the branch order and the root's level. These
// cases replay fixed sequences of insertions, refilings and removals and compare a fingerprint of
// the whole tree (every entry and rectangle in search order, and the root's level) with the one
// the tree has always given, so that a faster tree can only be a tree of the same shape.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Files/Room/Room_RTree.h"

namespace {

struct ShapeCase {
    const char* name;
    int32_t entries;
    int32_t spread;    // coordinates lie in [0, spread)
    int32_t size;      // boxes are 0 to size pixels wide and high
    int32_t steps;     // refilings after the first insertions
    int32_t removeOneIn;  // a step removes an entry (and files it again later) one time in this many
    bool leafSlots;    // removals straight from the leaf, as the room's tree does
    uint64_t fingerprint;
};

// FNV-1a over the words of the tree in search order.
struct Fingerprint {
    uint64_t value = 1469598103934665603ull;
    void Add(uint64_t word) {
        for (int k = 0; k < 8; ++k) {
            value ^= (word >> (8 * k)) & 0xFF;
            value *= 1099511628211ull;
        }
    }
};

uint64_t Replay(const ShapeCase& c) {
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int32_t> coordinate(0, c.spread - 1), size(0, c.size), step(-4, 4);
    std::uniform_int_distribution<int32_t> pick(0, c.entries - 1), chance(0, c.removeOneIn - 1);
    std::vector<RTreeLeafSlot> slots(size_t(c.entries));
    auto data = [&](int32_t n) { return reinterpret_cast<CInstance*>(&slots[size_t(n)]); };
    RTree tree(c.leafSlots ? RTree::LeafSlotOf([](CInstance* d) { return reinterpret_cast<RTreeLeafSlot*>(d); })
                           : RTree::LeafSlotOf(nullptr));
    std::vector<RTreeRect> filed(size_t(c.entries));
    std::vector<bool> in(size_t(c.entries), false);
    Fingerprint f;
    auto fold = [&] {
        std::vector<CInstance*> entries;
        std::vector<RTreeRect> rects;
        tree.Collect(&entries, &rects);
        f.Add(uint64_t(tree.RootLevel()));
        f.Add(entries.size());
        for (size_t k = 0; k < entries.size(); ++k) {
            f.Add(uint64_t(reinterpret_cast<RTreeLeafSlot*>(entries[k]) - slots.data()));
            f.Add(uint64_t(uint32_t(rects[k].minX)) | uint64_t(uint32_t(rects[k].minY)) << 32);
            f.Add(uint64_t(uint32_t(rects[k].maxX)) | uint64_t(uint32_t(rects[k].maxY)) << 32);
        }
        // Which entries a few probes meet, in the order met.
        for (int32_t probe = 0; probe < 4; ++probe) {
            const int32_t x = coordinate(random), y = coordinate(random);
            const RTreeRect query{x, y, x + c.spread / 8, y + c.spread / 8};
            struct Probe {
                Fingerprint* f;
                const RTreeLeafSlot* base;
            } p{&f, slots.data()};
            tree.Search(query, [](CInstance* d, void* user) {
                const Probe* p = static_cast<Probe*>(user);
                p->f->Add(uint64_t(reinterpret_cast<RTreeLeafSlot*>(d) - p->base));
                return true;
            }, &p);
        }
    };
    auto file = [&](int32_t n, const RTreeRect& r) {
        tree.InsertRect(r, data(n));
        filed[size_t(n)] = r;
        in[size_t(n)] = true;
    };
    auto take = [&](int32_t n) {
        if (c.leafSlots)
            tree.RemoveEntry(filed[size_t(n)], data(n));
        else
            tree.RemoveRect(filed[size_t(n)], data(n));
        in[size_t(n)] = false;
    };
    for (int32_t n = 0; n < c.entries; ++n) {
        const int32_t x = coordinate(random), y = coordinate(random);
        file(n, RTreeRect{x, y, x + size(random), y + size(random)});
    }
    fold();
    for (int32_t s = 0; s < c.steps; ++s) {
        const int32_t n = pick(random);
        if (!in[size_t(n)]) {
            file(n, filed[size_t(n)]);
        } else if (chance(random) == 0) {
            take(n);
        } else {
            // A refiling: out under the old box, in under a box moved by a few pixels.
            RTreeRect r = filed[size_t(n)];
            const int32_t dx = step(random), dy = step(random);
            r = RTreeRect{r.minX + dx, r.minY + dy, r.maxX + dx, r.maxY + dy};
            take(n);
            file(n, r);
        }
        if ((s + 1) % (c.steps / 4) == 0) fold();
    }
    EXPECT_TRUE(tree.IsConsistent());
    return f.value;
}

TEST(CollisionTreeShape, FixedSequencesLeaveTheTreeTheyAlwaysLeft) {
    const ShapeCase cases[] = {
        {"points crowded into one screen, refiled from their leaves", 3000, 1280, 0, 40000, 50, true, 0xe36b97314113023bull},
        {"boxes spread wide, refiled from their leaves", 2000, 20000, 40, 20000, 20, true, 0x422e4be98efb561cull},
        {"boxes crowded, removals that search", 600, 200, 24, 8000, 10, false, 0xafeae156afde3c0eull},
        {"a handful in a few leaves", 14, 60, 8, 2000, 5, true, 0x3a055dc1175cb56aull},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t got = Replay(c);
        EXPECT_EQ(got, c.fingerprint) << "fingerprint 0x" << std::hex << got;
    }
}

}  // namespace
