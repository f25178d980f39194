/*
 * Keeps two views of the filed instances in step: a hash map holding every filing of each key in
 * order, and pages holding the earliest one for quick lookup. Insert and Delete change the map
 * first and then pass any change of the earliest filing to SetFront or ClearFront. Those find or
 * place the key's page through an open-addressed table, and a page that empties goes to a spare
 * list for reuse. DeleteAll empties both views through Delete and then deletes the instances, so
 * the map disposes of what was filed in it.
 */
#include "Files/Object/Instance_IdMap.h"

#include <algorithm>
#include <bit>
#include <tuple>

#include "Files/Object/Instance_Class.h"

void InstanceIdMap::Insert(int32_t key, CInstance* value) {
    auto& filings = m_entries[key].filings;
    filings.emplace_back(m_filed++, value);
    // A later filing stays hidden behind the first. After filing A and then B under 7, a lookup
    // gives A; one Delete makes it B, and a second leaves nothing.
    if (filings.size() == 1) SetFront(key, value);
    ++m_count;
}

bool InstanceIdMap::Delete(int32_t key) {
    const auto it = m_entries.find(key);
    if (it == m_entries.end()) return false;
    auto& filings = it->second.filings;
    filings.erase(filings.begin());
    if (filings.empty()) {
        // This destroys the list that filings refers to, so it must not be touched afterwards.
        m_entries.erase(it);
        ClearFront(key);
    } else {
        SetFront(key, filings.front().second);
    }
    --m_count;
    return true;
}

void InstanceIdMap::SetFront(int32_t key, CInstance* value) {
    if (!value) return ClearFront(key);
    // The shift is made unsigned so that negative keys also get a page. Key 100003 falls in page
    // 3125, slot 3.
    const uint32_t number = uint32_t(key) >> kPageBits;
    Page* page = PageOf(number);
    if (!page) {
        if (!m_spare.empty()) {
            page = m_spare.back();
            m_spare.pop_back();
        } else {
            page = m_pages.emplace_back(std::make_unique<Page>()).get();
        }
        *page = Page{};
        PlacePage(number, page);
    }
    CInstance*& slot = page->slots[uint32_t(key) & (kPageSize - 1)];
    // Replacing an instance leaves the count alone; ClearFront retires the page when it reaches
    // zero.
    if (!slot) ++page->live;
    slot = value;
}

void InstanceIdMap::PlacePage(uint32_t number, Page* page) {
    // Growing before placement leaves at least half the slots free, so the probing loops always
    // meet an empty one. The 33rd page turns 64 slots into 128.
    if (m_table.size() / 2 < m_pagesInUse + 1) {
        // Twice the slots (at least 64) for the pages in use now: every page is placed again.
        size_t slots = 64;
        while (slots < (m_pagesInUse + 1) * 2) slots *= 2;
        std::vector<PageSlot> old(slots, PageSlot{0, 0, nullptr});
        old.swap(m_table);
        m_shift = uint32_t(32 - std::countr_zero(slots));
        // The nested calls count the pages again, and the new table is large enough that none of
        // them grows it.
        m_pagesInUse = 0;
        for (const PageSlot& s : old)
            if (s.used) PlacePage(s.number, s.page);
    }
    ++m_pagesInUse;
    const size_t mask = m_table.size() - 1;
    PageSlot carried{number, 1, page};
    for (size_t i = Home(number), d = 0;; i = (i + 1) & mask, ++d) {
        if (!m_table[i].used) {
            m_table[i] = carried;
            return;
        }
        const size_t resident = Distance(i);
        // The displaced page goes on from the distance it had. SlotOf relies on this order to stop
        // early at a page nearer its home.
        if (resident < d) {
            std::swap(carried, m_table[i]);
            d = resident;
        }
    }
}

void InstanceIdMap::ClearFront(int32_t key) {
    size_t i = SlotOf(uint32_t(key) >> kPageBits);
    if (i == kNone) return;
    Page* page = m_table[i].page;
    CInstance*& slot = page->slots[uint32_t(key) & (kPageSize - 1)];
    if (!slot) return;
    slot = nullptr;
    if (--page->live > 0) return;
    // An empty page is spared, and the slots after its place move back one until an empty one
    // or one at its home.
    m_spare.push_back(page);
    --m_pagesInUse;
    const size_t mask = m_table.size() - 1;
    for (size_t j = (i + 1) & mask; m_table[j].used && Distance(j) > 0; j = (j + 1) & mask) {
        m_table[i] = m_table[j];
        i = j;
    }
    m_table[i] = PageSlot{0, 0, nullptr};
}

void InstanceIdMap::DeleteAll() {
    struct Filing {
        int32_t bucket;
        uint64_t filed;
        int32_t key;
        CInstance* value;
    };
    std::vector<Filing> all;
    all.reserve(size_t(m_count));
    for (const auto& [key, entry] : m_entries)
        for (const auto& [filed, value] : entry.filings) all.push_back({key & m_mask, filed, key, value});
    std::sort(all.begin(), all.end(), [](const Filing& a, const Filing& b) {
        // The bucket comparison has its sides exchanged for descending order, while filing numbers
        // ascend.
        return std::tie(b.bucket, a.filed) < std::tie(a.bucket, b.filed);
    });
    // A bucket leaves the table whole before its instances are deleted, as the chained table did.
    for (size_t start = 0; start < all.size();) {
        size_t end = start;
        while (end < all.size() && all[end].bucket == all[start].bucket) {
            Delete(all[end].key);
            ++end;
        }
        for (size_t k = start; k < end; ++k) delete all[k].value;
        start = end;
    }
}
