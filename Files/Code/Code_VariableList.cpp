/*
 * Stores values under a key in hash buckets, while a second chain runs through all nodes of a
 * list. TakeNode supplies nodes, reusing a released one before it allocates; Link puts them in a
 * list, and Remove and Clear hand them back through FreeNodeValues. The bucket is picked by the
 * low six bits of the node's hash, so key and hash must be set before Link. The free list and its
 * counter are shared by all lists and are changed here without a lock.
 */
#include "Files/Code/Code_VariableList.h"

#include <cstring>

#include "Files/Base/Common.h"
#include "Files/Base/Console.h"
#include "Files/Buffer/Buffer_Main.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Serialise.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Option/Option_Main.h"
#include "Platform/MemoryManager.h"

namespace {

VariableNode* g_freeNodes = nullptr;
int32_t g_freeNodeCount = 0;

// Pops the head of the free list or allocates a node. Both links come back null, but key and hash
// are left for the caller to fill in.
VariableNode* TakeNode() {
    VariableNode* node = g_freeNodes;
    if (node) {
        g_freeNodes = node->chain_next;
        --g_freeNodeCount;
    } else {
        node = static_cast<VariableNode*>(MemoryManager_Alloc(sizeof(VariableNode), __FILE__, __LINE__, true));
        // CVariableList_NewNode leaves the value as it gets it, so a new node needs a defined kind
        // here.
        node->key.kind = VALUE_UNDEFINED;
        node->value.kind = VALUE_UNDEFINED;
    }
    node->bucket_next = nullptr;
    node->chain_next = nullptr;
    return node;
}

// The kind is tested first because v32 is the key only for an int32 key.
bool IsIdKey(const VariableNode* node, int32_t id) {
    return Value_Kind(&node->key) == VALUE_INT32 && node->key.v32 == id;
}

// The name a node is saved under: its own text, or the instance-variable name of its id.
const char* NodeName(const VariableNode* node) {
    if (Value_Kind(&node->key) == VALUE_STRING) return Value_StringText(&node->key);
    if (Value_Kind(&node->key) == VALUE_INT32) return Code_Variable_GetName(nullptr, -1, node->key.v32);
    return nullptr;
}

}  // namespace

void* CVariableList::operator new(size_t size) { return MemoryManager_Alloc(uint32_t(size), __FILE__, __LINE__, true); }
void CVariableList::operator delete(void* block) { MemoryManager_Free(block); }

CVariableList::CVariableList() : buckets{}, chain_head(nullptr), count(0) {}

CVariableList::~CVariableList() { Reset(); }

// Does not look for an equal key: a second node with the same key goes in front, and the Find
// methods return that newer one.
VariableNode* CVariableList::Link(VariableNode* node) {
    VariableNode*& head = buckets[node->hash & (kVariableListBuckets - 1)];
    node->bucket_next = head;
    head = node;
    node->chain_next = chain_head;
    chain_head = node;
    ++count;
    return node;
}

VariableNode* CVariableList::Find(int32_t id) const {
    for (VariableNode* n = buckets[id & (kVariableListBuckets - 1)]; n; n = n->bucket_next)
        if (IsIdKey(n, id)) return n;
    return nullptr;
}

// The stored hash must match before the keys are compared, so two values within the epsilon of
// each other still miss when their hashes differ.
VariableNode* CVariableList::FindByKey(const ScriptValue* key) const {
    const int32_t h = int32_t(Value_Hash(key));
    for (VariableNode* n = buckets[h & (kVariableListBuckets - 1)]; n; n = n->bucket_next)
        if (n->hash == h && Value_Compare(&n->key, key, Value_Epsilon()) == 0) return n;
    return nullptr;
}

// Matches only string keys whose hash is the CRC of their text, as NewNamedNode sets it. Equal
// hashes can belong to different texts, so strcmp decides.
VariableNode* CVariableList::FindByName(const char* name) const {
    if (!name) return nullptr;
    const int32_t h = int32_t(CRC32_String(name));
    for (VariableNode* n = buckets[h & (kVariableListBuckets - 1)]; n; n = n->bucket_next) {
        if (n->hash != h || Value_Kind(&n->key) != VALUE_STRING) continue;
        const char* text = Value_StringText(&n->key);
        if (text && strcmp(text, name) == 0) return n;
    }
    return nullptr;
}

// Clears both failure flags first, so that what a caller reads afterwards comes from this read and
// not an earlier one.
bool CVariableList::GetValue(int32_t id, int32_t arrayIndex, ScriptValue* out) const {
    Array_ClearFailedIndex();
    Variable_SetInstanceNotFound(false);
    if (VariableNode* node = Find(id)) return Array_GetElement(out, &node->value, arrayIndex);
    // out is released before it is overwritten, so it must hold a valid value on entry.
    Value_Free(out);
    if (Option_GetFlags() & kOptionUnsetVariableMarker) {
        Value_MakeReal(out, kUnsetVariableMarker);
        return false;
    }
    Value_MakeReal(out, 0.0);
    return true;
}

// A missing variable is first linked with the value 0.0, then Array_SetElement stores into it, so
// writing one element can create the variable.
void CVariableList::SetValue(int32_t id, int32_t arrayIndex, const ScriptValue* value) {
    VariableNode* node = Find(id);
    if (!node) node = Link(NewNode(id));
    Array_SetElement(&node->value, value, arrayIndex);
}

VariableNode* CVariableList::NewNode(int32_t id) {
    VariableNode* node = TakeNode();
    node->key.v64 = 0;
    node->key.v32 = id;
    node->key.flags = 0;
    node->key.kind = VALUE_INT32;
    Value_MakeReal(&node->value, 0.0);
    // Only the bucket number is kept, whereas Deserialise stores the whole id. Both lead to the
    // same bucket: 100005 & 63 is 37, and 37 & 63 is 37.
    node->hash = id & (kVariableListBuckets - 1);
    return node;
}

VariableNode* CVariableList::NewNamedNode(const char* name) {
    VariableNode* node = TakeNode();
    Value_MakeString(&node->key, name);
    Value_MakeReal(&node->value, 0.0);
    node->hash = int32_t(CRC32_String(name));
    return node;
}

VariableNode* CVariableList_NewNode(const ScriptValue* key) {
    VariableNode* node = TakeNode();
    Value_MakeUndefined(&node->key);
    Value_CopyAssign(&node->key, key);
    node->hash = int32_t(Value_Hash(key));
    return node;
}

// Unlinks from the bucket and then from the chain, walking each from its head because the links
// run one way. The cost of the second walk grows with the list.
void CVariableList::Remove(VariableNode* node) {
    VariableNode** link = &buckets[node->hash & (kVariableListBuckets - 1)];
    while (*link && *link != node) link = &(*link)->bucket_next;
    if (!*link) return;  // not a node of this list
    *link = node->bucket_next;
    link = &chain_head;
    while (*link && *link != node) link = &(*link)->chain_next;
    if (*link) *link = node->chain_next;
    --count;
    FreeNodeValues(node);
}

void CVariableList::Clear() {
    for (VariableNode*& head : buckets) {
        VariableNode* n = head;
        while (n) {
            // Read before the release, since FreeNodeValues sets bucket_next to null.
            VariableNode* next = n->bucket_next;
            FreeNodeValues(n);
            n = next;
        }
        head = nullptr;
    }
    chain_head = nullptr;
    count = 0;
}

// Drops the present contents even when other is null. Link pushes at the head, so nodes A, B of a
// bucket end up as B, A in the copy.
void CVariableList::CopyFrom(const CVariableList* other) {
    Reset();
    if (!other) return;
    for (VariableNode* n : other->buckets) {
        for (; n; n = n->bucket_next) {
            VariableNode* copy = TakeNode();
            Value_MakeUndefined(&copy->key);
            Value_MakeUndefined(&copy->value);
            Value_CopyAssign(&copy->key, &n->key);
            Value_CopyAssign(&copy->value, &n->value);
            copy->hash = n->hash;
            Link(copy);
        }
    }
}

// Overwrites both links, so the caller must have read them and must drop its own pointers to the
// node, as Remove and Clear do.
void CVariableList::FreeNodeValues(VariableNode* node) {
    node->chain_next = g_freeNodes;
    g_freeNodes = node;
    ++g_freeNodeCount;
    node->bucket_next = nullptr;
    Value_Free(&node->key);
    Value_Free(&node->value);
}

void CVariableList::Serialise(IBuffer* buffer) const {
    // The count has to equal the number of nodes in the buckets, because Deserialise reads that
    // many name and value pairs.
    IBuffer_WriteInt32(buffer, count);
    for (VariableNode* n : buckets) {
        for (; n; n = n->bucket_next) {
            buffer->WriteString(NodeName(n));
            Value_Serialise(&n->value, buffer);
        }
    }
}

// Replaces the contents. Each name is looked up among the instance variables and the node is keyed
// by today's id, so a name now at slot 5 gets 100005 whatever its id was when saved. A node saved
// under a string key also comes back with an id key.
void CVariableList::Deserialise(IBuffer* buffer) {
    Clear();
    int32_t n = IBuffer_ReadInt32(buffer);
    for (int32_t i = 0; i < n; ++i) {
        char* name = buffer->ReadString();
        int32_t slot = name ? Code_Variable_FindInstance(name) : -1;
        bool read;
        if (slot < 0) {
            Console_Main().Output("WARNING: Load game failed to find variable \"%s\"\n", name ? name : "");
            // The value of an unknown name must still be read, or the next name would be read from
            // the middle of this record.
            ScriptValue skipped{};
            read = Value_Deserialise(&skipped, buffer);
            Value_Free(&skipped);
        } else {
            VariableNode* node = TakeNode();
            const int32_t id = kVariableIdGameBase + slot;
            node->key.v64 = 0;
            node->key.v32 = id;
            node->key.flags = 0;
            node->key.kind = VALUE_INT32;
            Value_MakeUndefined(&node->value);
            node->hash = id;
            read = Value_Deserialise(&node->value, buffer);
            Link(node);
        }
        // Freed after both branches have used the name and before the break, so a failed read does
        // not leak it.
        Mem_Free(name);
        // A record cut short stops the loop instead of reading past its end over and over.
        if (!read) break;
    }
}

// Frees only nodes on the free list; those still linked in a list stay allocated, so lists must be
// cleared first.
void CVariableList_FreeNodePool() {
    while (g_freeNodes) {
        VariableNode* node = g_freeNodes;
        g_freeNodes = node->chain_next;
        MemoryManager_Free(node);
    }
    g_freeNodeCount = 0;
}
