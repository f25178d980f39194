#include "Files/Object/Instance_IdMap.h"

#include <algorithm>
#include <tuple>

#include "Files/Object/Instance_Class.h"

void InstanceIdMap::Insert(int32_t key, CInstance* value) {
    auto& filings = m_entries[key].filings;
    filings.emplace_back(m_filed++, value);
    if (filings.size() == 1) SetFront(key, value);
    ++m_count;
}

bool InstanceIdMap::Delete(int32_t key) {
    const auto it = m_entries.find(key);
    if (it == m_entries.end()) return false;
    auto& filings = it->second.filings;
    filings.erase(filings.begin());
    if (filings.empty()) {
        m_entries.erase(it);
        ClearFront(key);
    } else {
        SetFront(key, filings.front().second);
    }
    --m_count;
    return true;
}

void InstanceIdMap::SetFront(int32_t key, CInstance* value) {
    const size_t at = FrontOf(key);
    if (at != kNone) {
        m_fronts[at].value = value;
        return;
    }
    if ((m_fronts.empty() ? 0 : m_fronts.size() / 2) < m_entries.size()) {
        // Twice the slots (at least 64) for the ids filed now: every front is placed again.
        size_t slots = 64;
        while (slots < m_entries.size() * 2) slots *= 2;
        std::vector<Front> old(slots, Front{0, 0, nullptr});
        old.swap(m_fronts);
        for (const Front& f : old)
            if (f.used) SetFront(f.key, f.value);
    }
    const size_t mask = m_fronts.size() - 1;
    Front carried{key, 1, value};
    for (size_t i = Home(key), d = 0;; i = (i + 1) & mask, ++d) {
        if (!m_fronts[i].used) {
            m_fronts[i] = carried;
            return;
        }
        const size_t resident = Distance(i);
        if (resident < d) {
            std::swap(carried, m_fronts[i]);
            d = resident;
        }
    }
}

void InstanceIdMap::ClearFront(int32_t key) {
    size_t i = FrontOf(key);
    if (i == kNone) return;
    // The slots after it move back one until an empty one or one at its home.
    const size_t mask = m_fronts.size() - 1;
    for (size_t j = (i + 1) & mask; m_fronts[j].used && Distance(j) > 0; j = (j + 1) & mask) {
        m_fronts[i] = m_fronts[j];
        i = j;
    }
    m_fronts[i] = Front{0, 0, nullptr};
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
