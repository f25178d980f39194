// The engine's id-keyed chained hash table: a power-of-two array of buckets, each the head
// and tail of a list of nodes {previous, next, key, value}; a key goes to bucket key & mask.
// Keys are compared exactly. The bucket array and the nodes are memory-manager blocks.
#pragma once

#include <cstdint>

#include "Platform/MemoryManager.h"

template <typename T>
struct HashNode {
    HashNode* previous;
    HashNode* next;
    int32_t key;
    T* value;
};

template <typename T>
struct HashBucket {
    HashNode<T>* head;
    HashNode<T>* tail;
};

// What Delete and Clear do with a value besides unlinking it.
enum HashDispose : int {
    kHashKeep = 0,         // nothing: the table does not own it
    kHashDelete = 1,       // delete through its (virtual) destructor
    kHashFree = 2,         // give its memory back to the memory manager
    kHashDestroyFree = 3,  // run its destructor, then give its memory back
};

template <typename T>
class Hash {
public:
    // bucketCount must be a power of two. disposeAtExit is how the destructor treats values.
    explicit Hash(int32_t bucketCount, int disposeAtExit = kHashKeep) : m_dispose(disposeAtExit) {
        m_mask = bucketCount - 1;
        m_buckets = static_cast<HashBucket<T>*>(
            MemoryManager_Alloc(uint32_t(sizeof(HashBucket<T>)) * uint32_t(bucketCount), __FILE__, __LINE__, true));
    }
    ~Hash() {
        Clear(m_dispose);
        MemoryManager_Free(m_buckets);
    }
    Hash(const Hash&) = delete;
    Hash& operator=(const Hash&) = delete;

    // Appends a node for the key to its bucket.
    void Insert(int32_t key, T* value) {
        auto* node = static_cast<HashNode<T>*>(MemoryManager_Alloc(sizeof(HashNode<T>), __FILE__, __LINE__, true));
        node->key = key;
        node->value = value;
        HashBucket<T>& bucket = m_buckets[key & m_mask];
        node->previous = bucket.tail;
        if (bucket.tail)
            bucket.tail->next = node;
        else
            bucket.head = node;
        bucket.tail = node;
        ++m_count;
    }

    T* Find(int32_t key) const {
        for (HashNode<T>* node = m_buckets[key & m_mask].head; node; node = node->next)
            if (node->key == key) return node->value;
        return nullptr;
    }

    // Unlinks and frees the node of the key; false when there is none.
    bool Delete(int32_t key) { return DeleteAndDispose(key, kHashKeep); }

    bool DeleteAndDispose(int32_t key, int mode) {
        HashBucket<T>& bucket = m_buckets[key & m_mask];
        for (HashNode<T>* node = bucket.head; node; node = node->next) {
            if (node->key != key) continue;
            Unlink(bucket, node);
            Dispose(node->value, mode);
            MemoryManager_Free(node);
            return true;
        }
        return false;
    }

    // Removes every node, last bucket first.
    void Clear(int mode) {
        for (int32_t b = m_mask; b >= 0; --b) {
            HashBucket<T>& bucket = m_buckets[b];
            HashNode<T>* node = bucket.head;
            bucket.head = bucket.tail = nullptr;
            while (node) {
                HashNode<T>* next = node->next;
                Dispose(node->value, mode);
                MemoryManager_Free(node);
                --m_count;
                node = next;
            }
        }
    }

    // Calls visit(key, value) bucket by bucket from 0, each bucket from head to tail. The
    // visitor must not change the table.
    template <typename F>
    void ForEach(F visit) const {
        for (int32_t b = 0; b <= m_mask; ++b)
            for (HashNode<T>* node = m_buckets[b].head; node; node = node->next) visit(node->key, node->value);
    }

    int32_t Count() const { return m_count; }
    int32_t Mask() const { return m_mask; }
    HashBucket<T>* Buckets() const { return m_buckets; }

private:
    void Unlink(HashBucket<T>& bucket, HashNode<T>* node) {
        if (node->previous)
            node->previous->next = node->next;
        else
            bucket.head = node->next;
        if (node->next)
            node->next->previous = node->previous;
        else
            bucket.tail = node->previous;
        --m_count;
    }

    static void Dispose(T* value, int mode) {
        if (!value) return;
        switch (mode) {
            case kHashDelete: delete value; break;
            case kHashFree: MemoryManager_Free(value); break;
            case kHashDestroyFree:
                value->~T();
                MemoryManager_Free(value);
                break;
            default: break;
        }
    }

    HashBucket<T>* m_buckets = nullptr;
    int32_t m_mask = 0;
    int32_t m_count = 0;
    int m_dispose;
};

// A walk over every value of a table, bucket by bucket. Start with HashIterator_First.
template <typename T>
struct HashIterator {
    int32_t bucket = -1;  // -1 at the end
    HashNode<T>* node = nullptr;
    const Hash<T>* table = nullptr;

    // Moves on to the next non-empty bucket; null (and bucket -1) at the end.
    T* NextBucket();
};

// From the iterator's bucket on, the first non-empty bucket: its first node's value.
template <typename T>
T* HashIterator_SeekBucket(HashIterator<T>& it) {
    if (it.table && it.bucket >= 0) {
        for (; it.bucket <= it.table->Mask(); ++it.bucket) {
            if (HashNode<T>* head = it.table->Buckets()[it.bucket].head) {
                it.node = head;
                return head->value;
            }
        }
    }
    it.bucket = -1;
    it.node = nullptr;
    return nullptr;
}

template <typename T>
T* HashIterator<T>::NextBucket() {
    if (bucket < 0) return nullptr;
    ++bucket;
    return HashIterator_SeekBucket(*this);
}

// The next node of the current chain, else the first of a later bucket; null at the end.
template <typename T>
T* HashIterator_Next(HashIterator<T>& it) {
    if (!it.node) return nullptr;
    if (it.node->next) {
        it.node = it.node->next;
        return it.node->value;
    }
    return it.NextBucket();
}

template <typename T>
T* HashIterator_First(HashIterator<T>& it, const Hash<T>* table) {
    it.table = table;
    it.bucket = 0;
    it.node = nullptr;
    return HashIterator_SeekBucket(it);
}
