/*
 * Maps names to integers in a power-of-two table that is probed slot by slot and kept in Robin
 * Hood order: while probing, an entry far from its home slot takes the place of one that is nearer
 * to its own. That order lets a lookup stop early, and removal restores it by shifting entries
 * back instead of leaving markers. Growth and insertion keep at least one slot empty, which is
 * what ends the probe loops. Entries move on insertion, growth and removal, so a pointer into the
 * table holds only until the next change.
 */
#include "Files/Code/Code_NameMap.h"

#include <cstring>

#include "Files/Base/Common.h"
#include "Files/Code/Code_Value.h"

namespace {

// Truncated, so capacity 8 gives 6. Insertion grows once the count is above that, so a table of 8
// holds at most 7 entries.
int32_t Threshold(int32_t capacity) { return int32_t(float(capacity) * 0.8f); }

// How far slot lies past the home slot of hash, wrapping at the table end. With capacity 8, slot 1
// and home slot 6 this is (8 + 1 - 6) & 7 = 3.
int32_t Distance(const NameMap* map, int32_t slot, uint32_t hash) {
    return (map->capacity + slot - int32_t(hash & uint32_t(map->mask))) & map->mask;
}

void Allocate(NameMap* map, int32_t capacity) {
    map->capacity = capacity;
    map->mask = capacity - 1;
    map->threshold = Threshold(capacity);
    map->entries = static_cast<NameMapEntry*>(Code_AllocClear(uint32_t(capacity) * sizeof(NameMapEntry)));
}

// Places an entry known to be absent (used while growing).
void Place(NameMap* map, NameMapEntry carried) {
    int32_t slot = int32_t(carried.hash & uint32_t(map->mask));
    int32_t d = 0;
    while (map->entries[slot].hash != 0) {
        NameMapEntry& resident = map->entries[slot];
        int32_t own = Distance(map, slot, resident.hash);
        if (own < d) {
            NameMapEntry displaced = resident;
            resident = carried;
            carried = displaced;
            d = own;
        }
        slot = (slot + 1) & map->mask;
        ++d;
    }
    map->entries[slot] = carried;
}

// Every entry is placed anew because its home slot depends on the mask. The count stays as it was,
// since neither Allocate nor Place touches it.
void Grow(NameMap* map) {
    NameMapEntry* old = map->entries;
    int32_t oldCapacity = map->capacity;
    Allocate(map, oldCapacity * 2);
    for (int32_t i = 0; i < oldCapacity; ++i)
        if (old[i].hash != 0) Place(map, old[i]);
    Mem_Free(old);
}

// The cheap tests come first: texts are compared only when the full hashes agree and the pointers
// differ.
bool SameName(const NameMapEntry& entry, uint32_t hash, const char* name) {
    return entry.hash == hash && (entry.key == name || (entry.key && name && strcmp(entry.key, name) == 0));
}

}  // namespace

uint32_t NameMap_Hash(const char* name) {
    uint32_t h = String_Hash(name) & 0x7FFFFFFFu;
    // 0 marks an empty entry, so a name hashing to 0 is stored under 1.
    return h == 0 ? 1 : h;
}

// A capacity of 100 becomes 128. The map must not own a table at this point, because the entries
// pointer is overwritten.
void NameMap_Init(NameMap* map, int32_t capacity) {
    int32_t c = 8;
    while (c < capacity && c < (1 << 29)) c *= 2;
    map->count = 0;
    Allocate(map, c);
}

void NameMap_Free(NameMap* map) {
    Mem_Free(map->entries);
    *map = NameMap{};
}

void NameMap_Insert(NameMap* map, const char* name, int32_t value) {
    if (!map->entries) NameMap_Init(map, 8);
    if (map->threshold < map->count) Grow(map);
    const uint32_t h = NameMap_Hash(name);
    NameMapEntry carried{name, value, h};
    int32_t slot = int32_t(h & uint32_t(map->mask));
    int32_t d = 0;
    bool placedNew = false;  // once the new entry is placed, only displaced entries move on
    while (map->entries[slot].hash != 0) {
        NameMapEntry& resident = map->entries[slot];
        int32_t own = Distance(map, slot, resident.hash);
        // An equal name has the same home slot, so it can only sit where the distances match. On a
        // match only the value changes; the entry keeps its first key pointer, so that earlier
        // text must stay alive.
        if (!placedNew && own == d && SameName(resident, h, name)) {
            resident.value = value;
            return;
        }
        if (own < d) {
            NameMapEntry displaced = resident;
            resident = carried;
            carried = displaced;
            d = own;
            placedNew = true;
        }
        slot = (slot + 1) & map->mask;
        ++d;
    }
    map->entries[slot] = carried;
    ++map->count;
}

int32_t NameMap_Find(const NameMap* map, const char* name) {
    if (!map->entries || !name) return -1;
    const uint32_t h = NameMap_Hash(name);
    int32_t slot = int32_t(h & uint32_t(map->mask));
    int32_t d = 0;
    // Had the name been stored, it would have displaced a resident nearer to its home than d, so
    // meeting one proves the name absent.
    while (map->entries[slot].hash != 0 && d <= Distance(map, slot, map->entries[slot].hash)) {
        if (SameName(map->entries[slot], h, name)) return map->entries[slot].value;
        slot = (slot + 1) & map->mask;
        ++d;
        if (d > map->capacity) break;
    }
    return -1;
}

void NameMap_Remove(NameMap* map, const char* name) {
    if (!map->entries || !name) return;
    const uint32_t h = NameMap_Hash(name);
    int32_t slot = int32_t(h & uint32_t(map->mask));
    int32_t d = 0;
    for (;;) {
        const NameMapEntry& e = map->entries[slot];
        if (e.hash == 0 || d > Distance(map, slot, e.hash) || d > map->capacity) return;
        if (SameName(e, h, name)) break;
        slot = (slot + 1) & map->mask;
        ++d;
    }
    // Shift back the entries after it that are not in their home slot.
    int32_t next = (slot + 1) & map->mask;
    // Stops at an empty slot or an entry already at home. If slots 3, 4 and 5 hold entries with
    // home slots 3, 3 and 4, removing the first moves the others to slots 3 and 4 and clears slot
    // 5.
    while (map->entries[next].hash != 0 && Distance(map, next, map->entries[next].hash) != 0) {
        map->entries[slot] = map->entries[next];
        slot = next;
        next = (next + 1) & map->mask;
    }
    map->entries[slot] = NameMapEntry{nullptr, 0, 0};
    --map->count;
}

// Scans from slot 0 on each call. The returned pointer allows the value to be changed in place,
// but the numbering can change after an insertion or removal.
int32_t* HashMap_NthEntry(NameMap* map, int32_t n, const char** key) {
    if (n < 0 || n >= map->count || !map->entries) return nullptr;
    for (int32_t i = 0; i < map->capacity; ++i) {
        if (map->entries[i].hash == 0) continue;
        if (n-- == 0) {
            if (key) *key = map->entries[i].key;
            return &map->entries[i].value;
        }
    }
    return nullptr;
}
