// Variable lists: the variables of a script object that have no fixed slot, kept in a 64-bucket
// hash whose nodes come from one free list shared by every list. Saved and loaded by name, so a
// saved game survives a change of variable numbering.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Files/Code/Code_Value.h"

class IBuffer;

struct VariableNode {
    VariableNode* bucket_next;
    VariableNode* chain_next;  // next node of the list's chain; next free node while free
    ScriptValue key;           // a variable id (int32), a name (string) or any value
    ScriptValue value;
    int32_t hash;              // the bucket is hash & 63
};

constexpr int32_t kVariableListBuckets = 64;

class CVariableList {
public:
    CVariableList();
    virtual ~CVariableList();
    CVariableList(const CVariableList&) = delete;
    CVariableList& operator=(const CVariableList&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    // Pushes the node at the head of its bucket and of the chain.
    VariableNode* Link(VariableNode* node);
    VariableNode* Find(int32_t id) const;
    bool Contains(int32_t id) const { return Find(id) != nullptr; }
    VariableNode* FindByKey(const ScriptValue* key) const;
    VariableNode* FindByName(const char* name) const;

    // Reads the variable; a missing one gives 0 and true, or with the unset-variable option the
    // marker number and false.
    bool GetValue(int32_t id, int32_t arrayIndex, ScriptValue* out) const;
    void SetValue(int32_t id, int32_t arrayIndex, const ScriptValue* value);

    // Unlinked nodes from the free list.
    static VariableNode* NewNode(int32_t id);
    static VariableNode* NewNamedNode(const char* name);

    void Remove(VariableNode* node);
    // Both give every node back and leave the list empty.
    void Clear();
    void Reset() { Clear(); }
    void CopyFrom(const CVariableList* other);

    void Serialise(IBuffer* buffer) const;
    void Deserialise(IBuffer* buffer);

    // Pushes the node on the free list and releases its key and value.
    static void FreeNodeValues(VariableNode* node);

    VariableNode* buckets[kVariableListBuckets];
    VariableNode* chain_head;
    int32_t count;
};

// An unlinked node keyed by a copy of key (hash: the value hash); its value is undefined.
VariableNode* CVariableList_NewNode(const ScriptValue* key);
// Returns the free nodes to the memory manager (shutdown).
void CVariableList_FreeNodePool();
