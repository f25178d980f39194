#include "Files/Object/Instance_IdMap.h"

#include <algorithm>
#include <tuple>

#include "Files/Object/Instance_Class.h"

void InstanceIdMap::Insert(int32_t key, CInstance* value) {
    m_entries[key].filings.emplace_back(m_filed++, value);
    ++m_count;
}

bool InstanceIdMap::Delete(int32_t key) {
    const auto it = m_entries.find(key);
    if (it == m_entries.end()) return false;
    auto& filings = it->second.filings;
    filings.erase(filings.begin());
    if (filings.empty()) m_entries.erase(it);
    --m_count;
    return true;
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
