/*
 * Keeps key/value pairs in buckets picked by the low bits of a CRC32 of the key, with both sides
 * stored as copies the map owns. Look-up and deletion match the full hash and then compare keys,
 * while stepping from a key to its neighbour walks the elements one by one. Clearing also destroys
 * containers nested in the map through marked values; deleting one key or copying over the map
 * does not. The functions at the end reach maps by id through a shared table, under DsLock.
 */
#include <cstring>

#include "Files/Base/Common.h"
#include "Files/DS/DS_Containers.h"

uint32_t Ds_HashValue(const ScriptValue* key) {
    switch (Value_Kind(key)) {
        case VALUE_REAL:
            return CRC32_Buffer(&key->real, 8);
        case VALUE_STRING:
            return CRC32_String(Value_StringText(key));
        case VALUE_ARRAY:
        case VALUE_PTR:
        case VALUE_VEC3:
        case VALUE_OBJECT:
        case VALUE_VEC4:
        case VALUE_VEC44:
        case VALUE_ACCESSOR:
            return CRC32_Buffer(&key->v64, 8);
        case VALUE_UNDEFINED:
        case VALUE_UNSET:
            return 0;
        default: {
            // int32, int64 and bool hash as the number they stand for; other kinds are refused
            // by the conversion's own error.
            ScriptValue copy = *key;
            // Bits outside the kind mask are dropped on the copy, so the conversion sees a plain
            // kind and the caller's key stays untouched.
            copy.kind &= kValueKindMask;
            const double d = Value_ToReal(&copy);
            return CRC32_Buffer(&d, 8);
        }
    }
}

namespace {
ScriptValue Copied(const ScriptValue* v) {
    ScriptValue out;
    // The assignment writes over an existing value, so the destination is given a defined one
    // first.
    Value_MakeUndefined(&out);
    Value_CopyAssign(&out, v);
    return out;
}
}  // namespace

CDS_Map::CDS_Map(int32_t buckets) {
    // Masking replaces a modulo only for powers of two: 256 buckets give mask 255, and hash 0x1234
    // lands in bucket 0x34. Zero, negative counts and sizes such as 100 fall back to 256.
    if (buckets < 1 || (buckets & (buckets - 1)) != 0) buckets = 256;
    m_buckets.resize(size_t(buckets));
    m_mask = uint32_t(buckets - 1);
}

CDS_Map::~CDS_Map() { Clear(); }

// The pointer returned lasts only until its bucket gains or loses an element, because elements
// live inside a vector.
CDS_Map::Element* CDS_Map::Find(const ScriptValue* key) {
    const uint32_t hash = Ds_HashValue(key);
    for (Element& e : m_buckets[hash & m_mask])
        if (e.hash == hash && Ds_Compare(&e.key, key) == 0) return &e;
    return nullptr;
}

bool CDS_Map::Add(const ScriptValue* key, const ScriptValue* value) {
    if (Find(key)) return false;
    Append(key, value);
    return true;
}

// Does not look for duplicates: a repeated key becomes a second element, and Find goes on
// returning the earlier one, which sits nearer the front of the same bucket.
void CDS_Map::Append(const ScriptValue* key, const ScriptValue* value) {
    const uint32_t hash = Ds_HashValue(key);
    m_buckets[hash & m_mask].push_back(Element{hash, Copied(key), Copied(value)});
    ++m_count;
}

// When the key exists, result receives the value being replaced, so it is copied out before the
// overwrite. When the key is new, result receives the new value.
void CDS_Map::Set(const ScriptValue* key, const ScriptValue* value, ScriptValue* result) {
    Element* e = Find(key);
    if (!e) {
        if (result) Value_CopyAssign(result, value);
        Add(key, value);
        return;
    }
    if (result) Value_CopyAssign(result, &e->value);
    // The stored key is replaced too and may change kind, say from int32 5 to real 5.0. The
    // element's hash stays right because Find required equal hashes. Replace leaves the stored key
    // alone.
    Value_CopyAssign(&e->key, key);
    Value_CopyAssign(&e->value, value);
}

bool CDS_Map::Replace(const ScriptValue* key, const ScriptValue* value) {
    if (Element* e = Find(key)) {
        Value_CopyAssign(&e->value, value);
        return true;
    }
    Add(key, value);
    return false;
}

// Removes the element whose key is the given key: the hash alone could take a different key
// that shares it.
void CDS_Map::Delete(const ScriptValue* key) {
    const uint32_t hash = Ds_HashValue(key);
    std::vector<Element>& bucket = m_buckets[hash & m_mask];
    for (size_t i = 0; i < bucket.size(); ++i) {
        Element& e = bucket[i];
        if (e.hash != hash || Ds_Compare(&e.key, key) != 0) continue;
        Value_Free(&e.key);
        // The mark comes off without Ds_DestroyNested, so a nested container named by this value
        // outlives the element.
        e.value.kind &= ~kDsMarks;
        Value_Free(&e.value);
        bucket.erase(bucket.begin() + std::ptrdiff_t(i));
        --m_count;
        return;
    }
}

// Values are detached and the map emptied before nested destruction starts, since that can lead
// back to this map. False means the map itself was freed on the way, and the caller must not touch
// it again.
bool CDS_Map::Clear() {
    DsLock lock;
    std::vector<ScriptValue> detached;
    detached.reserve(size_t(m_count) * 2);
    for (std::vector<Element>& bucket : m_buckets) {
        for (Element& e : bucket) {
            detached.push_back(e.value);
            detached.push_back(e.key);
        }
        bucket.clear();
    }
    m_count = 0;
    return Ds_ClearDetached(this, detached, int32_t(detached.size()));
}

void CDS_Map::ReleaseAll() {
    for (std::vector<Element>& bucket : m_buckets) {
        for (Element& e : bucket) {
            Value_Free(&e.key);
            e.value.kind &= ~kDsMarks;
            Value_Free(&e.value);
        }
        bucket.clear();
    }
    m_count = 0;
}

// Uses ReleaseAll rather than Clear, which could free this map. Stored hashes are reused, but
// masked with this map's own bucket count.
void CDS_Map::CopyFrom(const CDS_Map& source) {
    if (&source == this) return;
    ReleaseAll();
    source.ForEach([this](const Element& e) {
        m_buckets[e.hash & m_mask].push_back(Element{e.hash, Copied(&e.key), Copied(&e.value)});
        ++m_count;
    });
}

bool CDS_Map::AddKeyValue(const char* key, double number, const char* text) {
    ScriptValue k, v;
    Value_MakeUndefined(&k);
    Value_MakeString(&k, key);
    if (text)
        Value_MakeString(&v, text);
    else
        Value_MakeReal(&v, number);
    const bool added = Add(&k, &v);
    Value_Free(&k);
    Value_Free(&v);
    return added;
}

const CDS_Map::Element* CDS_Map::First() const {
    for (const std::vector<Element>& bucket : m_buckets)
        if (!bucket.empty()) return &bucket.front();
    return nullptr;
}

const CDS_Map::Element* CDS_Map::Last() const {
    for (size_t b = m_buckets.size(); b-- > 0;)
        if (!m_buckets[b].empty()) return &m_buckets[b].back();
    return nullptr;
}

namespace {
bool SameKey(const ScriptValue* given, const ScriptValue* stored) {
    ScriptValue plain = *stored;
    plain.kind &= ~kDsMarks;
    return Ds_Compare(given, &plain) == 0;
}
}  // namespace

// Returns null both for the last key and for a key not present. The callback cannot stop the walk,
// so once the answer is known it ignores the remaining elements.
const CDS_Map::Element* CDS_Map::Next(const ScriptValue* key) const {
    bool found = false;
    const Element* next = nullptr;
    ForEach([&](const Element& e) {
        if (next) return;
        if (found)
            next = &e;
        else if (SameKey(key, &e.key))
            found = true;
    });
    return next;
}

const CDS_Map::Element* CDS_Map::Previous(const ScriptValue* key) const {
    const Element* previous = nullptr;
    const Element* answer = nullptr;
    bool done = false;
    ForEach([&](const Element& e) {
        if (done) return;
        if (SameKey(key, &e.key)) {
            answer = previous;
            done = true;
        }
        previous = &e;
    });
    return answer;
}

// ---- the helpers other subsystems and threads use ------------------------------------------

int32_t DsMap_Create() { return DsMap_AllocSlot(new CDS_Map()); }

int32_t DsMap_AllocSlot(CDS_Map* map) {
    DsLock lock;
    return DsMap_Table().Alloc(map);
}

// The lock covers the look-up only; using the returned map is outside it. The Locked helpers below
// hold it through the insertion as well.
CDS_Map* DsMap_Get(int32_t id) {
    DsLock lock;
    return DsMap_Table().Get(id);
}

bool DsMap_AddRealLocked(int32_t id, const char* key, double value) {
    DsLock lock;
    CDS_Map* map = DsMap_Table().Get(id);
    return map && map->AddKeyValue(key, value, nullptr);
}

bool DsMap_AddStringLocked(int32_t id, const char* key, const char* value) {
    DsLock lock;
    CDS_Map* map = DsMap_Table().Get(id);
    // AddKeyValue takes null text to mean a number, so null becomes an empty string here to keep
    // the entry a string.
    return map && map->AddKeyValue(key, 0.0, value ? value : "");
}

// The map is filled before it has an id, so no one can reach it half built. For a repeated key the
// first pair wins, because AddKeyValue refuses the second.
int32_t DsMap_CreateFromPairs(int32_t count, const DsMapPair* pairs) {
    auto* map = new CDS_Map();
    for (int32_t i = 0; i < count; ++i) map->AddKeyValue(pairs[i].key, pairs[i].number, pairs[i].text);
    return DsMap_AllocSlot(map);
}
