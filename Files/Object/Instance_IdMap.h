// Instance id -> instance. Behaves as the engine's 512-bucket chained id table (a key may be
// filed more than once: lookups and removals take its earliest filing; clearing disposes bucket
// by bucket from the last, each bucket in filing order), but looks an id up in constant time
// whatever the number of instances: the chains of the fixed table grew to hundreds of nodes in
// rooms of 100,000 instances.
#pragma once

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
        const auto it = m_entries.find(key);
        return it == m_entries.end() ? nullptr : it->second.filings.front().second;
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
    std::unordered_map<int32_t, Entry> m_entries;
    int32_t m_mask;
    int32_t m_count = 0;
    uint64_t m_filed = 0;
};
