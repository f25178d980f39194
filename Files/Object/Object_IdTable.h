// A chained hash table from an int32 id to a record pointer: a power-of-two array of buckets,
// each the head and tail of a list of nodes appended at the tail; a key lives in bucket
// key & mask and keys are compared exactly. The table never owns its records.
#pragma once

#include <cstdint>

#include "Platform/MemoryManager.h"

template <typename T>
class CIdTable {
public:
    struct Node {
        Node* previous;
        Node* next;
        int32_t key;
        T* value;
    };
    struct Bucket {
        Node* first;
        Node* last;
    };

    explicit CIdTable(int32_t bucketCount) : m_mask(bucketCount - 1), m_bucketCount(bucketCount) {}
    ~CIdTable() { Clear(); }
    CIdTable(const CIdTable&) = delete;
    CIdTable& operator=(const CIdTable&) = delete;

    void Insert(int32_t key, T* value) {
        Buckets();
        auto* node = static_cast<Node*>(MemoryManager_Alloc(sizeof(Node), __FILE__, __LINE__, true));
        node->key = key;
        node->value = value;
        Bucket& b = m_buckets[key & m_mask];
        node->previous = b.last;
        if (b.last)
            b.last->next = node;
        else
            b.first = node;
        b.last = node;
        ++m_count;
    }

    T* Find(int32_t key) const {
        if (!m_buckets) return nullptr;
        for (Node* n = m_buckets[key & m_mask].first; n; n = n->next)
            if (n->key == key) return n->value;
        return nullptr;
    }

    // Unlinks and frees the first node of the key; false when there is none.
    bool Delete(int32_t key) {
        if (!m_buckets) return false;
        Bucket& b = m_buckets[key & m_mask];
        for (Node* n = b.first; n; n = n->next) {
            if (n->key != key) continue;
            (n->previous ? n->previous->next : b.first) = n->next;
            (n->next ? n->next->previous : b.last) = n->previous;
            MemoryManager_Free(n);
            --m_count;
            return true;
        }
        return false;
    }

    // Calls visit(key, value) in bucket order, each bucket from first to last. The visitor must
    // not change the table.
    template <typename F>
    void ForEach(F visit) const {
        if (!m_buckets) return;
        for (int32_t i = 0; i < m_bucketCount; ++i)
            for (Node* n = m_buckets[i].first; n; n = n->next) visit(n->key, n->value);
    }

    // Frees every node, last bucket first, handing each value to dispose (when given).
    template <typename F>
    void ClearWith(F dispose) {
        if (!m_buckets) return;
        for (int32_t i = m_bucketCount - 1; i >= 0; --i) {
            Node* n = m_buckets[i].first;
            m_buckets[i] = Bucket{};
            while (n) {
                Node* next = n->next;
                T* value = n->value;
                MemoryManager_Free(n);
                --m_count;
                dispose(value);
                n = next;
            }
        }
        MemoryManager_Free(m_buckets);
        m_buckets = nullptr;
        m_count = 0;
    }
    void Clear() {
        ClearWith([](T*) {});
    }

    int32_t Count() const { return m_count; }

private:
    void Buckets() {
        if (!m_buckets)
            m_buckets = static_cast<Bucket*>(
                MemoryManager_Alloc(uint32_t(m_bucketCount) * sizeof(Bucket), __FILE__, __LINE__, true));
    }

    Bucket* m_buckets = nullptr;
    int32_t m_mask;
    int32_t m_bucketCount;
    int32_t m_count = 0;
};
