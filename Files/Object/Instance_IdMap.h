// Instance id -> instance. Behaves as the engine's 512-bucket chained id table (a key may be
// filed more than once: lookups and removals take its earliest filing; clearing disposes bucket
// by bucket from the last, each bucket in filing order), but looks an id up in constant time
// whatever the number of instances: the chains of the fixed table grew to hundreds of nodes in
// rooms of 100,000 instances. Each id's earliest filing is also kept in a flat table, so that a
// lookup (made for every moved instance every frame) reads one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

class CInstance;

class InstanceIdMap {
public:
    explicit InstanceIdMap(int32_t bucketCount) : m_mask(bucketCount - 1) {}

    void Insert(int32_t key, CInstance* value);
    CInstance* Find(int32_t key) const {
        const size_t at = FrontOf(key);
        return at == kNone ? nullptr : m_fronts[at].value;
    }
    // Takes out the earliest filing of the key; false when there is none.
    bool Delete(int32_t key);
    // Takes out every filing and deletes the instances, in the order the chained table did.
    void DeleteAll();
    int32_t Count() const { return m_count; }

private:
    struct Entry {
        std::vector<std::pair<uint64_t, CInstance*>> filings;  // (filing number, instance), oldest first
    };
    // An id and its earliest filing: open addressing with Robin Hood placement (a slot's id lies
    // no further from its home than the id it displaced), a power of two slots, at most half used.
    struct Front {
        int32_t key;
        uint32_t used;
        CInstance* value;
    };
    // Ids are handed out in sequence and instances are walked in about that order: ids as their
    // own homes keep neighbours in neighbouring slots, so walks read the table front to back.
    size_t Home(int32_t key) const { return size_t(uint32_t(key)) & (m_fronts.size() - 1); }
    size_t Distance(size_t slot) const { return (slot - Home(m_fronts[slot].key)) & (m_fronts.size() - 1); }
    static constexpr size_t kNone = ~size_t(0);
    size_t FrontOf(int32_t key) const {
        if (m_fronts.empty()) return kNone;
        const size_t mask = m_fronts.size() - 1;
        for (size_t i = Home(key), d = 0; m_fronts[i].used && Distance(i) >= d; i = (i + 1) & mask, ++d)
            if (m_fronts[i].key == key) return i;
        return kNone;
    }
    void SetFront(int32_t key, CInstance* value);
    void ClearFront(int32_t key);

    std::unordered_map<int32_t, Entry> m_entries;
    std::vector<Front> m_fronts;
    int32_t m_mask;
    int32_t m_count = 0;
    uint64_t m_filed = 0;
};
