// Instance id -> instance. Behaves as the engine's 512-bucket chained id table (a key may be
// filed more than once: lookups and removals take its earliest filing; clearing disposes bucket
// by bucket from the last, each bucket in filing order), but looks an id up in constant time
// whatever the number of instances: the chains of the fixed table grew to hundreds of nodes in
// rooms of 100,000 instances. Each id's earliest filing is also kept in a page of 32 neighbouring
// ids, so that a lookup (made for every moved instance every frame) reads the page's place in a
// small table and then the page.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class CInstance;

class InstanceIdMap {
public:
    explicit InstanceIdMap(int32_t bucketCount) : m_mask(bucketCount - 1) {}

    void Insert(int32_t key, CInstance* value);
    CInstance* Find(int32_t key) const {
        const Page* page = PageOf(uint32_t(key) >> kPageBits);
        return page ? page->slots[uint32_t(key) & (kPageSize - 1)] : nullptr;
    }
    // Takes out the earliest filing of the key; false when there is none.
    bool Delete(int32_t key);
    // Takes out every filing and deletes the instances, in the order the chained table did.
    void DeleteAll();
    int32_t Count() const { return m_count; }
    // How far the furthest page's place lies from its home, for the tests' checks.
    size_t LongestDisplacement() const {
        size_t longest = 0;
        for (size_t i = 0; i < m_table.size(); ++i)
            if (m_table[i].used) longest = std::max(longest, Distance(i));
        return longest;
    }

private:
    struct Entry {
        std::vector<std::pair<uint64_t, CInstance*>> filings;  // (filing number, instance), oldest first
    };
    // Ids are handed out in sequence and instances are walked in about that order, so the ids in
    // use fill pages of neighbouring ids, and the pages of a room fit a small table: the table of
    // pages stays in the cache and a walk reads each page front to back. Filing each id in a table
    // of its own would spread blocks of ids over the slots: blocks that lie a multiple of such a
    // table's size apart (a room's ids and those made later, which climb past every residue in
    // turn) would share homes, and every id of the later block would move the earlier block's run.
    static constexpr uint32_t kPageBits = 5, kPageSize = 1u << kPageBits;
    struct Page {
        CInstance* slots[kPageSize];
        uint32_t live;  // slots that hold an instance
    };
    // A page's place: open addressing with Robin Hood placement (a slot's page lies no further
    // from its home than the page it displaced), homes by the page number's Fibonacci hash, a
    // power of two slots, at most half used.
    struct PageSlot {
        uint32_t number;
        uint32_t used;
        Page* page;
    };
    size_t Home(uint32_t number) const { return size_t((number * 0x9E3779B9u) >> m_shift); }
    size_t Distance(size_t slot) const { return (slot - Home(m_table[slot].number)) & (m_table.size() - 1); }
    static constexpr size_t kNone = ~size_t(0);
    size_t SlotOf(uint32_t number) const {
        if (m_table.empty()) return kNone;
        const size_t mask = m_table.size() - 1;
        for (size_t i = Home(number), d = 0; m_table[i].used && Distance(i) >= d; i = (i + 1) & mask, ++d)
            if (m_table[i].number == number) return i;
        return kNone;
    }
    Page* PageOf(uint32_t number) const {
        const size_t at = SlotOf(number);
        return at == kNone ? nullptr : m_table[at].page;
    }
    void SetFront(int32_t key, CInstance* value);
    void ClearFront(int32_t key);
    void PlacePage(uint32_t number, Page* page);

    std::unordered_map<int32_t, Entry> m_entries;
    std::vector<PageSlot> m_table;
    uint32_t m_shift = 0;                      // 32 less the bits of the table's size
    std::vector<std::unique_ptr<Page>> m_pages;  // every page made, in use or spare
    std::vector<Page*> m_spare;
    size_t m_pagesInUse = 0;
    int32_t m_mask;
    int32_t m_count = 0;
    uint64_t m_filed = 0;
};
